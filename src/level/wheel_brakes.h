#pragma once
// The aircraft's wheel brakes, worked by the air-brake control: while the air brake is on, each
// wheel that touches the ground brakes, so a landing rolls out within a few dozen metres instead
// of rolling on. In the air the air brake only adds drag, as before. The brake is given per unit
// of the body's mass, so a heavier airframe stops in the same distance.
//
// A braking wheel is not driven: Bullet brakes a wheel only while no motor torque acts on it, so
// the flight model's free-roll torque is taken off a wheel while it brakes and given back after.

#include <vector>

#include "platform/core/type_registry.h"
#include "platform/physics/collider.h"

class AeroplaneController;

class WheelBrakes : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<WheelBrakes>& t);

  // Per wheel and unit of the body's mass, a torque like the wheel's motor torque. 0.6 stops the
  // trainer (mass 1) from 60 km/h in about 20 m with the throttle shut.
  float brakeTorque = 0.6f;

  void FixedUpdate() override;

 protected:
  void OnCreate() override;
  void OnDisable() override;  // lets go of the brakes

 private:
  struct Wheel {
    tw::Ref<tw::WheelCollider> wheel;
    float drive;  // its motor torque before it began to brake
    bool braking;
  };
  void SetBraking(Wheel& w, bool braking);

  AeroplaneController* model_ = nullptr;
  float mass_ = 1.0f;
  std::vector<Wheel> wheels_;
  bool reportedNoModel_ = false;
};
