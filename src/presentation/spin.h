#pragma once
// One turn of a spinner: `degrees` about one of the object's own axes, added to its orientation.

#include <glm/gtc/quaternion.hpp>

#include "platform/core/transform.h"

inline constexpr glm::vec3 kSpinX{1.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kSpinZ{0.0f, 0.0f, 1.0f};

inline void Spin(tw::Transform& t, const glm::vec3& axis, float degrees) {
  t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(glm::radians(degrees), axis));
}
