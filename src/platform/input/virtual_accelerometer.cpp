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
  const float rollBefore = keyRoll_;
  keyRoll_ = Approach(keyRoll_, in.keyRoll * kKeyTiltDegrees, step);
  keyPitch_ = Approach(keyPitch_, in.keyPitch * kKeyTiltDegrees, step);
  // Level again or over to the other side, a turn starts anew; letting go does not end it.
  if (keyRoll_ == 0.0f || keyRoll_ * rollBefore < 0.0f)
    rollHeld_ = 0.0;
  else if (in.keyRoll * keyRoll_ > 0.0f)
    rollHeld_ += seconds;
  turnAssist_ = Approach(turnAssist_, TurnAssistTarget(in), step);
  if (in.sensor) return *in.sensor;
  float roll = keyRoll_ + kMaxTiltDegrees * (in.pointerRoll.value_or(0.0f) + in.stickRoll);
  float pitch =
      keyPitch_ - turnAssist_ + kMaxTiltDegrees * (in.pointerPitch.value_or(0.0f) + in.stickPitch);
  roll = std::clamp(roll, -kMaxTiltDegrees, kMaxTiltDegrees);
  pitch = std::clamp(pitch, -kMaxTiltDegrees, kMaxTiltDegrees);
  return TiltReading(roll, pitch);
}

float VirtualAccelerometer::TurnAssistTarget(const TiltSources& in) const {
  const bool keysAlone = in.keyPitch == 0.0f && !in.pointerRoll && !in.pointerPitch &&
                         in.stickRoll == 0.0f && in.stickPitch == 0.0f && !in.sensor;
  if (!keysAlone || rollHeld_ < kTurnAssistAfterSeconds) return 0.0f;
  // A bank of b asks the wings for 1 / cos(b) of the lift of level flight, about 1 + b * b / 2.
  const float bank = keyRoll_ / kKeyTiltDegrees;
  return kTurnAssistDegrees * bank * bank;
}

}  // namespace tw
