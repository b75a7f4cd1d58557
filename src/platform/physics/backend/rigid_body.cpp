/*
 * Keeps a body's settings and state in plain fields and mirrors them into a Bullet body whenever
 * one exists behind entry_. Velocity reads prefer the live Bullet value and fall back to the
 * field, while the velocity and drag setters write the field first and then Bullet. Position and
 * rotation live in the transform, and the physics world is told after each change made here.
 */
#include "platform/physics/rigid_body.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/backend/bullet_glm.h"
#include "platform/physics/backend/physics_entry.h"
#include "platform/physics/physics_world.h"

namespace tw {

void RigidBody::Declare(TypeBuilder<RigidBody>& t) {
  t.Field("mass", &RigidBody::mass_)
      .Field("drag", &RigidBody::drag_)
      .Field("angularDrag", &RigidBody::angularDrag_)
      .Field("useGravity", &RigidBody::useGravity_)
      .Field("isKinematic", &RigidBody::kinematic_)
      .Field("velocity", &RigidBody::velocity_);
}

// Bullet scales velocity by (1 - d)^dt per step, so this solves for the d that gives the factor 1
// / (1 + drag * dt). With drag 1 and dt 0.02, 1 - 1.02^-50 is about 0.63.
float DampingForDrag(float drag, float dt) {
  // The negated comparisons also catch NaN, and a zero dt never reaches the division.
  if (!(drag > 0.0f) || !(dt > 0.0f)) return 0.0f;
  // (1 − d)^dt = 1 / (1 + drag × dt)
  return static_cast<float>(1.0 - std::pow(1.0 + double(drag) * dt, -1.0 / dt));
}

void RigidBody::OnEnable() {
  GetEngine().Physics().Add(*this);
}
void RigidBody::OnDisable() {
  GetEngine().Physics().Remove(*this);
}

glm::vec3 RigidBody::Velocity() const {
  if (btRigidBody* rb = BulletBody(entry_)) return Glm(rb->getLinearVelocity());
  return velocity_;
}

void RigidBody::SetVelocity(const glm::vec3& v) {
  velocity_ = v;
  if (btRigidBody* rb = BulletBody(entry_)) rb->setLinearVelocity(Bt(v));
}

glm::vec3 RigidBody::AngularVelocity() const {
  if (btRigidBody* rb = BulletBody(entry_)) return Glm(rb->getAngularVelocity());
  return angularVelocity_;
}

void RigidBody::SetAngularVelocity(const glm::vec3& w) {
  angularVelocity_ = w;
  if (btRigidBody* rb = BulletBody(entry_)) rb->setAngularVelocity(Bt(w));
}

void RigidBody::SetDrag(float drag) {
  drag_ = drag;
  // setDamping takes both values at once, so the current angular damping is passed back unchanged.
  if (btRigidBody* rb = BulletBody(entry_))
    rb->setDamping(DampingForDrag(drag_, Time::kFixedDelta), rb->getAngularDamping());
}

void RigidBody::SetAngularDrag(float angularDrag) {
  angularDrag_ = angularDrag;
  if (btRigidBody* rb = BulletBody(entry_))
    rb->setDamping(rb->getLinearDamping(), DampingForDrag(angularDrag_, Time::kFixedDelta));
}

glm::vec3 RigidBody::Position() const {
  return GetTransform().Position();
}

glm::quat RigidBody::Rotation() const {
  return GetTransform().Rotation();
}

void RigidBody::SetPosition(const glm::vec3& p) {
  GetTransform().SetPosition(p);
  // Teleport is handed no pose, so the transform must already hold the new one.
  GetEngine().Physics().Teleport(*this);
}

void RigidBody::SetRotation(const glm::quat& r) {
  GetTransform().SetRotation(r);
  GetEngine().Physics().Teleport(*this);
}

void RigidBody::SetKinematic(bool kinematic) {
  if (kinematic_ == kinematic) return;
  kinematic_ = kinematic;
  GetEngine().Physics().KinematicChanged(*this);
}

glm::vec3 RigidBody::InverseTransformDirection(const glm::vec3& world) const {
  // Only rotation is undone, not position or scale. For a body turned +90 degrees about Y, world
  // +X becomes local +Z.
  return glm::inverse(Rotation()) * world;
}

}  // namespace tw
