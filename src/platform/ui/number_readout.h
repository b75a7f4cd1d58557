#pragma once
// A whole number shown in a Text, formatted again only when the number changes: readouts such as
// the speed and the distance to the next goal are written every frame, and mostly show the same
// figure as the frame before.

#include <string>
#include <string_view>

namespace tw {

class Text;

class NumberReadout {
 public:
  // Shows `value` then `suffix` in `text` (a suffix belongs to the readout: keep it the same).
  void Show(long value, Text& text, std::string_view suffix = {});

 private:
  long shown_ = 0;
  std::string shownText_;  // the readout for shown_
};

}  // namespace tw
