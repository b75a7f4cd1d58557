// Bullet's objects for the physics components: scenery and trigger volumes, bodies with their
// compound shapes and wheels, and their removal.

#include <algorithm>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/backend/physics_world_impl.h"

namespace tw {

// Turns collider and rigid body components into Bullet objects and takes them out again. A
// collider standing alone goes through PlaceCollider; a body goes through CreateBody, which
// gathers colliders and wheels from its subtree, builds one compound shape, sets the mass, joins
// the world and then makes the vehicle. RebuildBody repeats those steps on the same entry, and
// RemoveEntry undoes both kinds. The entry owns the Bullet objects while components and the lists
// of bodies, planes, followers and rebuilds hold plain pointers to it, so those must be dropped
// before it is freed.
bool PhysicsWorld::Impl::Buildable(const Collider& c) {
  std::string error = c.ShapeError();
  if (!error.empty()) LogError("data error: " + c.Object().Path() + ": Collider: " + error);
  return error.empty();
}

std::unique_ptr<btCollisionShape> PhysicsWorld::Impl::MakeShape(const Collider& c,
                                                                const glm::vec3& scale,
                                                                PhysicsEntry& entry) {
  switch (c.shape) {
    case ColliderShape::Box:
      // Bullet takes half extents: a size of 2 at scale 3 gives 3.
      return std::make_unique<btBoxShape>(Bt(glm::abs(c.size) * scale * 0.5f));
    case ColliderShape::Sphere:
      // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) becomes
      // 1.5.
      return std::make_unique<btSphereShape>(c.radius * std::max({scale.x, scale.y, scale.z}));
    case ColliderShape::Capsule: {
      float r = c.radius * std::max(scale.x, scale.z);
      // Bullet's capsule height runs between the centres of the caps. Height 2 with radius 0.5
      // leaves 1; height 0.8 would leave -0.2, so it is held at 0 and the capsule becomes a
      // sphere.
      float h = std::max(0.0f, c.height * scale.y - 2.0f * r);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case ColliderShape::Plane:
      return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
    case ColliderShape::Mesh:
      return tuning.MeshShape(c, scale, entry);
  }
  return nullptr;
}

PhysicsEntry& PhysicsWorld::Impl::NewEntry(PhysicsEntry::Kind kind, GameObject& object) {
  entries.push_back(std::make_unique<PhysicsEntry>());
  PhysicsEntry& e = *entries.back();
  // The index changes when RemoveEntry moves an entry, while the serial is kept for life. Entries
  // are allocated singly, so references to them survive the vector growing or being reordered.
  e.index = entries.size() - 1;
  e.kind = kind;
  e.serial = ++serials;
  e.object = &object;
  return e;
}

// A static or trigger collider with its own collision object.
void PhysicsWorld::Impl::PlaceCollider(Collider& c, RigidBody* carrier) {
  GameObject& o = c.Object();
  PhysicsEntry& e =
      NewEntry(c.isTrigger ? PhysicsEntry::Kind::Trigger : PhysicsEntry::Kind::Static, o);
  e.collider = &c;
  e.carrier = c.OwnVolume() ? carrier : nullptr;
  glm::vec3 scale = WorldScale(o);
  std::unique_ptr<btCollisionShape> shape = MakeShape(c, scale, e);
  btTransform pose = WorldPose(o);
  // A Bullet shape sits on its object's origin, so an offset collider is wrapped in a compound.
  // The offset is scaled too: a centre 1 up at scale 2 lies 2 up.
  if (c.center != glm::vec3(0.0f)) {
    auto compound = std::make_unique<btCompoundShape>();
    compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(c.center * scale)),
                            shape.get());
    // The compound keeps only a raw pointer to its child, so the entry has to own both.
    e.shapes.push_back(std::move(shape));
    shape = std::move(compound);
  }
  e.co = std::make_unique<btCollisionObject>();
  e.co->setCollisionShape(shape.get());
  e.shapes.push_back(std::move(shape));
  e.co->setWorldTransform(pose);
  e.co->setFriction(c.friction);
  // This must come before the object joins the world: the tuned world lists a static object as
  // awake if it is active when added. A carried trigger stays active, so its bounds are refreshed
  // as it moves.
  if (!e.carrier) tuning.PlaceScenery(*e.co);
  e.co->setUserPointer(&e);
  if (c.isTrigger) {
    e.co->setCollisionFlags(e.co->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    world->addCollisionObject(e.co.get(), Filter::SensorTrigger, kTriggerMask);
  } else if (c.shape == ColliderShape::Plane) {
    world->addCollisionObject(e.co.get(), kPlaneGroup, kStaticMask);
    planes.push_back(&e);
  } else if (c.raysOnly) {
    e.co->setCollisionFlags(e.co->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    // The mask admits only the ray group, so bodies and wheels, which query as other groups, never
    // pair with it.
    world->addCollisionObject(e.co.get(), kRaysOnlyGroup, kRayGroup);
  } else {
    world->addCollisionObject(e.co.get(), Filter::StaticFilter, kStaticMask);
  }
  A::Entry(c) = &e;
  if (e.carrier) followers.push_back(&e);
}

// The body's colliders and wheels: its own object and below, down to the next RigidBody.
void PhysicsWorld::Impl::Gather(GameObject& o, RigidBody& b, PhysicsEntry& e) {
  // A running body further down owns its own subtree, so the walk stops there; one that is not
  // running is walked through.
  if (&o != &b.Object())
    if (auto* other = o.GetComponent<RigidBody>(); other && other->IsRunning()) return;
  for (const auto& comp : o.Components()) {
    if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->IsRunning() && !c->OwnVolume()) {
      if (c->shape == ColliderShape::Mesh || c->shape == ColliderShape::Plane) {
        LogError("data error: " + o.Path() +
                 ": a mesh or plane collider can only be static scenery, not part of a "
                 "moving body");
        continue;
      }
      if (!Buildable(*c)) continue;
      // A collider already placed alone would otherwise be in the world twice. The removal may
      // move `e` to another slot, but the reference stays good.
      if (A::Entry(*c)) RemoveEntry(*A::Entry(*c));
      A::Pending(*c) = false;
      A::Attached(*c) = &b;
      e.parts.push_back(c);
    }
    if (auto* w = dynamic_cast<WheelCollider*>(comp.get()); w && w->IsRunning()) {
      A::Attached(*w) = &b;
      e.wheels.push_back(w);
    }
  }
  for (size_t i = 0; i < o.ChildCount(); ++i) Gather(*o.Child(i), b, e);
}

void PhysicsWorld::Impl::BuildBodyShape(PhysicsEntry& e) {
  RigidBody& b = *e.body;
  GameObject& root = b.Object();
  const glm::vec3 rootPos = root.GetTransform().Position();
  const glm::quat rootRotInv = glm::inverse(root.GetTransform().Rotation());
  // On a rebuild this frees the shape the rigid body still points at, so the body must be out of
  // the world and be given the new shape afterwards.
  e.shapes.clear();
  auto compound = std::make_unique<btCompoundShape>();
  for (Collider* c : e.parts) {
    GameObject& o = c->Object();
    glm::vec3 scale = WorldScale(o);
    glm::quat rot = rootRotInv * o.GetTransform().Rotation();
    // Puts the part in the root's axes: with the root turned 90 degrees about y, a part at world
    // offset (0, 0, -2) lands at (2, 0, 0).
    glm::vec3 pos =
        rootRotInv * (o.GetTransform().Position() - rootPos) + rot * (c->center * scale);
    std::unique_ptr<btCollisionShape> shape = MakeShape(*c, scale, e);
    compound->addChildShape(Pose(pos, rot), shape.get());
    e.shapes.push_back(std::move(shape));
  }
  // The compound goes last because the callers take the body's shape from the back of the list.
  e.shapes.push_back(std::move(compound));
}

void PhysicsWorld::Impl::ApplyMassAndFlags(PhysicsEntry& e) {
  auto& rb = static_cast<btRigidBody&>(*e.co);
  RigidBody& b = *e.body;
  btCollisionShape* shape = e.shapes.back().get();
  if (b.IsKinematic()) {
    // Zero mass makes Bullet flag the body static as well, which is how the tuned world finds
    // kinematic bodies among its awake static objects.
    rb.setMassProps(0, btVector3(0, 0, 0));
    rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
  } else {
    btVector3 inertia(0, 0, 0);
    // An empty compound has no extent to work inertia out from, so a tenth of the mass is used
    // about each axis: 100 for a mass of 1000.
    if (static_cast<btCompoundShape*>(shape)->getNumChildShapes() > 0)
      shape->calculateLocalInertia(b.Mass(), inertia);
    else
      inertia = btVector3(1, 1, 1) * (b.Mass() * 0.1f);
    rb.setMassProps(b.Mass(), inertia);
    rb.setCollisionFlags(rb.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
  }
  rb.updateInertiaTensor();
  rb.setDamping(DampingForDrag(b.Drag(), Time::kFixedDelta),
                DampingForDrag(b.AngularDrag(), Time::kFixedDelta));
  if (!b.UsesGravity()) rb.setFlags(rb.getFlags() | BT_DISABLE_WORLD_GRAVITY);
  // Set before the body is added, since Bullet puts static-flagged bodies, kinematic ones
  // included, to sleep on adding unless deactivation is disabled.
  rb.forceActivationState(DISABLE_DEACTIVATION);
}

void PhysicsWorld::Impl::AddBodyToWorld(PhysicsEntry& e) {
  auto& rb = static_cast<btRigidBody&>(*e.co);
  if (e.body->IsKinematic())
    world->addRigidBody(&rb, Filter::KinematicFilter, kKinematicMask);
  else
    world->addRigidBody(&rb, Filter::DefaultFilter, kAll);
  // The flag only stops Bullet assigning the world's gravity on adding; a rebuilt body could still
  // carry what it had before.
  if (!e.body->UsesGravity()) rb.setGravity(btVector3(0, 0, 0));
}

void PhysicsWorld::Impl::BuildVehicle(PhysicsEntry& e) {
  if (e.wheels.empty()) return;
  auto& rb = static_cast<btRigidBody&>(*e.co);
  e.raycaster = tuning.MakeWheelRaycaster(*world, rb, planes);
  // From here `tuning` is Bullet's wheel settings and hides the member, so the raycaster has to be
  // made first.
  btRaycastVehicle::btVehicleTuning tuning;
  e.vehicle = std::make_unique<btRaycastVehicle>(tuning, &rb, e.raycaster.get());
  e.vehicle->setCoordinateSystem(0, 1, 2);
  GameObject& root = e.body->Object();
  const glm::quat rootRotInv = glm::inverse(root.GetTransform().Rotation());
  for (WheelCollider* w : e.wheels) {
    glm::vec3 centre =
        rootRotInv * (w->Object().GetTransform().Position() - root.GetTransform().Position());
    // The suspension hangs from above the wheel: with a centre at -0.5 and a distance of 0.3 it
    // starts at -0.2, and its rest length brings the wheel back to -0.5.
    glm::vec3 top = centre + glm::vec3(0, w->suspensionDistance, 0);
    btWheelInfo& info = e.vehicle->addWheel(Bt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                            w->suspensionDistance, w->radius, tuning, false);
    info.m_suspensionStiffness = w->suspensionStiffness;
    info.m_wheelsDampingCompression = w->dampingCompression;
    info.m_wheelsDampingRelaxation = w->dampingRelaxation;
    info.m_frictionSlip = w->frictionSlip;
    info.m_rollInfluence = 0.1f;
    info.m_maxSuspensionTravelCm = w->suspensionDistance * 100.0f;
    // The floor holds up to a mass of 30: 20 would give 4000 and gets 6000, while 50 gets 10000.
    info.m_maxSuspensionForce = std::max(6000.0f, e.body->Mass() * 200.0f);
  }
}

void PhysicsWorld::Impl::CreateBody(RigidBody& b) {
  PhysicsEntry& e = NewEntry(PhysicsEntry::Kind::Body, b.Object());
  e.body = &b;
  A::Entry(b) = &e;
  Gather(b.Object(), b, e);
  BuildBodyShape(e);
  btRigidBody::btRigidBodyConstructionInfo info(b.Mass(), nullptr, e.shapes.back().get());
  e.co = std::make_unique<btRigidBody>(info);
  auto& rb = static_cast<btRigidBody&>(*e.co);
  rb.setUserPointer(&e);
  rb.setWorldTransform(WorldPose(b.Object()));
  // With no motion state, both poses are set by hand. Bullet derives a kinematic body's velocity
  // from the interpolation pose, so leaving it at the origin would read as a leap.
  rb.setInterpolationWorldTransform(rb.getWorldTransform());
  ApplyMassAndFlags(e);
  AddBodyToWorld(e);
  rb.setLinearVelocity(Bt(A::StoredVelocity(b)));
  rb.setAngularVelocity(Bt(A::StoredAngularVelocity(b)));
  BuildVehicle(e);
  MarkSynced(e);
  bodies.push_back(&e);
}

void PhysicsWorld::Impl::RemoveVehicle(PhysicsEntry& e) {
  if (!e.vehicle) return;
  // The vehicle points at the raycaster, so it goes first.
  e.vehicle.reset();
  e.raycaster.reset();
}

// A body whose colliders or wheels changed: same entry, so its contacts carry on.
void PhysicsWorld::Impl::RebuildBody(PhysicsEntry& e) {
  auto& rb = static_cast<btRigidBody&>(*e.co);
  RemoveVehicle(e);
  // Mass, flags and filter groups decide how the world files a body, so it leaves before they
  // change and is added afresh. The rigid body itself is kept, and its velocity with it.
  world->removeRigidBody(&rb);
  // Cleared first, so that a part Gather no longer finds does not stay attached.
  for (Collider* c : e.parts) A::Attached(*c) = nullptr;
  for (WheelCollider* w : e.wheels) A::Attached(*w) = nullptr;
  e.parts.clear();
  e.wheels.clear();
  Gather(e.body->Object(), *e.body, e);
  BuildBodyShape(e);
  rb.setCollisionShape(e.shapes.back().get());
  ApplyMassAndFlags(e);
  AddBodyToWorld(e);
  BuildVehicle(e);
}

void PhysicsWorld::Impl::MarkSynced(PhysicsEntry& e) {
  e.syncedPosition = e.object->GetTransform().Position();
  e.syncedRotation = e.object->GetTransform().Rotation();
}

void PhysicsWorld::Impl::Unlink(PhysicsEntry& e) {
  RemoveVehicle(e);
  if (e.kind == PhysicsEntry::Kind::Body)
    world->removeRigidBody(static_cast<btRigidBody*>(e.co.get()));
  else
    world->removeCollisionObject(e.co.get());
}

void PhysicsWorld::Impl::RemoveEntry(PhysicsEntry& e) {
  LeaveContacts(e);
  Unlink(e);
  std::erase(bodies, &e);
  std::erase(followers, &e);
  std::erase(planes, &e);
  std::erase(rebuilds, &e);
  if (e.collider) A::Entry(*e.collider) = nullptr;
  if (e.body) A::Entry(*e.body) = nullptr;
  // Swap with the last entry: a scene of thousands of colliders unloads in linear time.
  const size_t index = e.index;
  // Removing index 1 of 4 moves the entry at 3 into slot 1 and renumbers it. For the last entry
  // the swap changes nothing. The pop frees `e`, so it must not be used afterwards.
  std::swap(entries[index], entries.back());
  entries[index]->index = index;
  entries.pop_back();
}

}  // namespace tw
