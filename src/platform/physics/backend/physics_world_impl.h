#pragma once
// Inside the physics world: its state, and its work split by topic over
//   physics_world.cpp     the facade: components coming and going, the sync before a step, the
//                         step itself, rays
//   physics_bodies.cpp    bodies and shapes: Bullet's objects built for the components, removed
//   physics_contacts.cpp  the step's touching pairs turned into the behaviours' contact reports
//   bullet_tuning.cpp     Bullet's step as the game runs it
// Only the physics sources include this.

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/physics/backend/bullet_glm.h"
#include "platform/physics/backend/bullet_tuning.h"
#include "platform/physics/backend/collision_groups.h"
#include "platform/physics/backend/physics_entry.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace tw {

inline btTransform WorldPose(const GameObject& o) {
  return Pose(o.GetTransform().Position(), o.GetTransform().Rotation());
}

inline glm::vec3 WorldScale(const GameObject& o) {
  glm::vec3 s(1.0f);
  for (const GameObject* p = &o; p; p = p->Parent()) s *= glm::abs(p->GetTransform().LocalScale());
  return s;
}

// The nearest running RigidBody on the object or above it.
inline RigidBody* CarrierOf(GameObject& object) {
  for (GameObject* o = &object; o; o = o->Parent())
    if (auto* b = o->GetComponent<RigidBody>(); b && b->IsRunning()) return b;
  return nullptr;
}

struct Pair {
  PhysicsEntry* first;
  PhysicsEntry* second;
  bool operator==(const Pair&) const = default;
  bool operator<(const Pair& o) const {
    if (first->serial != o.first->serial) return first->serial < o.first->serial;
    return second->serial < o.second->serial;
  }
};

inline Pair Ordered(PhysicsEntry* a, PhysicsEntry* b) {
  return a->serial < b->serial ? Pair{a, b} : Pair{b, a};
}

struct PhysicsWorldAccess {
  static PhysicsEntry*& Entry(RigidBody& b) { return b.entry_; }
  static PhysicsEntry*& Entry(Collider& c) { return c.entry_; }
  static RigidBody*& Attached(Collider& c) { return c.attachedTo_; }
  static RigidBody*& Attached(WheelCollider& w) { return w.attachedTo_; }
  static bool& Pending(Collider& c) { return c.pending_; }
  static bool& Grounded(WheelCollider& w) { return w.grounded_; }
  static glm::vec3& StoredVelocity(RigidBody& b) { return b.velocity_; }
  static glm::vec3& StoredAngularVelocity(RigidBody& b) { return b.angularVelocity_; }
  static glm::vec3& Force(RigidBody& b) { return b.force_; }
  static glm::vec3& Torque(RigidBody& b) { return b.torque_; }
};

struct PhysicsWorld::Impl {
  using A = PhysicsWorldAccess;

  explicit Impl(Engine& e) : engine(e) { world->setGravity(btVector3(0, -9.81f, 0)); }
  ~Impl() {
    for (auto& e : entries) Unlink(*e);
  }

  // ---- building ----

  static bool Buildable(const Collider& c);

  std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale,
                                              PhysicsEntry& entry);

  PhysicsEntry& NewEntry(PhysicsEntry::Kind kind, GameObject& object);

  // A static or trigger collider with its own collision object.
  void PlaceCollider(Collider& c, RigidBody* carrier);

  // The body's colliders and wheels: its own object and below, down to the next RigidBody.
  void Gather(GameObject& o, RigidBody& b, PhysicsEntry& e);

  void BuildBodyShape(PhysicsEntry& e);

  void ApplyMassAndFlags(PhysicsEntry& e);

  void AddBodyToWorld(PhysicsEntry& e);

  void BuildVehicle(PhysicsEntry& e);

  void CreateBody(RigidBody& b);

  void RemoveVehicle(PhysicsEntry& e);

  // A body whose colliders or wheels changed: same entry, so its contacts carry on.
  void RebuildBody(PhysicsEntry& e);

  void MarkSynced(PhysicsEntry& e);

  // ---- removing ----

  void Unlink(PhysicsEntry& e);

  void RemoveEntry(PhysicsEntry& e);

  void LeaveContacts(PhysicsEntry& e);

  // ---- stepping ----

  void Sync();

  void MarkRebuild(PhysicsEntry& e);

  void BeforeStep(float dt);

  void DriveWheels(PhysicsEntry& e, float dt);

  void AfterStep();

  void CollectContacts();

  void Report(std::vector<Pair>& now, std::vector<Pair>& before, bool trigger);

  Engine& engine;
  BulletTuning tuning;
  btDefaultCollisionConfiguration config{tuning.Pools()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  std::unique_ptr<btDiscreteDynamicsWorld> world =
      tuning.MakeWorld(dispatcher, broadphase, solver, config);
  std::vector<std::unique_ptr<PhysicsEntry>> entries;
  std::vector<PhysicsEntry*> bodies;     // Body entries
  std::vector<PhysicsEntry*> followers;  // triggers riding on bodies
  std::vector<PhysicsEntry*> planes;     // ground planes, which rays test on their own
  std::vector<PhysicsEntry*> rebuilds;
  std::vector<RigidBody*> pendingBodies;
  std::vector<Collider*> pendingColliders;
  unsigned long serials = 0;
  std::vector<Pair> triggerPairs;    // sorted, touching after the last step
  std::vector<Pair> collisionPairs;  // sorted
};

}  // namespace tw
