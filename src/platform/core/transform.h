#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// World values are derived on demand from the parent chain; nothing is cached.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace tw {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  const glm::vec3& LocalPosition() const { return localPosition_; }
  const glm::quat& LocalRotation() const { return localRotation_; }
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p) { localPosition_ = p; }
  void SetLocalRotation(const glm::quat& r) { localRotation_ = glm::normalize(r); }
  void SetLocalScale(const glm::vec3& s) { localScale_ = s; }

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);

  glm::mat4 LocalToWorld() const;
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

 private:
  const Transform* ParentTransform() const;

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
};

// Euler angles in degrees, applied about z, then x, then y (roll, pitch, heading).
glm::quat EulerDegrees(const glm::vec3& degrees);

// The rotation whose forward (+z) points along `forward` and whose up (+y) is as close to `up`
// as that allows. Returns false and leaves `out` alone when `forward` is near zero or parallel
// to `up`, where no such rotation is defined.
bool LookRotation(const glm::vec3& forward, const glm::vec3& up, glm::quat& out);

// Rotation about the world vertical in degrees, 0 to 360: 0 faces +z, 90 faces +x. Taken from
// the forward axis, so it is defined for any attitude short of pointing straight up or down.
float HeadingDegrees(const glm::quat& rotation);

}  // namespace tw
