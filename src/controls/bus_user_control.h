#pragma once
// The shuttle bus's control input: every physics step the panel's inputs become wheel motor
// torque, steering and brakes. Tilting left and right (after the same calibration as flying)
// steers the front wheels, less at speed; the wheels turn towards the angle asked for at a rate
// (also less at speed), so a tap of a key nudges the bus rather than throwing it off the road.
// The throttle lever is the accelerator, below its mark it reverses; the air-brake button brakes.
// With the lever at its mark the bus brakes itself to a stop, as a bus does when the driver lifts
// off, and once stopped it is held there.

#include <vector>

#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"
#include "platform/ui/ui.h"

class BusUserControl : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<BusUserControl>& t);

  tw::Ref<tw::Slider> throtleInput;
  float steerTilt = 0.4f;          // adjusted tilt x that turns the wheels fully
  float maxSteerAngle = 40.0f;     // degrees, at walking pace
  float steerFadeSpeed = 12.0f;    // at this speed the wheels turn half as far, half as fast
  float steerRate = 60.0f;         // degrees a second the wheels turn at, at walking pace
  float motorTorque = 1.2f;        // per wheel, at the lever's top
  float brakeTorque = 1.0f;        // per wheel, the brake button
  float coastBrakeTorque = 0.35f;  // per wheel, with the lever at its mark
  float topSpeed = 12.0f;          // units per second forward
  float reverseSpeed = 4.0f;       // and backward
  float deadZone = 0.05f;          // lever travel that still counts as its mark
  bool m_AirBrakes = false;

  static constexpr float kStoppedSpeed = 0.3f;  // units a second

  void AirBrake(bool temp) { m_AirBrakes = temp; }

  // Speed along the bus's own forward axis, negative when reversing.
  float ForwardSpeed() const;
  float SteerInput() const;                         // -1 full left to 1 full right, from the tilt
  float SteerAngle() const { return steerAngle_; }  // the front wheels', degrees
  // The gear the lever is in: 'D' above its mark, 'R' below it, 'N' on it.
  char Gear() const;

  void FixedUpdate() override;

 protected:
  void OnCreate() override;

 private:
  void Drive(float torque, float brake, float steer);

  std::vector<tw::WheelCollider*> wheels_;
  std::vector<bool> front_;
  float steerAngle_ = 0.0f;
};
