/*
 * Turns the air-brake state into braking wheel by wheel. The flight model, the body's mass and the
 * wheels are looked up once, at creation; each physics step then works out for every wheel whether
 * it should brake, and SetBraking acts only where that answer has changed. Disabling the component
 * releases the wheels by the same path.
 */
#include "level/wheel_brakes.h"

#include "level/aeroplane_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"

void WheelBrakes::Declare(tw::TypeBuilder<WheelBrakes>& t) {
  t.Field("brakeTorque", &WheelBrakes::brakeTorque, {0.0f, 1e6f});
}

void WheelBrakes::OnCreate() {
  model_ = Object().GetComponent<AeroplaneController>();
  if (const auto* body = Object().GetComponent<tw::RigidBody>()) mass_ = body->Mass();
  for (tw::WheelCollider* w : tw::WheelsUnder(Object())) wheels_.push_back({w, 0.0f, false});
}

void WheelBrakes::OnDisable() {
  for (Wheel& w : wheels_) SetBraking(w, false);
}

// The flight model's air brake of the step (its input behaviour has given it before this runs,
// or a step before at worst).
void WheelBrakes::FixedUpdate() {
  if (!model_) {
    tw::LogErrorOnce(reportedNoModel_, "data error: " + Object().Path() +
                                           ": WheelBrakes needs an AeroplaneController on the "
                                           "same object");
    return;
  }
  const bool held = model_->AirBrakes();
  for (Wheel& w : wheels_) SetBraking(w, held && w.wheel && w.wheel->IsGrounded());
}

void WheelBrakes::SetBraking(Wheel& w, bool braking) {
  // Acts on a change only: a second pass while braking would save the zeroed motor torque as the
  // drive to give back.
  if (braking == w.braking || !w.wheel) return;
  w.braking = braking;
  if (braking) {
    w.drive = w.wheel->motorTorque;
    w.wheel->motorTorque = 0.0f;
    w.wheel->brakeTorque = brakeTorque * mass_;
  } else {
    w.wheel->motorTorque = w.drive;
    w.wheel->brakeTorque = 0.0f;
  }
}
