/*
 * Swaps each {NAME} in a text for the device's word for it, copying the text between in one pass.
 */
#include "platform/core/input.h"

namespace tw {

namespace {

// Null means no such control; otherwise the pointer is into `input`, so nothing is copied.
const std::string* NameOf(const DeviceInput& input, std::string_view control) {
  if (control == "tilt") return &input.TiltName();
  if (control == "pullUp") return &input.PullUpName();
  const std::optional<Action> action = ActionByName(control);
  return action ? &input.ControlName(*action) : nullptr;
}

}  // namespace

std::string DeviceInput::Describe(std::string_view words) const {
  std::string out;
  size_t from = 0;
  for (size_t open = words.find('{'); open != std::string_view::npos;
       open = words.find('{', from)) {
    const size_t close = words.find('}', open);
    if (close == std::string_view::npos) return {};
    // In "Hold {tilt}!" open is 5 and close 10, so the name is the 4 characters from 6.
    const std::string* name = NameOf(*this, words.substr(open + 1, close - open - 1));
    if (!name || name->empty()) return {};
    out.append(words.substr(from, open - from)).append(*name);
    from = close + 1;
  }
  // Text without a '{' comes back unchanged.
  return out.append(words.substr(from));
}

}  // namespace tw
