// The physics world's facade: components coming and going, the sync before each step, the step,
// and rays (the parts: physics_world_impl.h).

#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/contacts.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/backend/physics_world_impl.h"

namespace tw {

using A = PhysicsWorldAccess;

// ---- stepping ----

void PhysicsWorld::Impl::Sync() {
  // Every ray syncs first, and almost always nothing has come or changed since the last.
  if (pendingBodies.empty() && pendingColliders.empty() && rebuilds.empty()) return;
  std::vector<RigidBody*> newBodies;
  newBodies.swap(pendingBodies);
  for (RigidBody* b : newBodies)
    if (b->IsRunning() && !A::Entry(*b)) CreateBody(*b);
  std::vector<Collider*> newColliders;
  newColliders.swap(pendingColliders);
  for (Collider* c : newColliders) {
    if (!A::Pending(*c)) continue;  // taken into a body meanwhile
    A::Pending(*c) = false;
    if (!Buildable(*c)) continue;
    RigidBody* carrier = CarrierOf(c->Object());
    if (carrier && !c->OwnVolume()) {
      if (!A::Entry(*carrier))
        CreateBody(*carrier);  // builds it with this collider
      else
        MarkRebuild(*A::Entry(*carrier));
    } else {
      PlaceCollider(*c, carrier);
    }
  }
  std::vector<PhysicsEntry*> changed;
  changed.swap(rebuilds);
  for (PhysicsEntry* e : changed) RebuildBody(*e);
}

void PhysicsWorld::Impl::MarkRebuild(PhysicsEntry& e) {
  if (std::find(rebuilds.begin(), rebuilds.end(), &e) == rebuilds.end()) rebuilds.push_back(&e);
}

void PhysicsWorld::Impl::BeforeStep(float dt) {
  for (PhysicsEntry* e : bodies) {
    auto& rb = static_cast<btRigidBody&>(*e->co);
    RigidBody& b = *e->body;
    const Transform& t = e->object->GetTransform();
    if (b.IsKinematic()) {
      rb.setWorldTransform(WorldPose(*e->object));
      rb.setInterpolationWorldTransform(rb.getWorldTransform());
    } else if (t.Position() != e->syncedPosition || t.Rotation() != e->syncedRotation) {
      // Game code moved the object: the body jumps there and keeps its velocity.
      rb.setWorldTransform(WorldPose(*e->object));
      rb.setInterpolationWorldTransform(rb.getWorldTransform());
    }
    rb.applyCentralForce(Bt(A::Force(b)));
    rb.applyTorque(Bt(A::Torque(b)));
    A::Force(b) = glm::vec3(0.0f);
    A::Torque(b) = glm::vec3(0.0f);
    // The wheels push before the step rather than after it, so a body resting on them
    // reads zero velocity instead of the push that will cancel the next step's gravity.
    if (e->vehicle) {
      DriveWheels(*e, dt);
      tuning.UpdateVehicle(*e->vehicle, *e->raycaster, dt);
    }
  }
  for (PhysicsEntry* e : followers) e->co->setWorldTransform(WorldPose(*e->object));
  tuning.BeforeStep(*world, planes);
}

void PhysicsWorld::Impl::DriveWheels(PhysicsEntry& e, float dt) {
  auto& rb = static_cast<btRigidBody&>(*e.co);
  const btVector3 forward = rb.getWorldTransform().getBasis().getColumn(2);
  for (int i = 0; i < static_cast<int>(e.wheels.size()); ++i) {
    const WheelCollider& w = *e.wheels[i];
    const btWheelInfo& info = e.vehicle->getWheelInfo(i);
    // A grounded wheel turns with the ground: its spin follows the speed at its contact.
    float resistance = 0.0f;
    // Bullet brakes a wheel only while no engine force acts on it: a braking wheel leaves its
    // rolling resistance to the brake.
    const bool braking = w.brakeTorque > 0.0f;
    if (info.m_raycastInfo.m_isInContact && w.radius > 0 && !braking) {
      const btVector3 at = info.m_raycastInfo.m_contactPointWS - rb.getCenterOfMassPosition();
      const float spin = rb.getVelocityInLocalPoint(at).dot(forward) / w.radius;
      resistance = std::clamp(w.wheelDampingRate * spin, -w.rollingResistance, w.rollingResistance);
    }
    e.vehicle->applyEngineForce(w.radius > 0 ? (w.motorTorque - resistance) / w.radius : 0.0f, i);
    // Bullet takes the brake as the most impulse one step may spend stopping the wheel.
    e.vehicle->setBrake(w.radius > 0 ? w.brakeTorque / w.radius * dt : 0.0f, i);
    e.vehicle->setSteeringValue(glm::radians(w.steerAngle), i);
  }
}

void PhysicsWorld::Impl::AfterStep() {
  for (PhysicsEntry* e : bodies) {
    if (e->body->IsKinematic()) continue;
    const btTransform& pose = e->co->getWorldTransform();
    Transform& t = e->object->GetTransform();
    t.SetPosition(Glm(pose.getOrigin()));
    t.SetRotation(Glm(pose.getRotation()));
    MarkSynced(*e);
    const int wheels =
        e->vehicle ? std::min(e->vehicle->getNumWheels(), static_cast<int>(e->wheels.size())) : 0;
    for (int i = 0; i < wheels; ++i)
      A::Grounded(*e->wheels[i]) = e->vehicle->getWheelInfo(i).m_raycastInfo.m_isInContact;
  }
}

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(double dt) {
  impl_->Sync();
  // A world with nothing in it (a menu) has nothing to move and nothing to touch.
  if (impl_->world->getNumCollisionObjects() == 0 && impl_->triggerPairs.empty() &&
      impl_->collisionPairs.empty())
    return;
  impl_->BeforeStep(static_cast<float>(dt));
  // One internal step of exactly dt: the engine already runs a fixed step.
  impl_->world->stepSimulation(static_cast<btScalar>(dt), 0);
  impl_->AfterStep();
  impl_->CollectContacts();
}

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           RayHit& hit, const GameObject* ignore) {
  const float length2 = glm::dot(direction, direction);
  if (!(length2 > 0.0f) || !(maxDistance > 0.0f)) return false;
  impl_->Sync();
  const float length = std::min(maxDistance, kUnlimitedRay);
  const btVector3 from = Bt(origin);
  const btVector3 to = Bt(origin + direction / std::sqrt(length2) * length);
  // Left out before the narrow phase, as the wheels leave out their chassis.
  struct Skipping : btCollisionWorld::ClosestRayResultCallback {
    using ClosestRayResultCallback::ClosestRayResultCallback;
    const GameObject* ignore = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (ignore &&
          EntryOf(static_cast<btCollisionObject*>(proxy->m_clientObject))->object == ignore)
        return false;
      if (!ClosestRayResultCallback::needsCollision(proxy)) return false;
      BuildMeshTree(proxy->m_clientObject);
      return true;
    }
  } callback(from, to);
  callback.ignore = ignore;
  callback.m_collisionFilterGroup = kRayGroup;
  callback.m_collisionFilterMask = impl_->tuning.RayMask(kRayMask);
  impl_->world->rayTest(from, to, callback);
  impl_->tuning.RayTestPlanes(impl_->planes, from, to, callback, ignore);
  if (!callback.hasHit()) return false;
  const PhysicsEntry* first = EntryOf(callback.m_collisionObject);
  hit.object = first->object;
  hit.distance = callback.m_closestHitFraction * length;
  hit.point = Glm(callback.m_hitPointWorld);
  return true;
}

glm::vec3 PhysicsWorld::Gravity() const {
  return Glm(impl_->world->getGravity());
}
void PhysicsWorld::SetGravity(const glm::vec3& g) {
  impl_->world->setGravity(Bt(g));
}

void PhysicsWorld::Add(Collider& c) {
  if (A::Pending(c) || A::Entry(c) || A::Attached(c)) return;
  A::Pending(c) = true;
  impl_->pendingColliders.push_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
  if (A::Pending(c)) {
    A::Pending(c) = false;
    std::erase(impl_->pendingColliders, &c);
  }
  if (PhysicsEntry* e = A::Entry(c)) impl_->RemoveEntry(*e);
  if (RigidBody* b = A::Attached(c)) {
    A::Attached(c) = nullptr;
    if (PhysicsEntry* e = A::Entry(*b)) {
      std::erase(e->parts, &c);
      impl_->MarkRebuild(*e);
    }
  }
}

void PhysicsWorld::Add(RigidBody& b) {
  if (A::Entry(b)) return;
  if (std::find(impl_->pendingBodies.begin(), impl_->pendingBodies.end(), &b) ==
      impl_->pendingBodies.end())
    impl_->pendingBodies.push_back(&b);
}

void PhysicsWorld::Remove(RigidBody& b) {
  std::erase(impl_->pendingBodies, &b);
  PhysicsEntry* e = A::Entry(b);
  if (!e) return;
  auto& rb = static_cast<btRigidBody&>(*e->co);
  A::StoredVelocity(b) = Glm(rb.getLinearVelocity());
  A::StoredAngularVelocity(b) = Glm(rb.getAngularVelocity());
  // Colliders and wheels that still run become scenery of their own, or part of a body above.
  std::vector<Collider*> parts = e->parts;
  for (WheelCollider* w : e->wheels) A::Attached(*w) = nullptr;
  for (PhysicsEntry* f : impl_->followers)
    if (f->carrier == &b) f->carrier = nullptr;
  impl_->RemoveEntry(*e);
  for (Collider* c : parts) {
    A::Attached(*c) = nullptr;
    if (c->IsRunning()) Add(*c);
  }
}

void PhysicsWorld::WheelsChanged(WheelCollider& w) {
  if (RigidBody* b = A::Attached(w)) {
    A::Attached(w) = nullptr;
    if (PhysicsEntry* e = A::Entry(*b)) {
      std::erase(e->wheels, &w);
      impl_->MarkRebuild(*e);
    }
    return;
  }
  if (RigidBody* b = CarrierOf(w.Object()))
    if (PhysicsEntry* e = A::Entry(*b)) impl_->MarkRebuild(*e);
}

void PhysicsWorld::KinematicChanged(RigidBody& b) {
  if (PhysicsEntry* e = A::Entry(b)) impl_->MarkRebuild(*e);
}

void PhysicsWorld::Teleport(RigidBody& b) {
  PhysicsEntry* e = A::Entry(b);
  if (!e) return;
  btRigidBody& rb = *BulletBody(e);
  rb.setWorldTransform(WorldPose(b.Object()));
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  impl_->MarkSynced(*e);
}

size_t PhysicsWorld::ObjectCount() const {
  return static_cast<size_t>(impl_->world->getNumCollisionObjects());
}

}  // namespace tw
