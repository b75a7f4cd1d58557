#include "level/aeroplane_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

using namespace tw;

namespace {

constexpr glm::vec3 kWorldUp{0.0f, 1.0f, 0.0f};
// The body's own axes, as Transform::Forward, Up and Right turn them.
constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};
// Below this squared length a direction is treated as none: nothing is normalised from it.
constexpr float kNoDirection = 1e-12f;
// The wheels roll freely on the runway with this much torque.
constexpr float kFreeRollTorque = 0.18f;
// The world's units are metres; the altitude readout says feet.
constexpr double kFeetPerMetre = 3.28084;
// The aircraft's origin is the bottom of its wheels, which sink a little into the ground: the
// readout's ray starts this far above it, so that it starts above the ground too.
constexpr float kReadoutRayLift = 1.0f;

float Clamp01(float v) {
  return std::clamp(v, 0.0f, 1.0f);
}

// 0 at `a`, 1 at `b`, clamped; 0 when the two coincide.
float InverseLerp(float a, float b, float v) {
  // a may be the larger end, which gives a falling ramp; CalculateLinearForces uses it that way.
  // The equality test avoids a division by zero.
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

// Recurses through the whole subtree, so a wheel at any depth below the given object gets the
// torque.
void FreeWheels(GameObject& o) {
  for (const auto& c : o.Components())
    if (auto* wheel = dynamic_cast<WheelCollider*>(c.get())) wheel->motorTorque = kFreeRollTorque;
  for (size_t i = 0; i < o.ChildCount(); ++i) FreeWheels(*o.Child(i));
}

}  // namespace

void AeroplaneController::Declare(TypeBuilder<AeroplaneController>& t) {
  t.Field("m_MaxEnginePower", &AeroplaneController::m_MaxEnginePower)
      .Field("m_Lift", &AeroplaneController::m_Lift)
      .Field("m_ZeroLiftSpeed", &AeroplaneController::m_ZeroLiftSpeed)
      .Field("m_RollEffect", &AeroplaneController::m_RollEffect)
      .Field("m_PitchEffect", &AeroplaneController::m_PitchEffect)
      .Field("m_YawEffect", &AeroplaneController::m_YawEffect)
      .Field("m_BankedTurnEffect", &AeroplaneController::m_BankedTurnEffect)
      .Field("m_AerodynamicEffect", &AeroplaneController::m_AerodynamicEffect)
      .Field("m_AutoTurnPitch", &AeroplaneController::m_AutoTurnPitch)
      .Field("m_AutoRollLevel", &AeroplaneController::m_AutoRollLevel)
      .Field("m_AutoPitchLevel", &AeroplaneController::m_AutoPitchLevel)
      .Field("m_AirBrakesEffect", &AeroplaneController::m_AirBrakesEffect)
      .Field("m_ThrottleChangeSpeed", &AeroplaneController::m_ThrottleChangeSpeed)
      .Field("m_DragIncreaseFactor", &AeroplaneController::m_DragIncreaseFactor)
      .Field("altitudeText", &AeroplaneController::altitudeText)
      .Field("altitudeSlider", &AeroplaneController::altitudeSlider)
      .Operation("Immobilize", &AeroplaneController::Immobilize)
      .Operation("Reset", &AeroplaneController::Reset);
}

void AeroplaneController::Start() {
  m_Rigidbody = Object().GetComponent<RigidBody>();
  if (!m_Rigidbody) {
    LogError("data error: " + Object().Path() +
             ": AeroplaneController needs a RigidBody on the same object; it will not fly");
    return;
  }
  // These are the baselines CalculateDrag works from. It overwrites the body's drag each step, so
  // reading the drag back there instead would compound it.
  m_OriginalDrag = m_Rigidbody->Drag();
  m_OriginalAngularDrag = m_Rigidbody->AngularDrag();
  for (size_t i = 0; i < Object().ChildCount(); ++i) FreeWheels(*Object().Child(i));
}

void AeroplaneController::Move(float rollInput, float pitchInput, float yawInput,
                               float throttleInput, bool airBrakes) {
  rollInput_ = rollInput;
  pitchInput_ = pitchInput;
  yawInput_ = yawInput;
  throttleInput_ = throttleInput;
  airBrakes_ = airBrakes;
  // The inputs stay readable through the getters even without a body, but the steps below use
  // m_Rigidbody unchecked.
  if (!m_Rigidbody) return;

  // The order matters. AutoLevel needs clamped inputs and this step's angles, the forward speed
  // must be known before drag, lift and torque, and m_AeroFactor must be fresh before the last two
  // scale by it.
  ClampInputs();
  CalculateRollAndPitchAngles();
  AutoLevel();
  CalculateForwardSpeed();
  ControlThrottle();
  CalculateDrag();
  CaluclateAerodynamicEffect();
  CalculateLinearForces();
  CalculateTorque();
  CalculateAltitude();
}

void AeroplaneController::ClampInputs() {
  rollInput_ = std::clamp(rollInput_, -1.0f, 1.0f);
  pitchInput_ = std::clamp(pitchInput_, -1.0f, 1.0f);
  yawInput_ = std::clamp(yawInput_, -1.0f, 1.0f);
  throttleInput_ = std::clamp(throttleInput_, -1.0f, 1.0f);
}

void AeroplaneController::CalculateRollAndPitchAngles() {
  // The body's rotation is looked up once: these run every physics step.
  const glm::quat rotation = GetTransform().Rotation();
  glm::vec3 flatForward = rotation * kForward;
  flatForward.y = 0.0f;
  // Nose straight up or down: no heading to measure against, keep the last angles.
  if (glm::dot(flatForward, flatForward) < kNoDirection) return;
  flatForward = glm::normalize(flatForward);
  const glm::quat toLocal = glm::inverse(rotation);  // as the body's InverseTransformDirection
  const glm::vec3 localFlatForward = toLocal * flatForward;
  // This is the level heading seen from the body. With the nose 30 degrees up it lies below the
  // body's forward axis, at y = -0.5 and z = 0.87, so the angle is -0.52.
  pitchAngle_ = std::atan2(localFlatForward.y, localFlatForward.z);
  // Both vectors are of unit length and perpendicular, so the cross product needs no normalising.
  // With the right wing 30 degrees down, the level right lies at local y = 0.5, x = 0.87, giving a
  // roll of +0.52.
  const glm::vec3 flatRight = glm::cross(kWorldUp, flatForward);
  const glm::vec3 localFlatRight = toLocal * flatRight;
  rollAngle_ = std::atan2(localFlatRight.y, localFlatRight.x);
}

void AeroplaneController::AutoLevel() {
  m_BankedTurnAmount = std::sin(rollAngle_);
  // Levelling acts only while the input is exactly zero; any stick movement replaces it. The
  // result is not clamped again.
  if (rollInput_ == 0.0f) rollInput_ = -rollAngle_ * m_AutoRollLevel;
  if (pitchInput_ == 0.0f) {
    // Squaring the bank makes left and right turns pull the nose up alike. At a roll of 0.52 the
    // sine is 0.5, so level flight with the default 0.5 gives -(0.25 * 0.5) = -0.125.
    pitchInput_ = -pitchAngle_ * m_AutoPitchLevel -
                  std::abs(m_BankedTurnAmount * m_BankedTurnAmount * m_AutoTurnPitch);
  }
}

void AeroplaneController::CalculateForwardSpeed() {
  const glm::vec3 localVelocity = m_Rigidbody->InverseTransformDirection(m_Rigidbody->Velocity());
  // Moving backwards counts as zero, which also removes lift, control torque and angular drag,
  // since all three scale with this speed.
  forwardSpeed_ = std::max(0.0f, localVelocity.z);
}

void AeroplaneController::ControlThrottle() {
  // Overrides the pilot's throttle but not the steering. At the default change speed the throttle
  // falls by 0.15 a second, so full power takes about 6.7 seconds to fade.
  if (m_Immobilized) throttleInput_ = -0.5f;
  const float dt = static_cast<float>(Time::kFixedDelta);
  // The input is a rate of change, not a lever position: zero holds the current throttle.
  throttle_ = std::clamp(throttle_ + throttleInput_ * dt * m_ThrottleChangeSpeed, 0.0f, 1.0f);
  enginePower_ = throttle_ * m_MaxEnginePower;
}

void AeroplaneController::CalculateDrag() {
  const float extraDrag = glm::length(m_Rigidbody->Velocity()) * m_DragIncreaseFactor;
  // The brakes multiply the whole drag, baseline included. With a baseline of 0.1 and a speed of
  // 100, the defaults give 0.2, or 0.6 with brakes.
  m_Rigidbody->SetDrag(airBrakes_ ? (m_OriginalDrag + extraDrag) * m_AirBrakesEffect
                                  : m_OriginalDrag + extraDrag);
  m_Rigidbody->SetAngularDrag(m_OriginalAngularDrag * forwardSpeed_);
}

void AeroplaneController::CaluclateAerodynamicEffect() {
  const glm::vec3 velocity = m_Rigidbody->Velocity();
  if (glm::dot(velocity, velocity) < kNoDirection) return;  // at rest: keep m_AeroFactor
  const float dt = static_cast<float>(Time::kFixedDelta);
  const glm::quat rotation = GetTransform().Rotation();
  const glm::vec3 forward = rotation * kForward;
  const float alignment = glm::dot(forward, glm::normalize(velocity));
  // 1 when flying along the nose, 0.25 at 60 degrees off it and 0 when sliding sideways. Squaring
  // also gives 1 for flight straight backwards, but the zero forward speed cancels its effect
  // there.
  m_AeroFactor = alignment * alignment;
  const glm::vec3 newVelocity =
      glm::mix(velocity, forward * forwardSpeed_,
               Clamp01(m_AeroFactor * forwardSpeed_ * m_AerodynamicEffect * dt));
  m_Rigidbody->SetVelocity(newVelocity);
  glm::quat alongVelocity;
  // Turns the nose part of the way towards the path of flight, with the body's own up as reference
  // so that the bank is not levelled out.
  if (LookRotation(newVelocity, rotation * kUp, alongVelocity)) {
    m_Rigidbody->SetRotation(
        glm::slerp(rotation, alongVelocity, Clamp01(m_AerodynamicEffect * dt)));
  }
}

void AeroplaneController::CalculateLinearForces() {
  const glm::quat rotation = GetTransform().Rotation();
  glm::vec3 force = rotation * kForward * enginePower_;
  const glm::vec3 liftDirection = glm::cross(m_Rigidbody->Velocity(), rotation * kRight);
  // Moving along the wings or not at all: no lift direction, and no lift this step.
  if (glm::dot(liftDirection, liftDirection) >= kNoDirection) {
    // Lift grows with the square of speed while this factor falls from 1 at rest to 0 at
    // m_ZeroLiftSpeed. With the defaults, speed 75 gives 5625 * 0.002 * 0.75 = 8.4 at full
    // alignment; the peak is at 200, and from 300 on there is none.
    const float zeroLiftFactor = InverseLerp(m_ZeroLiftSpeed, 0.0f, forwardSpeed_);
    const float liftPower = forwardSpeed_ * forwardSpeed_ * m_Lift * zeroLiftFactor * m_AeroFactor;
    force += glm::normalize(liftDirection) * liftPower;
  }
  m_Rigidbody->AddForce(force);
}

void AeroplaneController::CalculateTorque() {
  const glm::quat rotation = GetTransform().Rotation();
  const glm::vec3 up = rotation * kUp;
  glm::vec3 torque = rotation * kRight * (pitchInput_ * m_PitchEffect) +
                     up * (yawInput_ * m_YawEffect) +
                     rotation * kForward * (-rollInput_ * m_RollEffect) +
                     up * (m_BankedTurnAmount * m_BankedTurnEffect);
  // Scaling by speed and alignment leaves the controls without effect at a standstill or in a
  // sideways slide.
  m_Rigidbody->AddTorque(torque * forwardSpeed_ * m_AeroFactor);
}

void AeroplaneController::CalculateAltitude() {
  // The ray starts 10 below the aircraft, so near the ground it starts beneath the surface and
  // meets nothing there: an aircraft on the ground reports its world height.
  const glm::vec3 start = GetTransform().Position() - kWorldUp * 10.0f;
  RayHit hit;
  // Adding the 10 back undoes the lowered start: a surface 50 below is hit at 40 and reported as
  // 50. A hit therefore never reports less than 10, so the test for zero altitude in
  // AirCraftWorking::AtRest can be met only through the world height.
  if (GetEngine().Physics().Raycast(start, -kWorldUp, kUnlimitedRay, hit))
    altitude_ = hit.distance + 10.0f;
  else
    altitude_ = GetTransform().Position().y;
  UpdateAltitudeReadout();
}

void AeroplaneController::UpdateAltitudeReadout() {
  if (!altitudeText || !altitudeSlider) return;
  const float height = HeightAboveGround();
  // Far out of any level the figure would not fit an int; the label keeps its last text then.
  const double feet = std::trunc(static_cast<double>(height) * kFeetPerMetre);
  if (feet < 1e9 && int(feet) != shownAltitude_) {
    shownAltitude_ = int(feet);
    altitudeText->text = std::to_string(shownAltitude_) + " ft";
  }
  altitudeSlider->SetValue(height);
}

// What the pilot wants to read: the height above whatever lies under the aircraft, hills and
// roofs included, 0 on the wheels. The flight model's own Altitude cannot say it (its ray starts
// 10 below the aircraft and misses the ground within 10 of it), and the landing rules rely on
// that, so the readout casts a ray of its own, down from just above the bottom of the wheels.
float AeroplaneController::HeightAboveGround() const {
  const glm::vec3 start = GetTransform().Position() + kWorldUp * kReadoutRayLift;
  RayHit hit;
  if (!GetEngine().Physics().Raycast(start, -kWorldUp, kUnlimitedRay, hit, &Object()))
    return std::max(0.0f, GetTransform().Position().y);  // nothing below: the world's own height
  return std::max(0.0f, hit.distance - kReadoutRayLift);
}
