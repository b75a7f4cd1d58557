#pragma once
// Bullet's step as the game runs it: the world's per-step passes cut to what they do for the
// game's bodies, and ray tests that skip what they cannot meet. What is changed and why is listed
// at the top of bullet_tuning.cpp. A world can also be made with none of it, as Bullet's own:
// the physics tests step shipped scenes in both and compare every pose.
// Only the physics sources include this.

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace tw {

class Collider;
class GameObject;
struct PhysicsEntry;

// Worlds made from now on run Bullet's own step (true) or the tuned one (false, the default).
void UseStockBullet(bool stock);

class BulletTuning {
 public:
  BulletTuning();
  bool Tuned() const { return tuned_; }

  btDefaultCollisionConstructionInfo Pools() const;
  std::unique_ptr<btDiscreteDynamicsWorld> MakeWorld(btCollisionDispatcher& dispatcher,
                                                     btDbvtBroadphase& broadphase,
                                                     btConstraintSolver& solver,
                                                     btCollisionConfiguration& config) const;
  // Scenery (a collider no body carries) as it goes into the world.
  void PlaceScenery(btCollisionObject& co) const;
  // A mesh collider's shape over `mesh`, which the entry keeps.
  std::unique_ptr<btBvhTriangleMeshShape> MeshShape(const Collider& c, const glm::vec3& scale,
                                                    PhysicsEntry& entry) const;
  // The filter mask a ray of the game casts with.
  int RayMask(int mask) const;
  // After the world's ray test with RayMask: the ground planes, which the tuned world's rays
  // test on their own (`ignore`'s are left out).
  void RayTestPlanes(const std::vector<PhysicsEntry*>& planes, const btVector3& from,
                     const btVector3& to, btCollisionWorld::RayResultCallback& callback,
                     const GameObject* ignore) const;
  // Before each step, once the bodies are placed.
  void BeforeStep(btDiscreteDynamicsWorld& world, const std::vector<PhysicsEntry*>& planes) const;

  // Wheels see the ground and other bodies, never trigger volumes or their own chassis.
  std::unique_ptr<btVehicleRaycaster> MakeWheelRaycaster(
      btDiscreteDynamicsWorld& world, const btCollisionObject& chassis,
      const std::vector<PhysicsEntry*>& planes) const;
  void UpdateVehicle(btRaycastVehicle& vehicle, btVehicleRaycaster& raycaster, float dt) const;

 private:
  bool tuned_;
};

// Builds a mesh collider's tree if it has none yet (`clientObject` is a collision object).
void BuildMeshTree(const void* clientObject);

}  // namespace tw
