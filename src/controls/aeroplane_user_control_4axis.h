#pragma once
// The aircraft's control input: every physics step the calibrated device tilt, shaped by the
// player's settings (sensitivity, dead zone, inverted pitch, smoothing), becomes bank and pitch
// demands, and with the throttle slider and the yaw and air-brake buttons goes to the flight
// model. The step's inputs pass through the flight's recording (state/replay_session.h), which
// in a replay gives the recorded ones instead.

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"
#include "state/control_inputs.h"
#include "state/player_settings.h"

class AeroplaneController;

class AeroplaneUserControl4Axis : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<AeroplaneUserControl4Axis>& t);

  // The tilt calibration, shared by every aircraft for the whole run; the identity until the
  // player first calibrates.
  static glm::mat4 baseMatrix;
  // Makes the pose that reads `reading` the neutral one. A zero or broken reading is ignored.
  static void Calibrate(const glm::vec3& reading);
  // `reading` as the calibrated pose sees it.
  static glm::vec3 AdjustedAccelerometer(const glm::vec3& reading);

  float maxRollAngle = 80.0f;   // degrees of bank for an adjusted reading of x = 1
  float maxPitchAngle = 80.0f;  // degrees of pitch for an adjusted reading of y = 1
  tw::Ref<tw::Slider> throtleInput;
  bool m_AirBrakes = false;
  float m_Yaw = 0.0f;  // -1 left, 0 none, +1 right

  void AirBrake(bool temp) { m_AirBrakes = temp; }
  // Off while the tilt is not the player's (the autopilot holds the device): it is then read as
  // the default settings read it, so that no player's dead zone or inverted pitch flies it.
  void UsePlayerSettings(bool use) { usePlayerSettings_ = use; }

  void FixedUpdate() override;

 protected:
  void OnCreate() override;

 private:
  ControlInputs FromPlayer();  // this step's tilt, lever and buttons as the player holds them

  float m_Throttle = 0.0f;
  float roll = 0.0f;
  float pitch = 0.0f;
  glm::vec2 smoothedTilt_{0.0f};  // the tilt as the player's settings shape it
  // The player's settings as last read, and the store's revision then: read again only when the
  // store has changed (Settings in the pause dialog), not every step.
  PlayerSettings settings_;
  uint64_t settingsRevision_ = 0;
  bool usePlayerSettings_ = true;
  AeroplaneController* model_ = nullptr;
  bool reportedNoModel_ = false;
};
