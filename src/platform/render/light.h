#pragma once
// The scene's sun: light travels along its object's +z. The renderer uses the first one on an
// active object; without one the scene is lit from above.

#include <glm/vec4.hpp>

#include "platform/core/type_registry.h"

namespace tw {

class DirectionalLight : public Component {
 public:
  static void Declare(TypeBuilder<DirectionalLight>& t);
  glm::vec4 color{1.0f, 0.97f, 0.9f, 1.0f};
  float intensity = 0.85f;
  float ambient = 0.4f;  // light that reaches faces turned away from the sun
};

}  // namespace tw
