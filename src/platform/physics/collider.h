#pragma once
// Collision shapes on scene objects. A collider under a RigidBody is part of that body; any other
// collider is static scenery. A trigger collider reports enter, stay and exit instead of pushing.

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace tw {

struct PhysicsEntry;
class RigidBody;

enum class ColliderShape { Box, Sphere, Capsule, Mesh, Plane };

template <>
struct FieldTraits<ColliderShape> {
  static std::string Name() { return "\"box\", \"sphere\", \"capsule\", \"mesh\" or \"plane\""; }
  static std::string Read(const nlohmann::json& v, ColliderShape& out, LoadContext& ctx);
  static nlohmann::json Show(ColliderShape shape);
};

class Collider : public Behaviour {
 public:
  static void Declare(TypeBuilder<Collider>& t);

  ColliderShape shape = ColliderShape::Box;
  bool isTrigger = false;
  glm::vec3 center{0.0f};  // in the object's own axes
  glm::vec3 size{1.0f};    // box
  float radius = 0.5f;     // sphere, capsule
  float height = 2.0f;     // capsule, end to end, along the object's y axis
  // Plane: endless flat ground through the object's position, facing its up axis. Static only.
  // Mesh: triangles as index triples into the vertices, in the object's own axes. Static only.
  std::vector<glm::vec3> vertices;
  std::vector<int> triangles;
  float friction = 0.5f;
  // Seen by ray casts only: bodies pass through it and no contact is reported. For markers that
  // behaviours look for with rays, such as a junction's stop lines, which must not stop a car.
  bool raysOnly = false;

  // Whether the physics world gives it a collision object of its own rather than folding it into
  // the shape of the body that carries it.
  bool OwnVolume() const { return isTrigger || raysOnly; }

  // Empty when the shape can be built; otherwise what is wrong with it.
  std::string ShapeError() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorldAccess;
  PhysicsEntry* entry_ = nullptr;    // its own volume or scenery
  RigidBody* attachedTo_ = nullptr;  // or part of this body's shape
  bool pending_ = false;
};

// A wheel of the nearest RigidBody above it: a suspended ray that rolls on the ground. The
// object's position is the wheel's centre with the suspension fully extended.
class WheelCollider : public Behaviour {
 public:
  static void Declare(TypeBuilder<WheelCollider>& t);

  float radius = 0.4f;
  float suspensionDistance = 0.3f;
  float suspensionStiffness = 30.0f;  // per unit of the body's mass
  float dampingCompression = 2.4f;
  float dampingRelaxation = 3.0f;
  float frictionSlip = 2.0f;
  // Rolling resistance: a torque against the wheel's turning of wheelDampingRate per radian per
  // second, up to rollingResistance. Small motor torques then only creep.
  float wheelDampingRate = 0.25f;
  float rollingResistance = 0.3f;
  float motorTorque = 0.0f;  // drives the wheel forward
  float brakeTorque = 0.0f;
  float steerAngle = 0.0f;  // degrees, positive to the right

  bool IsGrounded() const { return grounded_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorldAccess;
  RigidBody* attachedTo_ = nullptr;
  bool grounded_ = false;
};

// The wheels on `object` and below it, in hierarchy order.
std::vector<WheelCollider*> WheelsUnder(const GameObject& object);

void RegisterPhysicsTypes();

}  // namespace tw
