/*
 * Blends keys, pointer and stick into one roll and pitch in degrees and turns them into a gravity
 * vector. Only the key tilt is remembered between updates.
 */
#include "platform/input/virtual_accelerometer.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace tw {

namespace {

// Stops at the target, so a long frame cannot overshoot.
float Approach(float value, float target, float step) {
  if (value < target) return std::min(value + step, target);
  return std::max(value - step, target);
}

}  // namespace

glm::vec3 TiltReading(float rollDegrees, float pitchDegrees) {
  const float r = glm::radians(rollDegrees), p = glm::radians(pitchDegrees);
  return {std::sin(r) * std::cos(p), std::sin(p), -std::cos(r) * std::cos(p)};
}

glm::vec3 VirtualAccelerometer::Update(const TiltSources& in, double seconds) {
  const float step = kKeyRateDegrees * static_cast<float>(seconds);
  // Eased before the sensor check, so the key tilt keeps moving even while a sensor overrides it.
  // A held key reaches 30 degrees in a third of a second.
  keyRoll_ = Approach(keyRoll_, in.keyRoll * kKeyTiltDegrees, step);
  keyPitch_ = Approach(keyPitch_, in.keyPitch * kKeyTiltDegrees, step);
  if (in.sensor) return *in.sensor;
  float roll = keyRoll_ + kMaxTiltDegrees * (in.pointerRoll.value_or(0.0f) + in.stickRoll);
  float pitch = keyPitch_ + kMaxTiltDegrees * (in.pointerPitch.value_or(0.0f) + in.stickPitch);
  // Sources add up: key 30 plus full stick 45 makes 75, cut to 45.
  roll = std::clamp(roll, -kMaxTiltDegrees, kMaxTiltDegrees);
  pitch = std::clamp(pitch, -kMaxTiltDegrees, kMaxTiltDegrees);
  return TiltReading(roll, pitch);
}

}  // namespace tw
