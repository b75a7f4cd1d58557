/*
 * Turns each physics step's driver input into one motor torque and one brake torque shared by all
 * wheels, and a steering angle for the front ones. The live tilt, lever and brake button pass
 * through the replay session first, and what it returns is what drives the bus. OnCreate collects
 * the wheels that Drive later writes to.
 */
#include "controls/bus_user_control.h"

#include <algorithm>
#include <cmath>

#include "controls/aeroplane_user_control_4axis.h"
#include "platform/core/engine.h"
#include "platform/core/transform.h"
#include "platform/physics/rigid_body.h"
#include "state/replay_session.h"

void BusUserControl::Declare(tw::TypeBuilder<BusUserControl>& t) {
  t.Field("throtleInput", &BusUserControl::throtleInput)
      .Field("steerTilt", &BusUserControl::steerTilt)
      .Field("maxSteerAngle", &BusUserControl::maxSteerAngle)
      .Field("steerFadeSpeed", &BusUserControl::steerFadeSpeed)
      .Field("motorTorque", &BusUserControl::motorTorque)
      .Field("brakeTorque", &BusUserControl::brakeTorque)
      .Field("coastBrakeTorque", &BusUserControl::coastBrakeTorque)
      .Field("topSpeed", &BusUserControl::topSpeed)
      .Field("reverseSpeed", &BusUserControl::reverseSpeed)
      .Field("deadZone", &BusUserControl::deadZone)
      .Operation("AirBrake", &BusUserControl::AirBrake);
}

void BusUserControl::OnCreate() {
  wheels_ = tw::WheelsUnder(Object());
  front_.clear();
  // front_ runs parallel to wheels_: entry i says whether wheel i steers, so the two must be
  // rebuilt together.
  for (const tw::WheelCollider* w : wheels_)
    front_.push_back(w->Object().GetTransform().LocalPosition().z > 0.0f);
}

float BusUserControl::ForwardSpeed() const {
  const auto* body = Object().GetComponent<tw::RigidBody>();
  return body ? glm::dot(body->Velocity(), GetTransform().Forward()) : 0.0f;
}

float BusUserControl::SteerInput() const {
  const glm::vec3 tilt =
      AeroplaneUserControl4Axis::AdjustedAccelerometer(GetEngine().Input().Acceleration());
  // With the default 0.4, a tilt of 0.2 gives 0.5; a steerTilt of 0 or less yields no steering
  // instead of a division by zero.
  return steerTilt > 0.0f ? std::clamp(tilt.x / steerTilt, -1.0f, 1.0f) : 0.0f;
}

void BusUserControl::FixedUpdate() {
  // The driver's hands this step, recorded; in a replay, what they were then.
  ControlInputs live;
  live.tiltX = ControlInputs::Tilt(SteerInput());
  live.lever = ControlInputs::Lever(throtleInput ? throtleInput->Value() : 0.0f);
  live.brake = m_AirBrakes;
  const tw::Transform& pose = GetTransform();
  const ControlInputs hands =
      ReplaySession::Current().Controls(GetTime().steps, live, pose.Position(), pose.Rotation());
  const float speed = ForwardSpeed();
  const float lever = ControlInputs::Lever(hands.lever);
  // A replay's lever stands where the driver's hand held it.
  if (throtleInput && ReplaySession::Current().Playing()) throtleInput->SetValue(lever);
  // With the defaults, 40 degrees apply in full at standstill and 40 / (1 + 1) = 20 at 12 units a
  // second. The floor of 0.1 keeps the divisor usable when steerFadeSpeed is 0.
  const float steer = ControlInputs::Tilt(hands.tiltX) * maxSteerAngle /
                      (1.0f + std::abs(speed) / std::max(steerFadeSpeed, 0.1f));
  float torque = 0.0f;
  float brake = 0.0f;
  if (hands.brake) {
    brake = brakeTorque;
  } else if (lever > deadZone) {
    // Forward: brake out of a backward roll first, and no push past the top speed.
    if (speed < -0.3f)
      brake = brakeTorque;
    else if (speed < topSpeed)
      torque = lever * motorTorque;
  } else if (lever < -deadZone) {
    // Still rolling forward, the bus brakes before it reverses. At reverseSpeed or faster backward
    // it gets neither torque nor brake.
    if (speed > 0.3f)
      brake = brakeTorque;
    else if (-speed < reverseSpeed)
      torque = lever * motorTorque;
  } else {
    brake = coastBrakeTorque;
  }
  Drive(torque, brake, steer);
}

void BusUserControl::Drive(float torque, float brake, float steer) {
  for (size_t i = 0; i < wheels_.size(); ++i) {
    wheels_[i]->motorTorque = torque;
    wheels_[i]->brakeTorque = brake;
    wheels_[i]->steerAngle = front_[i] ? steer : 0.0f;
  }
}
