#include "platform/physics/physics_world.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btQuickprof.h>
#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "platform/core/contacts.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/backend/bullet_glm.h"
#include "platform/physics/backend/physics_entry.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"

namespace tw {

namespace {

using Filter = btBroadphaseProxy::CollisionFilterGroups;
constexpr int kAll = Filter::AllFilter;
constexpr int kStaticMask =
    kAll ^ Filter::StaticFilter ^ Filter::KinematicFilter ^ Filter::SensorTrigger;
constexpr int kTriggerMask = kAll ^ Filter::StaticFilter ^ Filter::SensorTrigger;
constexpr int kKinematicMask = kAll ^ Filter::StaticFilter;
constexpr int kRayMask = kAll ^ Filter::SensorTrigger;
// Ray casts query as a group of their own, so ray-only colliders can let every body through and
// still be seen by rays. Wheels cast as ordinary bodies and so roll over them.
constexpr int kRayGroup = 1 << 7;
constexpr int kRaysOnlyGroup = 1 << 6;
// Endless ground planes collide as static scenery but are left out of ray casts, which meet them
// by arithmetic: Bullet turns every ray's box into triangles on a plane, which made a plane cost
// more than the rest of a road scene's rays together.
constexpr int kPlaneGroup = 1 << 8;
constexpr int kWheelMask = kRayMask & ~kPlaneGroup;

btTransform WorldPose(const GameObject& o) {
  return Pose(o.GetTransform().Position(), o.GetTransform().Rotation());
}

glm::vec3 WorldScale(const GameObject& o) {
  glm::vec3 s(1.0f);
  for (const GameObject* p = &o; p; p = p->Parent()) s *= glm::abs(p->GetTransform().LocalScale());
  return s;
}

PhysicsEntry* EntryOf(const btCollisionObject* co) {
  return static_cast<PhysicsEntry*>(co->getUserPointer());
}

// A mesh collider's tree (Bullet's BVH over its triangles, the costly part of placing a mesh: a
// level's hills are some ten thousand triangles) is built the first time a ray's broad phase or a
// colliding pair reaches the collider, just before the narrow phase reads it. The tree built then
// is the one Bullet would have built when the collider was placed, so every ray and contact comes
// out the same; scenery nothing comes near (most hillsides, headless) never pays for it.
void BuildMeshTree(const void* clientObject) {
  if (!clientObject) return;
  PhysicsEntry* e = EntryOf(static_cast<const btCollisionObject*>(clientObject));
  if (!e || !e->unbuiltTree) return;
  e->unbuiltTree->buildOptimizedBvh();
  e->unbuiltTree = nullptr;
}

// Whether the other side of a pair with a ground plane lies a clear metre above it (its bounds,
// as the broadphase holds them this step). A plane's bounds meet every body's, so Bullet would
// test every part of an aircraft's shape against it every step of a flight.
bool ClearOfPlane(const btBroadphaseProxy& plane, const btBroadphaseProxy& other) {
  const auto* co = static_cast<const btCollisionObject*>(plane.m_clientObject);
  if (co->getCollisionShape()->getShapeType() != STATIC_PLANE_PROXYTYPE) return false;
  const btTransform& pose = co->getWorldTransform();
  const btVector3 up = pose.getBasis().getColumn(1);
  const btVector3 centre = (other.m_aabbMin + other.m_aabbMax) * 0.5f;
  const btVector3 half = (other.m_aabbMax - other.m_aabbMin) * 0.5f;
  const btScalar lowest = up.dot(centre - pose.getOrigin()) - half.dot(up.absolute());
  return lowest > 1.0f;
}

// Drops the pair's contact points, as Bullet drops points that far apart when it tests the pair.
void ClearContacts(btBroadphasePair& pair) {
  if (!pair.m_algorithm) return;
  static thread_local btManifoldArray manifolds;
  manifolds.resize(0);
  pair.m_algorithm->getAllContactManifolds(manifolds);
  for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
}

// The collider's triangles, scaled, with their bounds. Without bounds given, Bullet finds them by
// walking every triangle six times, which was most of the cost of placing the hills' colliders
// mid-flight. The bounds are the ones it would find: the least and greatest corner coordinates,
// the first of equal ones kept.
std::unique_ptr<btTriangleMesh> MakeTriangleMesh(const Collider& c, const glm::vec3& scale) {
  auto mesh = std::make_unique<btTriangleMesh>();
  const int corners = static_cast<int>(c.triangles.size() / 3 * 3);
  mesh->preallocateVertices(corners);
  mesh->preallocateIndices(corners);
  glm::vec3 lo(BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT);
  for (int i = 0; i < corners; i += 3) {
    glm::vec3 triangle[3];
    for (int k = 0; k < 3; ++k) {
      triangle[k] = c.vertices[c.triangles[i + k]] * scale;
      lo = glm::min(lo, triangle[k]);
      hi = glm::max(hi, triangle[k]);
    }
    mesh->addTriangle(Bt(triangle[0]), Bt(triangle[1]), Bt(triangle[2]));
  }
  if (corners > 0) mesh->setPremadeAabb(Bt(lo), Bt(hi));
  return mesh;
}

// Bullet's own near callback, once the pair's meshes have their trees; pairs of a plane and a
// body well above it are passed over.
void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher,
                  const btDispatcherInfo& info) {
  if (ClearOfPlane(*pair.m_pProxy0, *pair.m_pProxy1) ||
      ClearOfPlane(*pair.m_pProxy1, *pair.m_pProxy0)) {
    ClearContacts(pair);
    return;
  }
  auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  if (dispatcher.needsCollision(a, b)) {
    BuildMeshTree(a);
    BuildMeshTree(b);
  }
  btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

// The nearest running RigidBody on the object or above it.
RigidBody* CarrierOf(GameObject& object) {
  for (GameObject* o = &object; o; o = o->Parent())
    if (auto* b = o->GetComponent<RigidBody>(); b && b->IsRunning()) return b;
  return nullptr;
}

// Where the segment from `from` to `to` first crosses a ground plane, if nearer than `fraction`
// (of the segment): as a triangle ray test finds it, the segment's ends strictly on either side of
// the plane. Returns that plane, with `fraction` and the plane's `normal` facing `from`.
PhysicsEntry* NearerPlane(const std::vector<PhysicsEntry*>& planes, const glm::vec3& from,
                          const glm::vec3& to, float& fraction, glm::vec3& normal) {
  PhysicsEntry* nearest = nullptr;
  for (PhysicsEntry* plane : planes) {
    const btTransform& pose = plane->co->getWorldTransform();
    const glm::vec3 up = Glm(pose.getBasis().getColumn(1));
    const glm::vec3 at = Glm(pose.getOrigin());
    const float a = glm::dot(from - at, up);
    const float b = glm::dot(to - at, up);
    if (a * b >= 0.0f) continue;
    const float f = a / (a - b);
    if (f < fraction) {
      fraction = f;
      normal = a > 0.0f ? up : -up;
      nearest = plane;
    }
  }
  return nearest;
}

// Scenery sleeps from the moment it is placed, and Bullet never wakes a static object (only a
// forced activation does, which the game makes on moving bodies alone, before they are added). So
// the collision objects awake in a step are the moving bodies and the static ones added awake:
// triggers riding on a body, and kinematic bodies (Bullet flags them static as well).
struct AwakeObjects {
  const btAlignedObjectArray<btRigidBody*>* moving = nullptr;
  std::vector<btCollisionObject*> awakeStatic;
  bool changed = true;        // an object came into the world or left it: the order is made again
  unsigned long version = 0;  // counts the comings and goings

  void Changed() {
    changed = true;
    ++version;
  }
  // Whether `co` is the only object awake: then nothing else in the broadphase moves.
  bool OnlyAwake(const btCollisionObject* co) const {
    return awakeStatic.empty() && moving->size() == 1 && (*moving)[0] == co;
  }

  // All of them in the world's own order, which is the order Bullet visits them in.
  const std::vector<btCollisionObject*>& InWorldOrder() {
    if (!changed) return ordered_;
    changed = false;
    ordered_.clear();
    for (int i = 0; i < moving->size(); ++i) ordered_.push_back((*moving)[i]);
    ordered_.insert(ordered_.end(), awakeStatic.begin(), awakeStatic.end());
    std::sort(ordered_.begin(), ordered_.end(),
              [](const btCollisionObject* a, const btCollisionObject* b) {
                return a->getWorldArrayIndex() < b->getWorldArrayIndex();
              });
    return ordered_;
  }

 private:
  std::vector<btCollisionObject*> ordered_;
};

// Wheels see the ground and other bodies, never trigger volumes or their own chassis. Ground
// planes they meet by arithmetic, as every ray does (see kPlaneGroup).
class WheelRaycaster : public btVehicleRaycaster {
 public:
  WheelRaycaster(btCollisionWorld& world, const AwakeObjects& awake,
                 const btCollisionObject& chassis, const std::vector<PhysicsEntry*>& planes)
      : world_(world), awake_(awake), chassis_(chassis), planes_(planes) {}
  // Before a step's wheel rays: whether anything but the chassis and the ground planes lies
  // within their reach, one query of the broadphase for all of them, and whether a ground plane
  // does. A flight spends most steps with nothing there, and each ray would ask the broadphase
  // again.
  void LookAround(const btRaycastVehicle& vehicle) {
    const btTransform& chassis = chassis_.getWorldTransform();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    for (int i = 0; i < vehicle.getNumWheels(); ++i) {
      const btWheelInfo& w = vehicle.getWheelInfo(i);
      const btVector3 from = chassis(w.m_chassisConnectionPointCS);
      const btVector3 to = from + chassis.getBasis() * w.m_wheelDirectionCS *
                                      (w.getSuspensionRestLength() + w.m_wheelsRadius);
      lo.setMin(from);
      lo.setMin(to);
      hi.setMax(from);
      hi.setMax(to);
    }
    const btVector3 slack(0.1f, 0.1f, 0.1f);  // far above any rounding of the rays' own ends
    lo -= slack;
    hi += slack;
    const bool clear = InClearRegion(lo, hi);
    nothingNear_ = clear || !AnythingIn(lo, hi);
    if (nothingNear_ && !clear) LookWider(lo, hi);
    planeNear_ = std::any_of(planes_.begin(), planes_.end(),
                             [&](const PhysicsEntry* plane) { return Spans(*plane, lo, hi); });
  }

  // After LookAround: no ray of this step can meet anything.
  bool OutOfReach() const { return nothingNear_ && !planeNear_; }

  void* castRay(const btVector3& from, const btVector3& to,
                btVehicleRaycasterResult& result) override {
    struct NotChassis : btCollisionWorld::ClosestRayResultCallback {
      using ClosestRayResultCallback::ClosestRayResultCallback;
      const btCollisionObject* chassis = nullptr;
      // Every wheel ray starts inside its own chassis: leave it out before the costly narrow
      // phase, not after (that was a quarter of every frame of a flight).
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (proxy->m_clientObject == chassis || !ClosestRayResultCallback::needsCollision(proxy))
          return false;
        BuildMeshTree(proxy->m_clientObject);
        return true;
      }
      btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        if (r.m_collisionObject == chassis) return 1.0f;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
      }
    } callback(from, to);
    callback.chassis = &chassis_;
    callback.m_collisionFilterMask = kWheelMask;
    if (!nothingNear_) world_.rayTest(from, to, callback);
    float fraction = callback.hasHit() ? callback.m_closestHitFraction : 2.0f;
    glm::vec3 up;
    if (PhysicsEntry* plane = NearerPlane(planes_, Glm(from), Glm(to), fraction, up)) {
      result.m_hitPointInWorld.setInterpolate3(from, to, fraction);
      result.m_hitNormalInWorld = Bt(up);
      result.m_distFraction = fraction;
      return plane->co.get();
    }
    if (!callback.hasHit()) return nullptr;
    result.m_hitPointInWorld = callback.m_hitPointWorld;
    result.m_hitNormalInWorld = callback.m_hitNormalWorld.normalized();
    result.m_distFraction = callback.m_closestHitFraction;
    return const_cast<btCollisionObject*>(callback.m_collisionObject);
  }

 private:
  // Whether anything a wheel can stand on has its broadphase box meeting this one: any collider
  // but the chassis, a ground plane, a trigger volume or a collider seen by rays only.
  bool AnythingIn(const btVector3& lo, const btVector3& hi) const {
    struct Finds : btBroadphaseAabbCallback {
      const btCollisionObject* chassis;
      bool found = false;
      bool process(const btBroadphaseProxy* proxy) override {
        found = found || (proxy->m_clientObject != chassis &&
                          (proxy->m_collisionFilterGroup & kWheelMask) != 0 &&
                          (Filter::DefaultFilter & proxy->m_collisionFilterMask) != 0);
        return !found;
      }
    } finds;
    finds.chassis = &chassis_;
    world_.getBroadphase()->aabbTest(lo, hi, finds);
    return finds.found;
  }

  // High above the ground the wheels' box meets nothing for many steps on end. While the chassis
  // is the only thing awake, everything else in the broadphase keeps its box, so a wider box
  // found empty stays empty until an object comes or goes, and no step whose wheels stay inside
  // it needs to ask the broadphase.
  struct ClearRegion {
    btVector3 lo, hi;
    unsigned long version = 0;
    bool valid = false;
  };
  static constexpr float kClearReach = 16.0f;  // metres around the wheels' box
  static constexpr int kRetryWiderAfter = 8;   // steps, after a wider box met something

  bool InClearRegion(const btVector3& lo, const btVector3& hi) const {
    return clear_.valid && clear_.version == awake_.version && awake_.OnlyAwake(&chassis_) &&
           lo.x() >= clear_.lo.x() && lo.y() >= clear_.lo.y() && lo.z() >= clear_.lo.z() &&
           hi.x() <= clear_.hi.x() && hi.y() <= clear_.hi.y() && hi.z() <= clear_.hi.z();
  }

  void LookWider(const btVector3& lo, const btVector3& hi) {
    clear_.valid = false;
    if (!awake_.OnlyAwake(&chassis_)) return;
    if (widerWait_ > 0) {
      --widerWait_;
      return;
    }
    const btVector3 reach(kClearReach, kClearReach, kClearReach);
    if (AnythingIn(lo - reach, hi + reach)) {
      widerWait_ = kRetryWiderAfter;
      return;
    }
    clear_ = {lo - reach, hi + reach, awake_.version, true};
  }

  btCollisionWorld& world_;
  const AwakeObjects& awake_;
  const btCollisionObject& chassis_;
  const std::vector<PhysicsEntry*>& planes_;
  ClearRegion clear_;
  int widerWait_ = 0;
  // Whether the box reaches both sides of the plane, where a ray inside the box could cross it.
  static bool Spans(const PhysicsEntry& plane, const btVector3& lo, const btVector3& hi) {
    const btTransform& pose = plane.co->getWorldTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    const btVector3 centre = (lo + hi) * 0.5f, half = (hi - lo) * 0.5f;
    return std::abs(up.dot(centre - pose.getOrigin())) <= half.dot(up.absolute());
  }

  bool nothingNear_ = false;
  bool planeNear_ = true;
};

// A wheel in the air turns on, slowing, as Bullet's update turns it. Its turn counts once it
// touches down: the axle the ground's grip acts along is worked out from the turned wheel.
void SpinDown(btRaycastVehicle& vehicle) {
  for (int i = 0; i < vehicle.getNumWheels(); ++i) {
    btWheelInfo& w = vehicle.getWheelInfo(i);
    w.m_rotation += w.m_deltaRotation;
    w.m_deltaRotation *= btScalar(0.99);
  }
}

bool AnyWheelInContact(const btRaycastVehicle& vehicle) {
  for (int i = 0; i < vehicle.getNumWheels(); ++i)
    if (vehicle.getWheelInfo(i).m_raycastInfo.m_isInContact) return true;
  return false;
}

// Bullet numbers the simulation islands' members twice a step, walking every collision object
// to number the moving bodies and mark the rest static (island -1, no solver body). Sleeping
// scenery keeps those marks from the moment it is placed: it starts with them, and only ever
// changing kind would change them. So only the awake objects are walked, in the world's order,
// and every number comes out as Bullet's.
class AwakeIslands : public btSimulationIslandManager {
 public:
  explicit AwakeIslands(AwakeObjects& awake) : awake_(awake) {}

  void updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) override {
    int index = 0;
    for (btCollisionObject* co : awake_.InWorldOrder()) {
      if (!co->isStaticOrKinematicObject()) co->setIslandTag(index++);
      co->setCompanionId(-1);
      co->setHitFraction(1.0f);
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
  }

  // Straight after updateActivationState, with the same objects in the world.
  void storeIslandActivationState(btCollisionWorld*) override {
    int index = 0;
    for (btCollisionObject* co : awake_.InWorldOrder()) {
      if (!co->isStaticOrKinematicObject()) {
        co->setIslandTag(getUnionFind().find(index));
        getUnionFind().getElement(index).m_sz = co->getWorldArrayIndex();
        co->setCompanionId(-1);
        ++index;
      } else {
        co->setIslandTag(-1);
        co->setCompanionId(-2);
      }
    }
  }

 private:
  AwakeObjects& awake_;
};

// Bullet's world with its per-step passes cut to what they do for the game's bodies. None
// changes a number of a step.
class GameWorld : public btDiscreteDynamicsWorld {
 public:
  GameWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
            btCollisionConfiguration* config)
      : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
    awake_.moving = &m_nonStaticRigidBodies;
    // The world frees its island manager through the base's virtual destructor.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(AwakeIslands), 16)) AwakeIslands(awake_);
  }

  // Bullet adds rigid bodies through this as well.
  void addCollisionObject(btCollisionObject* co, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(co, group, mask);
    if (co->isStaticObject() && co->isActive()) awake_.awakeStatic.push_back(co);
    awake_.Changed();
  }
  void removeCollisionObject(btCollisionObject* co) override {
    std::erase(awake_.awakeStatic, co);
    btDiscreteDynamicsWorld::removeCollisionObject(co);
    awake_.Changed();
  }
  const AwakeObjects& Awake() const { return awake_; }

  void removeRigidBody(btRigidBody* body) override {
    std::erase(awake_.awakeStatic, body);
    btDiscreteDynamicsWorld::removeRigidBody(body);
    awake_.Changed();
  }

 protected:
  // Bullet walks every collision object for the awake ones, whose bounds it refreshes.
  void updateAabbs() override {
    if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
    for (btCollisionObject* co : awake_.InWorldOrder())
      if (co->isActive()) updateSingleAabb(co);
  }

  // Bullet works out every body's motion over the step to sweep fast bodies ahead of it; with no
  // body sweeping (the game switches none on) it would throw all of that away.
  void createPredictiveContacts(btScalar timeStep) override {
    if (AnySweeps()) return btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
    releasePredictiveContacts();
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      m_nonStaticRigidBodies[i]->setHitFraction(1.0f);
  }

  // Bullet looks for kinematic bodies among all collision objects, sleeping scenery included;
  // they are among the awake ones (flagged static, so not among the moving bodies).
  void saveKinematicState(btScalar timeStep) override {
    for (btCollisionObject* co : awake_.InWorldOrder()) {
      btRigidBody* body = btRigidBody::upcast(co);
      if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
        body->saveKinematicState(timeStep);
    }
  }

 private:
  bool AnySweeps() const {
    if (!getDispatchInfo().m_useContinuous) return false;
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
      if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != 0.0f) return true;
    return false;
  }

  AwakeObjects awake_;
};

struct Pair {
  PhysicsEntry* first;
  PhysicsEntry* second;
  bool operator==(const Pair&) const = default;
  bool operator<(const Pair& o) const {
    if (first->serial != o.first->serial) return first->serial < o.first->serial;
    return second->serial < o.second->serial;
  }
};

// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms, and
// writing them out costs about 3 ms of every start. A level has a handful of touching pairs at
// once (two, flown by the autopilot); past a pool Bullet allocates from the heap, so nothing is
// ever refused.
btDefaultCollisionConstructionInfo PoolSizes() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

Pair Ordered(PhysicsEntry* a, PhysicsEntry* b) {
  return a->serial < b->serial ? Pair{a, b} : Pair{b, a};
}

}  // namespace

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
using A = PhysicsWorldAccess;

namespace {

// Bullet times every stage of its step for its own profiler (two clock reads a stage, some twenty
// stages a step) unless told otherwise; nothing here reads those timings.
void NoProfileZone(const char*) {}
void NoProfileZoneEnd() {}

}  // namespace

struct PhysicsWorld::Impl {
  explicit Impl(Engine& e) : engine(e) {
    btSetCustomEnterProfileZoneFunc(NoProfileZone);
    btSetCustomLeaveProfileZoneFunc(NoProfileZoneEnd);
    world.setGravity(btVector3(0, -9.81f, 0));
    dispatcher.setNearCallback(NearCallback);
    // Scenery never moves: only awake objects get their bounds refreshed each step, and static
    // colliders sleep from the moment they are placed, so their number costs little per step.
    world.setForceUpdateAllAabbs(false);
    // A moving body's box in the broadphase reaches half its size ahead of it along its motion,
    // so the box is refitted, and the body's new neighbours looked for, every few steps of a
    // flight rather than every one. Pairs only come sooner: what touches is the narrow phase's.
    broadphase.m_prediction = 1.0f;
  }
  ~Impl() {
    for (auto& e : entries) Unlink(*e);
  }

  // ---- building ----

  static bool Buildable(const Collider& c) {
    std::string error = c.ShapeError();
    if (!error.empty()) LogError("data error: " + c.Object().Path() + ": Collider: " + error);
    return error.empty();
  }

  std::unique_ptr<btCollisionShape> MakeShape(const Collider& c, const glm::vec3& scale,
                                              PhysicsEntry& entry) {
    switch (c.shape) {
      case ColliderShape::Box:
        return std::make_unique<btBoxShape>(Bt(glm::abs(c.size) * scale * 0.5f));
      case ColliderShape::Sphere:
        return std::make_unique<btSphereShape>(c.radius * std::max({scale.x, scale.y, scale.z}));
      case ColliderShape::Capsule: {
        float r = c.radius * std::max(scale.x, scale.z);
        float h = std::max(0.0f, c.height * scale.y - 2.0f * r);
        return std::make_unique<btCapsuleShape>(r, h);
      }
      case ColliderShape::Plane:
        return std::make_unique<btStaticPlaneShape>(btVector3(0, 1, 0), 0.0f);
      case ColliderShape::Mesh: {
        entry.mesh = MakeTriangleMesh(c, scale);
        // Its tree is built when something first comes near (BuildMeshTree).
        auto shape = std::make_unique<btBvhTriangleMeshShape>(entry.mesh.get(), true, false);
        entry.unbuiltTree = shape.get();
        return shape;
      }
    }
    return nullptr;
  }

  PhysicsEntry& NewEntry(PhysicsEntry::Kind kind, GameObject& object) {
    entries.push_back(std::make_unique<PhysicsEntry>());
    PhysicsEntry& e = *entries.back();
    e.index = entries.size() - 1;
    e.kind = kind;
    e.serial = ++serials;
    e.object = &object;
    return e;
  }

  // A static or trigger collider with its own collision object.
  void PlaceCollider(Collider& c, RigidBody* carrier) {
    GameObject& o = c.Object();
    PhysicsEntry& e =
        NewEntry(c.isTrigger ? PhysicsEntry::Kind::Trigger : PhysicsEntry::Kind::Static, o);
    e.collider = &c;
    e.carrier = c.OwnVolume() ? carrier : nullptr;
    glm::vec3 scale = WorldScale(o);
    std::unique_ptr<btCollisionShape> shape = MakeShape(c, scale, e);
    btTransform pose = WorldPose(o);
    if (c.center != glm::vec3(0.0f)) {
      auto compound = std::make_unique<btCompoundShape>();
      compound->addChildShape(btTransform(btQuaternion::getIdentity(), Bt(c.center * scale)),
                              shape.get());
      e.shapes.push_back(std::move(shape));
      shape = std::move(compound);
    }
    e.co = std::make_unique<btCollisionObject>();
    e.co->setCollisionShape(shape.get());
    e.shapes.push_back(std::move(shape));
    e.co->setWorldTransform(pose);
    e.co->setFriction(c.friction);
    if (!e.carrier) e.co->setActivationState(ISLAND_SLEEPING);
    e.co->setUserPointer(&e);
    if (c.isTrigger) {
      e.co->setCollisionFlags(e.co->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(e.co.get(), Filter::SensorTrigger, kTriggerMask);
    } else if (c.shape == ColliderShape::Plane) {
      world.addCollisionObject(e.co.get(), kPlaneGroup, kStaticMask);
      planes.push_back(&e);
    } else if (c.raysOnly) {
      e.co->setCollisionFlags(e.co->getCollisionFlags() |
                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(e.co.get(), kRaysOnlyGroup, kRayGroup);
    } else {
      world.addCollisionObject(e.co.get(), Filter::StaticFilter, kStaticMask);
    }
    A::Entry(c) = &e;
    if (e.carrier) followers.push_back(&e);
  }

  // The body's colliders and wheels: its own object and below, down to the next RigidBody.
  void Gather(GameObject& o, RigidBody& b, PhysicsEntry& e) {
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

  void BuildBodyShape(PhysicsEntry& e) {
    RigidBody& b = *e.body;
    GameObject& root = b.Object();
    const glm::vec3 rootPos = root.GetTransform().Position();
    const glm::quat rootRotInv = glm::inverse(root.GetTransform().Rotation());
    e.shapes.clear();
    auto compound = std::make_unique<btCompoundShape>();
    for (Collider* c : e.parts) {
      GameObject& o = c->Object();
      glm::vec3 scale = WorldScale(o);
      glm::quat rot = rootRotInv * o.GetTransform().Rotation();
      glm::vec3 pos =
          rootRotInv * (o.GetTransform().Position() - rootPos) + rot * (c->center * scale);
      std::unique_ptr<btCollisionShape> shape = MakeShape(*c, scale, e);
      compound->addChildShape(Pose(pos, rot), shape.get());
      e.shapes.push_back(std::move(shape));
    }
    e.shapes.push_back(std::move(compound));
  }

  void ApplyMassAndFlags(PhysicsEntry& e) {
    auto& rb = static_cast<btRigidBody&>(*e.co);
    RigidBody& b = *e.body;
    btCollisionShape* shape = e.shapes.back().get();
    if (b.IsKinematic()) {
      rb.setMassProps(0, btVector3(0, 0, 0));
      rb.setCollisionFlags(rb.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    } else {
      btVector3 inertia(0, 0, 0);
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
    rb.forceActivationState(DISABLE_DEACTIVATION);
  }

  void AddBodyToWorld(PhysicsEntry& e) {
    auto& rb = static_cast<btRigidBody&>(*e.co);
    if (e.body->IsKinematic())
      world.addRigidBody(&rb, Filter::KinematicFilter, kKinematicMask);
    else
      world.addRigidBody(&rb, Filter::DefaultFilter, kAll);
    if (!e.body->UsesGravity()) rb.setGravity(btVector3(0, 0, 0));
  }

  void BuildVehicle(PhysicsEntry& e) {
    if (e.wheels.empty()) return;
    auto& rb = static_cast<btRigidBody&>(*e.co);
    e.raycaster = std::make_unique<WheelRaycaster>(world, world.Awake(), rb, planes);
    btRaycastVehicle::btVehicleTuning tuning;
    e.vehicle = std::make_unique<btRaycastVehicle>(tuning, &rb, e.raycaster.get());
    e.vehicle->setCoordinateSystem(0, 1, 2);
    GameObject& root = e.body->Object();
    const glm::quat rootRotInv = glm::inverse(root.GetTransform().Rotation());
    for (WheelCollider* w : e.wheels) {
      glm::vec3 centre =
          rootRotInv * (w->Object().GetTransform().Position() - root.GetTransform().Position());
      glm::vec3 top = centre + glm::vec3(0, w->suspensionDistance, 0);
      btWheelInfo& info = e.vehicle->addWheel(Bt(top), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                              w->suspensionDistance, w->radius, tuning, false);
      info.m_suspensionStiffness = w->suspensionStiffness;
      info.m_wheelsDampingCompression = w->dampingCompression;
      info.m_wheelsDampingRelaxation = w->dampingRelaxation;
      info.m_frictionSlip = w->frictionSlip;
      info.m_rollInfluence = 0.1f;
      info.m_maxSuspensionTravelCm = w->suspensionDistance * 100.0f;
      info.m_maxSuspensionForce = std::max(6000.0f, e.body->Mass() * 200.0f);
    }
  }

  void CreateBody(RigidBody& b) {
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
    rb.setInterpolationWorldTransform(rb.getWorldTransform());
    ApplyMassAndFlags(e);
    AddBodyToWorld(e);
    rb.setLinearVelocity(Bt(A::StoredVelocity(b)));
    rb.setAngularVelocity(Bt(A::StoredAngularVelocity(b)));
    BuildVehicle(e);
    MarkSynced(e);
    bodies.push_back(&e);
  }

  void RemoveVehicle(PhysicsEntry& e) {
    if (!e.vehicle) return;
    e.vehicle.reset();
    e.raycaster.reset();
  }

  // A body whose colliders or wheels changed: same entry, so its contacts carry on.
  void RebuildBody(PhysicsEntry& e) {
    auto& rb = static_cast<btRigidBody&>(*e.co);
    RemoveVehicle(e);
    world.removeRigidBody(&rb);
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

  void MarkSynced(PhysicsEntry& e) {
    e.syncedPosition = e.object->GetTransform().Position();
    e.syncedRotation = e.object->GetTransform().Rotation();
  }

  // ---- removing ----

  void Unlink(PhysicsEntry& e) {
    RemoveVehicle(e);
    if (e.kind == PhysicsEntry::Kind::Body)
      world.removeRigidBody(static_cast<btRigidBody*>(e.co.get()));
    else
      world.removeCollisionObject(e.co.get());
  }

  void RemoveEntry(PhysicsEntry& e) {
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
    std::swap(entries[index], entries.back());
    entries[index]->index = index;
    entries.pop_back();
  }

  void LeaveContacts(PhysicsEntry& e) {
    auto involves = [&](const Pair& p) { return p.first == &e || p.second == &e; };
    for (const Pair& p : triggerPairs)
      if (involves(p))
        engine.Contacts().Push(ContactKind::TriggerExit, *p.first->object, *p.second->object);
    std::erase_if(triggerPairs, involves);
    std::erase_if(collisionPairs, involves);
  }

  // ---- stepping ----

  void Sync() {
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

  void MarkRebuild(PhysicsEntry& e) {
    if (std::find(rebuilds.begin(), rebuilds.end(), &e) == rebuilds.end()) rebuilds.push_back(&e);
  }

  void BeforeStep(float dt) {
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
        auto& wheels = static_cast<WheelRaycaster&>(*e->raycaster);
        wheels.LookAround(*e->vehicle);
        // Wheels in the air with nothing in reach: Bullet's update would cast rays that meet
        // nothing and push with no force, which leaves the body as it is; only the wheels' spin
        // carries on.
        if (AnyWheelInContact(*e->vehicle) || !wheels.OutOfReach())
          e->vehicle->updateVehicle(dt);
        else
          SpinDown(*e->vehicle);
      }
    }
    for (PhysicsEntry* e : followers) e->co->setWorldTransform(WorldPose(*e->object));
    // A plane's bounds hold every other collider, and every ray meets every collider that
    // shares the broadphase's tree of scenery with it. Refreshed each step, a plane stays in the
    // tree of the few moving bodies, and the scenery's tree keeps culling rays.
    for (PhysicsEntry* e : planes) world.updateSingleAabb(e->co.get());
  }

  void DriveWheels(PhysicsEntry& e, float dt) {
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
        resistance =
            std::clamp(w.wheelDampingRate * spin, -w.rollingResistance, w.rollingResistance);
      }
      e.vehicle->applyEngineForce(w.radius > 0 ? (w.motorTorque - resistance) / w.radius : 0.0f, i);
      // Bullet takes the brake as the most impulse one step may spend stopping the wheel.
      e.vehicle->setBrake(w.radius > 0 ? w.brakeTorque / w.radius * dt : 0.0f, i);
      e.vehicle->setSteeringValue(glm::radians(w.steerAngle), i);
    }
  }

  void AfterStep() {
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

  void CollectContacts() {
    std::vector<Pair> triggers, collisions;
    const int count = dispatcher.getNumManifolds();
    for (int i = 0; i < count; ++i) {
      btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
      PhysicsEntry* a = EntryOf(m->getBody0());
      PhysicsEntry* b = EntryOf(m->getBody1());
      const bool trigger =
          a->kind == PhysicsEntry::Kind::Trigger || b->kind == PhysicsEntry::Kind::Trigger;
      if (trigger && a->kind == b->kind) continue;
      const bool ownTrigger =
          (a->carrier && a->carrier == b->body) || (b->carrier && b->carrier == a->body);
      if (trigger && ownTrigger) continue;
      // Resting contacts hover around zero distance; a small allowance keeps them one contact.
      const float touching = trigger ? 0.0f : 0.01f;
      bool touches = false;
      for (int p = 0; p < m->getNumContacts() && !touches; ++p)
        touches = m->getContactPoint(p).getDistance() <= touching;
      if (touches) (trigger ? triggers : collisions).push_back(Ordered(a, b));
    }
    Report(triggers, triggerPairs, true);
    Report(collisions, collisionPairs, false);
  }

  void Report(std::vector<Pair>& now, std::vector<Pair>& before, bool trigger) {
    std::sort(now.begin(), now.end());
    now.erase(std::unique(now.begin(), now.end()), now.end());
    ContactQueue& q = engine.Contacts();
    auto push = [&](ContactKind k, const Pair& p) {
      q.Push(k, *p.first->object, *p.second->object);
    };
    size_t i = 0, j = 0;
    while (i < now.size() || j < before.size()) {
      if (j == before.size() || (i < now.size() && now[i] < before[j])) {
        push(trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter, now[i++]);
      } else if (i == now.size() || before[j] < now[i]) {
        if (trigger) push(ContactKind::TriggerExit, before[j]);
        ++j;
      } else {
        if (trigger) push(ContactKind::TriggerStay, now[i]);
        ++i, ++j;
      }
    }
    before.swap(now);
  }

  Engine& engine;
  btDefaultCollisionConfiguration config{PoolSizes()};
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  GameWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<PhysicsEntry>> entries;
  std::vector<PhysicsEntry*> bodies;     // Body entries
  std::vector<PhysicsEntry*> followers;  // triggers riding on bodies
  std::vector<PhysicsEntry*> planes;     // ground planes, which rays meet by arithmetic
  std::vector<PhysicsEntry*> rebuilds;
  std::vector<RigidBody*> pendingBodies;
  std::vector<Collider*> pendingColliders;
  unsigned long serials = 0;
  std::vector<Pair> triggerPairs;    // sorted, touching after the last step
  std::vector<Pair> collisionPairs;  // sorted
};

PhysicsWorld::PhysicsWorld(Engine& engine) : impl_(std::make_unique<Impl>(engine)) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::Step(double dt) {
  impl_->Sync();
  // A world with nothing in it (a menu) has nothing to move and nothing to touch.
  if (impl_->world.getNumCollisionObjects() == 0 && impl_->triggerPairs.empty() &&
      impl_->collisionPairs.empty())
    return;
  impl_->BeforeStep(static_cast<float>(dt));
  // One internal step of exactly dt: the engine already runs a fixed step.
  impl_->world.stepSimulation(static_cast<btScalar>(dt), 0);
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
  callback.m_collisionFilterMask = kRayMask & ~kPlaneGroup;
  impl_->world.rayTest(from, to, callback);
  float fraction = callback.hasHit() ? callback.m_closestHitFraction : 2.0f;
  PhysicsEntry* first = callback.hasHit() ? EntryOf(callback.m_collisionObject) : nullptr;
  glm::vec3 point = Glm(callback.m_hitPointWorld);
  const glm::vec3 end = Glm(to);
  glm::vec3 normal;
  if (PhysicsEntry* plane = NearerPlane(impl_->planes, origin, end, fraction, normal)) {
    first = plane;
    point = origin + (end - origin) * fraction;
  }
  if (!first) return false;
  hit.object = first->object;
  hit.distance = fraction * length;
  hit.point = point;
  return true;
}

glm::vec3 PhysicsWorld::Gravity() const {
  return Glm(impl_->world.getGravity());
}
void PhysicsWorld::SetGravity(const glm::vec3& g) {
  impl_->world.setGravity(Bt(g));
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
  return static_cast<size_t>(impl_->world.getNumCollisionObjects());
}

}  // namespace tw
