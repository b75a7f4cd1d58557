#pragma once
// Device input as the game reads it: the Back key and the accelerometer.
// The window (or the headless driver) feeds it before each frame.

#include <glm/vec3.hpp>

namespace tw {

class DeviceInput {
 public:
  // True during the one frame in which the Back key went down.
  bool BackKeyDown() const { return backDown_; }
  // In units of standard gravity, device axes; a device lying flat and face up reads (0, 0, -1).
  const glm::vec3& Acceleration() const { return acceleration_; }

  void PressBack() { backDown_ = true; }
  void SetAcceleration(const glm::vec3& g) { acceleration_ = g; }
  void EndFrame() { backDown_ = false; }

 private:
  bool backDown_ = false;
  glm::vec3 acceleration_{0.0f, 0.0f, -1.0f};
};

}  // namespace tw
