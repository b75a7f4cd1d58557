/*
 * Keeps a number's formatted string between calls.
 */
#include "platform/ui/number_readout.h"

#include "platform/ui/ui.h"

namespace tw {

void NumberReadout::Show(long value, Text& text, std::string_view suffix) {
  // Empty means not yet formatted: a first value of 0 equals shown_.
  if (value != shown_ || shownText_.empty()) {
    shown_ = value;
    shownText_ = std::to_string(value);
    shownText_ += suffix;
  }
  if (text.text != shownText_) text.text = shownText_;
}

}  // namespace tw
