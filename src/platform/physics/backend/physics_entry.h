#pragma once
// Inside the physics world: what one Bullet collision object stands for. Only the physics
// sources include this.

#include <btBulletDynamicsCommon.h>

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <vector>

namespace tw {

class Collider;
class GameObject;
class RigidBody;
class WheelCollider;

// One collision object in the Bullet world and what it stands for.
struct PhysicsEntry {
  enum class Kind { Static, Trigger, Body };
  Kind kind = Kind::Static;
  unsigned long serial = 0;
  size_t index = 0;  // in the world's list of entries      // creation order, so contacts are
                     // reported in a stable order
  GameObject* object = nullptr;  // named in contact reports
  Collider* collider = nullptr;  // Static, Trigger
  RigidBody* body = nullptr;     // Body
  RigidBody* carrier = nullptr;  // a Trigger that rides on this body
  std::unique_ptr<btCollisionObject> co;
  std::vector<std::unique_ptr<btCollisionShape>> shapes;  // the last one is the root shape
  std::unique_ptr<btTriangleMesh> mesh;
  // A mesh collider's shape until its bounding volume hierarchy is built: the first time a ray
  // or a body may touch it (see BuildMeshTree in bullet_tuning.cpp). Null once built.
  btBvhTriangleMeshShape* unbuiltTree = nullptr;
  std::vector<Collider*> parts;        // Body: the colliders making up its shape
  std::vector<WheelCollider*> wheels;  // Body: its wheels, in vehicle order
  std::unique_ptr<btVehicleRaycaster> raycaster;
  std::unique_ptr<btRaycastVehicle> vehicle;
  glm::vec3 syncedPosition{0.0f};  // the object's pose when the world last wrote or read it
  glm::quat syncedRotation{1, 0, 0, 0};
};

inline PhysicsEntry* EntryOf(const btCollisionObject* co) {
  return static_cast<PhysicsEntry*>(co->getUserPointer());
}

inline btRigidBody* BulletBody(PhysicsEntry* e) {
  return e ? static_cast<btRigidBody*>(e->co.get()) : nullptr;
}

}  // namespace tw
