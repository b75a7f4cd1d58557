#pragma once
// A rigid body on a scene object. While it runs, the physics world moves the object; game code
// reads and writes its motion here. Drag has the usual game-engine meaning: each physics step the
// velocity is scaled by 1 / (1 + drag × dt), the angular velocity likewise by the angular drag.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/component.h"
#include "platform/core/type_registry.h"

namespace tw {

struct PhysicsEntry;

class RigidBody : public Behaviour {
 public:
  static void Declare(TypeBuilder<RigidBody>& t);

  float Mass() const { return mass_; }
  bool UsesGravity() const { return useGravity_; }

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 AngularVelocity() const;  // radians per second about world axes
  void SetAngularVelocity(const glm::vec3& w);

  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float angularDrag);

  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& r);

  // Continuous forces: applied over the next physics step, then cleared.
  void AddForce(const glm::vec3& force) { force_ += force; }
  void AddTorque(const glm::vec3& torque) { torque_ += torque; }

  // A kinematic body is moved by its object's transform and pushes dynamic bodies aside.
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);

  // A world direction in this body's own axes.
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct PhysicsWorldAccess;

  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool kinematic_ = false;
  // Kept here while the body is not in the world, so values set before it starts are not lost.
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 force_{0.0f};
  glm::vec3 torque_{0.0f};
  PhysicsEntry* entry_ = nullptr;
};

// How the drag of one step maps onto Bullet's damping, which scales the velocity by
// (1 − damping)^dt instead of 1 / (1 + drag × dt).
float DampingForDrag(float drag, float dt);

}  // namespace tw
