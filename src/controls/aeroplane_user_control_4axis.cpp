#include "controls/aeroplane_user_control_4axis.h"

#define GLM_ENABLE_EXPERIMENTAL
#include <algorithm>
#include <cmath>
#include <glm/gtx/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include "level/aeroplane_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "state/player_settings.h"
#include "state/replay_session.h"

glm::mat4 AeroplaneUserControl4Axis::baseMatrix{1.0f};

namespace {
// A device lying flat and face up reads this: the neutral pose before any calibration.
constexpr glm::vec3 kFaceUp{0.0f, 0.0f, -1.0f};
}  // namespace

void AeroplaneUserControl4Axis::Declare(tw::TypeBuilder<AeroplaneUserControl4Axis>& t) {
  t.Field("maxRollAngle", &AeroplaneUserControl4Axis::maxRollAngle)
      .Field("maxPitchAngle", &AeroplaneUserControl4Axis::maxPitchAngle)
      .Field("throtleInput", &AeroplaneUserControl4Axis::throtleInput)
      .Operation("AirBrake", &AeroplaneUserControl4Axis::AirBrake);
}

void AeroplaneUserControl4Axis::Calibrate(const glm::vec3& reading) {
  const float length = glm::length(reading);
  // A reading of nothing (no sensor yet) names no pose: keep the calibration there is.
  if (!std::isfinite(length) || length < 1e-6f) return;
  // glm turns a reading opposite to face-up about a fixed perpendicular axis.
  const glm::quat q = glm::rotation(kFaceUp, reading / length);
  baseMatrix = glm::transpose(glm::mat4_cast(q));  // the inverse of a pure rotation
}

glm::vec3 AeroplaneUserControl4Axis::AdjustedAccelerometer(const glm::vec3& reading) {
  return glm::vec3(baseMatrix * glm::vec4(reading, 0.0f));
}

void AeroplaneUserControl4Axis::OnCreate() {
  model_ = Object().GetComponent<AeroplaneController>();
}

void AeroplaneUserControl4Axis::FixedUpdate() {
  if (!model_) {
    tw::LogErrorOnce(reportedNoModel_, "data error: " + Object().Path() +
                                           ": AeroplaneUserControl4Axis needs an "
                                           "AeroplaneController on the same object");
    return;
  }
  // What the player's hands give this step, recorded; in a replay, what they gave then.
  const tw::Transform& pose = GetTransform();
  const ControlInputs hands = ReplaySession::Current().Controls(GetTime().steps, FromPlayer(),
                                                                pose.Position(), pose.Rotation());
  roll = ControlInputs::Tilt(hands.tiltX);
  pitch = ControlInputs::Tilt(hands.tiltY);
  m_Throttle = ControlInputs::Lever(hands.lever);
  // A replay's lever stands where the player's hand held it.
  if (throtleInput && ReplaySession::Current().Playing()) throtleInput->SetValue(m_Throttle);
  roll = std::clamp(glm::radians(roll * maxRollAngle) - model_->RollAngle(), -1.0f, 1.0f);
  pitch = std::clamp(glm::radians(pitch * maxPitchAngle) - model_->PitchAngle(), -1.0f, 1.0f);
  model_->Move(roll, pitch, static_cast<float>(hands.yaw), m_Throttle, hands.brake);
}

ControlInputs AeroplaneUserControl4Axis::FromPlayer() {
  const glm::vec3 tilt = AdjustedAccelerometer(GetEngine().Input().Acceleration());
  const tw::Prefs& prefs = GetEngine().GetPrefs();
  if (prefs.Revision() != settingsRevision_) {
    settings_ = LoadSettings(prefs);
    settingsRevision_ = prefs.Revision();
  }
  static const PlayerSettings kDefaults;
  const PlayerSettings& settings = usePlayerSettings_ ? settings_ : kDefaults;
  const glm::vec2 shaped = ShapeTilt(settings, {tilt.x, tilt.y});
  // Smoothing keeps a share of the last step's reading, which calms a shaky hand.
  smoothedTilt_ = glm::mix(shaped, smoothedTilt_, std::clamp(settings.smoothing, 0.0f, 0.95f));
  ControlInputs hands;
  hands.tiltX = ControlInputs::Tilt(smoothedTilt_.x);
  hands.tiltY = ControlInputs::Tilt(smoothedTilt_.y);
  hands.lever = ControlInputs::Lever(throtleInput ? throtleInput->Value() : 0.0f);
  hands.yaw = ControlInputs::Yaw(m_Yaw);
  hands.brake = m_AirBrakes;
  return hands;
}
