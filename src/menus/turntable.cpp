/*
 * Adds a small turn each frame, scaled by the frame's delta so the speed doesn't depend on the
 * frame rate.
 */
#include "menus/turntable.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/time.h"
#include "platform/core/transform.h"

void Turntable::Declare(tw::TypeBuilder<Turntable>& t) {
  t.Field("degreesPerSecond", &Turntable::degreesPerSecond);
}

void Turntable::Update() {
  tw::Transform& transform = GetTransform();
  const float turn = glm::radians(degreesPerSecond * static_cast<float>(GetTime().delta));
  // Multiplying on the left turns about the parent's vertical axis, even when the object itself is
  // tilted.
  transform.SetLocalRotation(glm::angleAxis(turn, glm::vec3(0.0f, 1.0f, 0.0f)) *
                             transform.LocalRotation());
}
