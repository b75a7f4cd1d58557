#pragma once
// The flight model of an aircraft. It does nothing on its own: each Move, called once per physics
// step by the aircraft's input behaviour, applies thrust, lift, drag, the pull of the velocity
// into line with the nose, and the turning torques to the aircraft's rigid body.

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"

class AeroplaneController : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<AeroplaneController>& t);

  void Move(float rollInput, float pitchInput, float yawInput, float throttleInput, bool airBrakes);
  void Immobilize() { m_Immobilized = true; }
  void Reset() { m_Immobilized = false; }

  // Tuning, set in scene data.
  float m_MaxEnginePower = 40.0f;
  float m_Lift = 0.002f;
  float m_ZeroLiftSpeed = 300.0f;
  float m_RollEffect = 1.0f;
  float m_PitchEffect = 1.0f;
  float m_YawEffect = 0.2f;
  float m_BankedTurnEffect = 0.5f;
  float m_AerodynamicEffect = 0.02f;
  float m_AutoTurnPitch = 0.5f;
  float m_AutoRollLevel = 0.2f;
  float m_AutoPitchLevel = 0.2f;
  float m_AirBrakesEffect = 3.0f;
  float m_ThrottleChangeSpeed = 0.3f;
  float m_DragIncreaseFactor = 0.001f;

  // The altitude readout: the height above the ground under the aircraft, in feet, and a bar of
  // it in metres. An aircraft without them skips the readout.
  tw::Ref<tw::Text> altitudeText;
  tw::Ref<tw::Slider> altitudeSlider;

  // What the model reports after each step.
  float Altitude() const { return altitude_; }
  float Throttle() const { return throttle_; }
  bool AirBrakes() const { return airBrakes_; }
  float ForwardSpeed() const { return forwardSpeed_; }
  float EnginePower() const { return enginePower_; }
  float MaxEnginePower() const { return m_MaxEnginePower; }
  float RollAngle() const { return rollAngle_; }    // radians, positive with the right wing down
  float PitchAngle() const { return pitchAngle_; }  // radians, positive with the nose down
  float RollInput() const { return rollInput_; }
  float PitchInput() const { return pitchInput_; }
  float YawInput() const { return yawInput_; }
  float ThrottleInput() const { return throttleInput_; }
  // The rigid body's drag and angular drag as the model found them when it started.
  float OriginalDrag() const { return m_OriginalDrag; }
  float OriginalAngularDrag() const { return m_OriginalAngularDrag; }

  void Start() override;

 private:
  void ClampInputs();
  void CalculateRollAndPitchAngles();
  void AutoLevel();
  void CalculateForwardSpeed();
  void ControlThrottle();
  void CalculateDrag();
  void CaluclateAerodynamicEffect();
  void CalculateLinearForces();
  void CalculateTorque();
  void CalculateAltitude();
  void UpdateAltitudeReadout();
  float HeightAboveGround() const;

  float altitude_ = 0.0f;
  int shownAltitude_ = -1;  // the readout's figure, written again only when it changes
  float throttle_ = 0.0f;
  bool airBrakes_ = false;
  float forwardSpeed_ = 0.0f;
  float enginePower_ = 0.0f;
  float rollAngle_ = 0.0f;
  float pitchAngle_ = 0.0f;
  float rollInput_ = 0.0f;
  float pitchInput_ = 0.0f;
  float yawInput_ = 0.0f;
  float throttleInput_ = 0.0f;

  float m_OriginalDrag = 0.0f;
  float m_OriginalAngularDrag = 0.0f;
  float m_AeroFactor = 0.0f;
  float m_BankedTurnAmount = 0.0f;
  bool m_Immobilized = false;
  tw::RigidBody* m_Rigidbody = nullptr;
};
