/*
 * Connects collision shapes and wheels in scene data to the physics world. The shape traits
 * convert between JSON words and the enum through one table, the Declare functions bind field
 * names and their ranges, and ShapeError checks what a range on a single field cannot express,
 * such as triangle indices against the vertex count. Enabling and disabling hand the component to
 * PhysicsWorld; no Bullet object is made here. WheelsUnder collects the wheels of a hierarchy, and
 * RegisterPhysicsTypes enters the component types by name.
 */
#include "platform/physics/collider.h"

#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace tw {

namespace {

// Show and Read both search this table, so a new shape needs a row here to be written or read; the
// wording in Name() is kept separately in the header.
constexpr std::pair<const char*, ColliderShape> kShapeNames[] = {
    {"box", ColliderShape::Box},         {"sphere", ColliderShape::Sphere},
    {"capsule", ColliderShape::Capsule}, {"mesh", ColliderShape::Mesh},
    {"plane", ColliderShape::Plane},
};

}  // namespace

nlohmann::json FieldTraits<ColliderShape>::Show(ColliderShape shape) {
  for (const auto& [name, s] : kShapeNames)
    if (s == shape) return name;
  // A value with no row becomes JSON null.
  return nullptr;
}

std::string FieldTraits<ColliderShape>::Read(const nlohmann::json& v, ColliderShape& out,
                                             LoadContext&) {
  if (v.is_string())
    for (const auto& [name, shape] : kShapeNames)
      if (v.get<std::string>() == name) {
        out = shape;
        return {};
      }
  // Reached for a value that is not a string as well as for an unknown word; `out` then keeps its
  // earlier value.
  return Expected(Name(), v);
}

void Collider::Declare(TypeBuilder<Collider>& t) {
  t.Field("shape", &Collider::shape)
      .Field("isTrigger", &Collider::isTrigger)
      .Field("center", &Collider::center)
      .Field("size", &Collider::size, {0.001f, 1e5f})
      .Field("radius", &Collider::radius, {0.001f, 1e5f})
      .Field("height", &Collider::height, {0.0f, 1e5f})
      .Field("vertices", &Collider::vertices)
      .Field("triangles", &Collider::triangles, {0.0, 1e7})
      .Field("friction", &Collider::friction, {0.0f, 100.0f})
      .Field("raysOnly", &Collider::raysOnly);
}

std::string Collider::ShapeError() const {
  switch (shape) {
    case ColliderShape::Box:
      // Negating the whole test refuses NaN too, since NaN > 0 is false.
      if (!(size.x > 0 && size.y > 0 && size.z > 0))
        return "a box needs a size above 0 on every axis";
      return {};
    case ColliderShape::Sphere:
    case ColliderShape::Capsule:
      if (!(radius > 0)) return "the radius must be above 0";
      return {};
    case ColliderShape::Plane:
      return {};
    case ColliderShape::Mesh:
      // Seven indices fail because 7 % 3 is 1. With 4 vertices the usable indices are 0 to 3, so
      // the loop below reports an index of 4.
      if (triangles.empty() || triangles.size() % 3 != 0)
        return "a mesh needs \"triangles\" as whole index triples";
      for (int i : triangles)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
          return "triangle index " + std::to_string(i) + " is outside the " +
                 std::to_string(vertices.size()) + " vertices";
      return {};
  }
  return {};
}

void Collider::OnEnable() {
  GetEngine().Physics().Add(*this);
}
void Collider::OnDisable() {
  GetEngine().Physics().Remove(*this);
}

void WheelCollider::Declare(TypeBuilder<WheelCollider>& t) {
  t.Field("radius", &WheelCollider::radius, {0.01f, 100.0f})
      .Field("suspensionDistance", &WheelCollider::suspensionDistance, {0.0f, 100.0f})
      .Field("suspensionStiffness", &WheelCollider::suspensionStiffness, {0.0f, 1e6f})
      .Field("dampingCompression", &WheelCollider::dampingCompression, {0.0f, 1e6f})
      .Field("dampingRelaxation", &WheelCollider::dampingRelaxation, {0.0f, 1e6f})
      .Field("frictionSlip", &WheelCollider::frictionSlip, {0.0f, 1e4f})
      .Field("wheelDampingRate", &WheelCollider::wheelDampingRate, {0.0f, 1e6f})
      .Field("rollingResistance", &WheelCollider::rollingResistance, {0.0f, 1e6f})
      .Field("motorTorque", &WheelCollider::motorTorque)
      .Field("brakeTorque", &WheelCollider::brakeTorque, {0.0f, 1e7f})
      .Field("steerAngle", &WheelCollider::steerAngle, {-90.0f, 90.0f});
}

void WheelCollider::OnEnable() {
  // Starting and stopping send the same notice, which does not itself say which of the two
  // happened.
  GetEngine().Physics().WheelsChanged(*this);
}
void WheelCollider::OnDisable() {
  grounded_ = false;  // no longer stepped, so nothing would clear what the last step found
  GetEngine().Physics().WheelsChanged(*this);
}

namespace {

// Adds an object's own wheel before those of its children, depth first. The walk does not stop at
// a nested RigidBody, so wheels below one are listed as well.
void GatherWheels(const GameObject& o, std::vector<WheelCollider*>& out) {
  if (auto* w = o.GetComponent<WheelCollider>()) out.push_back(w);
  for (size_t i = 0; i < o.ChildCount(); ++i) GatherWheels(*o.Child(i), out);
}

}  // namespace

std::vector<WheelCollider*> WheelsUnder(const GameObject& object) {
  std::vector<WheelCollider*> wheels;
  GatherWheels(object, wheels);
  return wheels;
}

void RegisterPhysicsTypes() {
  TypeRegistry& r = TypeRegistry::Global();
  r.Register<RigidBody>("RigidBody");
  r.Register<Collider>("Collider");
  r.Register<WheelCollider>("WheelCollider");
}

}  // namespace tw
