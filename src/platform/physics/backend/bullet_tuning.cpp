// Bullet's step, tuned for the game's worlds. Bullet's discrete world walks every collision object
// several times a step and tests every pair its broadphase keeps; a level is some thousands of
// sleeping scenery colliders, a handful of moving bodies and a ground plane, so most of that work
// met nothing. What the tuned world changes, each with why, and none of it changing a number of a
// step (the physics tests step shipped scenes here and in Bullet's own world and compare every
// pose bit for bit):
//   - Scenery is placed asleep, and the world walks only the awake objects (the moving bodies,
//     the kinematic ones and the triggers riding on bodies) where Bullet walks them all: to
//     refresh bounds (TunedWorld::updateAabbs), to save kinematic states, and to number the
//     simulation islands (AwakeIslands). Bullet never wakes a static object on its own.
//   - No predictive contacts are worked out while no body sweeps ahead (the game sets none).
//   - A mesh collider's tree is built the first time a ray or a pair reaches it, and its bounds
//     are given as Bullet would find them: placing the hills' colliders cost more than a step.
//   - Pairs of a ground plane and a body a clear metre above it are passed over before the
//     narrow phase (NearCallback): a plane's bounds meet every body's.
//   - The broadphase's boxes of moving bodies reach ahead along their motion, so they are
//     refitted every few steps rather than every one; pairs only come sooner.
//   - Rays test ground planes on their own rather than through the broadphase, where a plane's
//     bounds meet every ray; the wheels skip their rays (and Bullet's vehicle update) while
//     nothing lies within their reach.
//   - Smaller starting pools (past one Bullet takes memory from the heap), and no timing of each
//     stage for Bullet's profiler.
//
// Sections: mesh trees; pairs with ground planes; rays and ground planes; the awake objects; the
// wheels' rays; islands; the tuned world; pools and profiling; the tuning's switches.

#include "platform/physics/backend/bullet_tuning.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <LinearMath/btQuickprof.h>
#include <algorithm>
#include <cmath>
#include <new>

#include "platform/physics/backend/bullet_glm.h"
#include "platform/physics/backend/collision_groups.h"
#include "platform/physics/backend/physics_entry.h"
#include "platform/physics/collider.h"

namespace tw {

namespace {

constexpr int kWheelMask = kRayMask & ~kPlaneGroup;
constexpr btScalar kPlaneSlack = 0.001f;  // metres: far above the rounding of a ray's ends
bool stockBullet = false;

}  // namespace

// ---- mesh trees ----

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

namespace {

// The collider's triangles, scaled, with their bounds. Without bounds given, Bullet finds them by
// walking every triangle six times, which was most of the cost of placing the hills' colliders
// mid-flight. The bounds are the ones it would find: the least and greatest corner coordinates,
// the first of equal ones kept.
std::unique_ptr<btTriangleMesh> MakeTriangleMesh(const Collider& c, const glm::vec3& scale,
                                                 bool withBounds) {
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
  if (withBounds && corners > 0) mesh->setPremadeAabb(Bt(lo), Bt(hi));
  return mesh;
}

// ---- pairs with ground planes ----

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

// ---- rays and ground planes ----

// Bullet's own ray test of each ground plane the segment reaches across, into `callback`. The
// planes are left out of the broadphase's ray queries, where their bounds meet every ray; the test
// itself is Bullet's (its triangles laid on the plane under the ray), so a hit comes out as a ray
// through the broadphase finds it, to the last bit.
void RayTestPlanes(const std::vector<PhysicsEntry*>& planes, const btVector3& from,
                   const btVector3& to, btCollisionWorld::RayResultCallback& callback,
                   const GameObject* ignore) {
  const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
  for (PhysicsEntry* plane : planes) {
    if (plane->object == ignore) continue;
    const btTransform& pose = plane->co->getWorldTransform();
    const btVector3 up = pose.getBasis().getColumn(1);
    const btScalar a = up.dot(from - pose.getOrigin()), b = up.dot(to - pose.getOrigin());
    // Well clear on one side: Bullet's test would find nothing either.
    if (a * b > 0.0f && std::min(std::abs(a), std::abs(b)) > kPlaneSlack) continue;
    btCollisionWorld::rayTestSingle(start, end, plane->co.get(), plane->co->getCollisionShape(),
                                    pose, callback);
  }
}

// ---- the awake objects ----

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

// ---- the wheels' rays ----

// Wheels see the ground and other bodies, never trigger volumes or their own chassis. Ground
// planes they test on their own, as every ray of the tuned world does (RayTestPlanes).
class WheelRaycaster : public btVehicleRaycaster {
 public:
  // `awake` is the tuned world's; without it the wheels cast every ray through Bullet, ground
  // planes included.
  WheelRaycaster(btCollisionWorld& world, const AwakeObjects* awake,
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
    callback.m_collisionFilterMask = awake_ ? kWheelMask : kWheelMask | kPlaneGroup;
    if (!nothingNear_) world_.rayTest(from, to, callback);
    if (awake_ && planeNear_) RayTestPlanes(planes_, from, to, callback, nullptr);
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
    return clear_.valid && clear_.version == awake_->version && awake_->OnlyAwake(&chassis_) &&
           lo.x() >= clear_.lo.x() && lo.y() >= clear_.lo.y() && lo.z() >= clear_.lo.z() &&
           hi.x() <= clear_.hi.x() && hi.y() <= clear_.hi.y() && hi.z() <= clear_.hi.z();
  }

  void LookWider(const btVector3& lo, const btVector3& hi) {
    clear_.valid = false;
    if (!awake_->OnlyAwake(&chassis_)) return;
    if (widerWait_ > 0) {
      --widerWait_;
      return;
    }
    const btVector3 reach(kClearReach, kClearReach, kClearReach);
    if (AnythingIn(lo - reach, hi + reach)) {
      widerWait_ = kRetryWiderAfter;
      return;
    }
    clear_ = {lo - reach, hi + reach, awake_->version, true};
  }

  btCollisionWorld& world_;
  const AwakeObjects* awake_;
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

// ---- islands ----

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

// ---- the tuned world ----

// Bullet's world with its per-step passes cut to what they do for the game's bodies. None
// changes a number of a step.
class TunedWorld : public btDiscreteDynamicsWorld {
 public:
  TunedWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
             btConstraintSolver* solver, btCollisionConfiguration* config)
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

// ---- pools and profiling ----

// Bullet's default pools hold 4,096 contact manifolds and as many collision algorithms, and
// writing them out costs about 3 ms of every start. A level has a handful of touching pairs at
// once (two, flown by the autopilot); past a pool Bullet allocates from the heap, so nothing is
// ever refused.
btDefaultCollisionConstructionInfo SmallPools() {
  btDefaultCollisionConstructionInfo info;
  info.m_defaultMaxPersistentManifoldPoolSize = 256;
  info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
  return info;
}

// Bullet times every stage of its step for its own profiler (two clock reads a stage, some twenty
// stages a step) unless told otherwise; nothing here reads those timings.
void NoProfileZone(const char*) {}
void NoProfileZoneEnd() {}

}  // namespace

// ---- the tuning's switches ----

void UseStockBullet(bool stock) {
  stockBullet = stock;
}

BulletTuning::BulletTuning() : tuned_(!stockBullet) {}

btDefaultCollisionConstructionInfo BulletTuning::Pools() const {
  return tuned_ ? SmallPools() : btDefaultCollisionConstructionInfo();
}

std::unique_ptr<btDiscreteDynamicsWorld> BulletTuning::MakeWorld(
    btCollisionDispatcher& dispatcher, btDbvtBroadphase& broadphase, btConstraintSolver& solver,
    btCollisionConfiguration& config) const {
  if (!tuned_)
    return std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver, &config);
  btSetCustomEnterProfileZoneFunc(NoProfileZone);
  btSetCustomLeaveProfileZoneFunc(NoProfileZoneEnd);
  dispatcher.setNearCallback(NearCallback);
  // A moving body's box in the broadphase reaches half its size ahead of it along its motion,
  // so the box is refitted, and the body's new neighbours looked for, every few steps of a
  // flight rather than every one. Pairs only come sooner: what touches is the narrow phase's.
  broadphase.m_prediction = 1.0f;
  auto world = std::make_unique<TunedWorld>(&dispatcher, &broadphase, &solver, &config);
  // Scenery never moves: only awake objects get their bounds refreshed each step, and static
  // colliders sleep from the moment they are placed, so their number costs little per step.
  world->setForceUpdateAllAabbs(false);
  return world;
}

void BulletTuning::PlaceScenery(btCollisionObject& co) const {
  if (tuned_) co.setActivationState(ISLAND_SLEEPING);
}

std::unique_ptr<btBvhTriangleMeshShape> BulletTuning::MeshShape(const Collider& c,
                                                                const glm::vec3& scale,
                                                                PhysicsEntry& entry) const {
  entry.mesh = MakeTriangleMesh(c, scale, tuned_);
  auto shape = std::make_unique<btBvhTriangleMeshShape>(entry.mesh.get(), true, !tuned_);
  // Its tree is built when something first comes near (BuildMeshTree).
  if (tuned_) entry.unbuiltTree = shape.get();
  return shape;
}

int BulletTuning::RayMask(int mask) const {
  return tuned_ ? mask & ~kPlaneGroup : mask | kPlaneGroup;
}

void BulletTuning::RayTestPlanes(const std::vector<PhysicsEntry*>& planes, const btVector3& from,
                                 const btVector3& to, btCollisionWorld::RayResultCallback& callback,
                                 const GameObject* ignore) const {
  if (tuned_) tw::RayTestPlanes(planes, from, to, callback, ignore);
}

void BulletTuning::BeforeStep(btDiscreteDynamicsWorld& world,
                              const std::vector<PhysicsEntry*>& planes) const {
  if (!tuned_) return;
  // A plane's bounds hold every other collider, and every ray meets every collider that
  // shares the broadphase's tree of scenery with it. Refreshed each step, a plane stays in the
  // tree of the few moving bodies, and the scenery's tree keeps culling rays.
  for (PhysicsEntry* e : planes) world.updateSingleAabb(e->co.get());
}

std::unique_ptr<btVehicleRaycaster> BulletTuning::MakeWheelRaycaster(
    btDiscreteDynamicsWorld& world, const btCollisionObject& chassis,
    const std::vector<PhysicsEntry*>& planes) const {
  const AwakeObjects* awake = tuned_ ? &static_cast<TunedWorld&>(world).Awake() : nullptr;
  return std::make_unique<WheelRaycaster>(world, awake, chassis, planes);
}

void BulletTuning::UpdateVehicle(btRaycastVehicle& vehicle, btVehicleRaycaster& raycaster,
                                 float dt) const {
  if (!tuned_) return vehicle.updateVehicle(dt);
  auto& wheels = static_cast<WheelRaycaster&>(raycaster);
  wheels.LookAround(vehicle);
  // Wheels in the air with nothing in reach: Bullet's update would cast rays that meet
  // nothing and push with no force, which leaves the body as it is; only the wheels' spin
  // carries on.
  if (AnyWheelInContact(vehicle) || !wheels.OutOfReach())
    vehicle.updateVehicle(dt);
  else
    SpinDown(vehicle);
}

}  // namespace tw
