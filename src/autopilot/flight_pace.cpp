#include "autopilot/flight_pace.h"

#include <algorithm>
#include <cmath>

#include "level/aeroplane_controller.h"
#include "platform/physics/rigid_body.h"

namespace {

// The flight model's own default tuning, which the director's defaults were flown with: its
// cruise at half throttle and the speed at which its lift bears its weight.
constexpr FlightPace kDefault;
constexpr float kDefaultHalfThrottleSpeed = 100.0f;
constexpr float kDefaultLiftOffSpeed = 82.2f;
constexpr float kDefaultBankedTurnEffect = 0.5f;
constexpr float kDefaultAngularDrag = 0.05f;

// Level flight at half throttle: the thrust against the drag, (drag + increase × v) × v.
float HalfThrottleSpeed(const AeroplaneController& model, const tw::RigidBody& body) {
  const float thrust = 0.5f * model.m_MaxEnginePower / std::max(body.Mass(), 1e-3f);
  const float a = std::max(model.m_DragIncreaseFactor, 1e-6f),
              b = std::max(model.OriginalDrag(), 0.0f);
  return (-b + std::sqrt(b * b + 4.0f * a * thrust)) / (2.0f * a);
}

// The slowest speed whose lift, v² × lift × (1 − v / zero-lift speed), bears the weight; lift
// peaks at two thirds of the zero-lift speed, so the search stays below it.
float LiftOffSpeed(const AeroplaneController& model, const tw::RigidBody& body, float gravity) {
  const float weight = body.Mass() * gravity;
  const float top = 2.0f * model.m_ZeroLiftSpeed / 3.0f;
  auto lift = [&](float v) { return v * v * model.m_Lift * (1.0f - v / model.m_ZeroLiftSpeed); };
  if (!(top > 0.0f) || lift(top) < weight) return top;
  float lo = 0.0f, hi = top;
  for (int i = 0; i < 40; ++i) (lift(0.5f * (lo + hi)) < weight ? lo : hi) = 0.5f * (lo + hi);
  return hi;
}

}  // namespace

FlightPace PaceOf(const AeroplaneController& model, const tw::RigidBody& body, float gravity) {
  FlightPace pace;
  const float cruise = HalfThrottleSpeed(model, body) / kDefaultHalfThrottleSpeed;
  const float liftOff = LiftOffSpeed(model, body, gravity) / kDefaultLiftOffSpeed;
  pace.cruise = kDefault.cruise * cruise;
  pace.rotate = kDefault.rotate * liftOff;
  pace.approach = std::min(kDefault.approach * liftOff, pace.cruise);
  pace.rollout = kDefault.rollout * pace.approach / kDefault.approach;
  // The banked turn's yaw torque against the angular drag, on the shared airframe.
  pace.turnPerBank = kDefault.turnPerBank * (model.m_BankedTurnEffect / kDefaultBankedTurnEffect) *
                     (kDefaultAngularDrag / std::max(model.OriginalAngularDrag(), 1e-4f)) /
                     std::max(body.Mass(), 1e-3f);
  return pace;
}
