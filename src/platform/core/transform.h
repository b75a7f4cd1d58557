#pragma once
// Position, rotation and scale of a scene object relative to its parent.
// World values are derived on demand from the parent chain and kept until something in the chain
// changes: each transform remembers its world matrix and its world rotation, each together with
// the version of its own local values and the stamp of the parent's value it was made from, so a
// second look costs a walk up the chain comparing numbers, and gives exactly the values worked out
// the first time. (Behaviours ask for the world position and rotation of the same objects many
// times a step.) The two are made apart: a moving body's own matrix is seldom asked for, its
// rotation every few lines. Transforms are read and written on the main thread only.

#include <cstdint>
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
  void SetLocalPosition(const glm::vec3& p) {
    localPosition_ = p;
    ++localVersion_;
  }
  void SetLocalRotation(const glm::quat& r) {
    localRotation_ = glm::normalize(r);
    ++localVersion_;
  }
  void SetLocalScale(const glm::vec3& s) {
    localScale_ = s;
    ++localVersion_;
  }

  glm::vec3 Position() const;
  glm::quat Rotation() const;
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);

  glm::mat4 LocalToWorld() const;
  glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
  glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }
  glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }

 private:
  // What a world value was made from (stamp 0: never made).
  struct Made {
    uint64_t stamp = 0;  // unique across all transforms, new at every remake
    uint64_t fromLocal = 0;
    uint64_t fromParent = 0;
    const Transform* under = nullptr;
  };

  const Transform* ParentTransform() const;
  // Bring the world matrix or the world rotation up to date with the chain above; return its stamp.
  uint64_t RefreshMatrix() const;
  uint64_t RefreshRotation() const;
  // The inverse of the world matrix, kept with the matrix's stamp: a body under a parent is put
  // back in place every physics step, and its parent seldom moves.
  const glm::mat4& WorldInverse() const;
  // Whether `made` still holds for these local values under this parent; if not, notes them as
  // what it is about to be made from, with a new stamp.
  bool Current(Made& made, const Transform* parent, uint64_t parentStamp) const;

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  uint64_t localVersion_ = 1;  // bumped by every change of the local values

  // The world values and what they were made from.
  mutable glm::mat4 world_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Made matrixMade_;
  mutable Made rotationMade_;
  mutable glm::mat4 worldInverse_{1.0f};
  mutable uint64_t inverseOf_ = 0;  // the matrix stamp worldInverse_ was made from
};

// Euler angles in degrees, applied about z, then x, then y (roll, pitch, heading).
glm::quat EulerDegrees(const glm::vec3& degrees);
// The angles EulerDegrees turns into `q`: x from -90 to 90, y and z from -180 to 180.
glm::vec3 EulerDegreesOf(const glm::quat& q);

// The rotation whose forward (+z) points along `forward` and whose up (+y) is as close to `up`
// as that allows. Returns false and leaves `out` alone when `forward` is near zero or parallel
// to `up`, where no such rotation is defined.
bool LookRotation(const glm::vec3& forward, const glm::vec3& up, glm::quat& out);

// Rotation about the world vertical in degrees, 0 to 360: 0 faces +z, 90 faces +x. Taken from
// the forward axis, so it is defined for any attitude short of pointing straight up or down.
float HeadingDegrees(const glm::quat& rotation);

}  // namespace tw
