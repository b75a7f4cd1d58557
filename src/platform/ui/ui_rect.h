#pragma once
// Where a widget sits on screen. The UI is laid out in a reference resolution of 1280 x 720
// units, y up, and scaled to the window. A widget's rectangle is its parent's, unless the object
// has a UiRect: then its centre is the parent's point at `anchor` ((0, 0) bottom left, (1, 1)
// top right) moved by the object's local position, and its size is `size` (a size of 0 on an
// axis takes the parent's). The object's scale scales the rectangle and everything below it.

#include <glm/vec2.hpp>

#include "platform/core/type_registry.h"

namespace tw {

class UiRect : public Component {
 public:
  static void Declare(TypeBuilder<UiRect>& t);
  glm::vec2 anchor{0.5f, 0.5f};
  glm::vec2 size{0.0f, 0.0f};
};

}  // namespace tw
