/*
 * Works out world matrices, rotations and positions lazily by walking up the parent chain, and
 * converts between quaternions, Euler angles, look directions and headings. A write stores local
 * values and raises the local version; nothing is pushed to children. The next read refreshes the
 * ancestors first, then compares version, parent and parent stamp with those noted at the last
 * make. A remake takes a new stamp, which in turn makes the descendants' kept values stale when
 * they are next read.
 */
#include "platform/core/transform.h"

#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.h"

namespace tw {

const Transform* Transform::ParentTransform() const {
  GameObject* parent = owner_.Parent();
  return parent ? &parent->GetTransform() : nullptr;
}

namespace {
// Shared by matrices and rotations. It is incremented before use, so 0 stays free to mean "never
// made" or "no parent".
uint64_t lastWorldStamp = 0;
}  // namespace

bool Transform::Current(Made& made, const Transform* parent, uint64_t parentStamp) const {
  if (made.stamp != 0 && made.fromLocal == localVersion_ && made.under == parent &&
      made.fromParent == parentStamp)
    return true;
  // The record is renewed before the value exists, so a caller that gets false must recompute the
  // value at once.
  made = {++lastWorldStamp, localVersion_, parentStamp, parent};
  return false;
}

uint64_t Transform::RefreshMatrix() const {
  const Transform* parent = ParentTransform();
  // The parent must be refreshed before the comparison, since a change higher up shows here only
  // as a new parent stamp.
  const uint64_t parentStamp = parent ? parent->RefreshMatrix() : 0;
  if (Current(matrixMade_, parent, parentStamp)) return matrixMade_.stamp;
  // The same expressions as ever, on the parent's world values.
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                          glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
  world_ = parent ? parent->world_ * local : local;
  return matrixMade_.stamp;
}

uint64_t Transform::RefreshRotation() const {
  const Transform* parent = ParentTransform();
  const uint64_t parentStamp = parent ? parent->RefreshRotation() : 0;
  if (Current(rotationMade_, parent, parentStamp)) return rotationMade_.stamp;
  worldRotation_ =
      parent ? glm::normalize(parent->worldRotation_ * localRotation_) : localRotation_;
  return rotationMade_.stamp;
}

glm::mat4 Transform::LocalToWorld() const {
  RefreshMatrix();
  return world_;
}

const glm::mat4& Transform::WorldInverse() const {
  if (const uint64_t stamp = RefreshMatrix(); stamp != inverseOf_) {
    worldInverse_ = glm::inverse(world_);
    inverseOf_ = stamp;
  }
  return worldInverse_;
}

glm::vec3 Transform::Position() const {
  const Transform* parent = ParentTransform();
  // An object's own rotation and scale do not move its origin, so its own matrix is left unmade.
  if (!parent) return localPosition_;
  parent->RefreshMatrix();
  return glm::vec3(parent->world_ * glm::vec4(localPosition_, 1.0f));
}

glm::quat Transform::Rotation() const {
  RefreshRotation();
  return worldRotation_;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* parent = ParentTransform();
  // Undoes the parent's scale too: under an unrotated parent at x = 10 with scale 2, world x = 14
  // is stored as local x = 2.
  localPosition_ = parent ? glm::vec3(parent->WorldInverse() * glm::vec4(world, 1.0f)) : world;
  ++localVersion_;
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* parent = ParentTransform();
  localRotation_ = glm::normalize(parent ? glm::inverse(parent->Rotation()) * world : world);
  ++localVersion_;
}

glm::quat EulerDegrees(const glm::vec3& degrees) {
  glm::vec3 r = glm::radians(degrees);
  glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return glm::normalize(qy * qx * qz);
}

// With R = Ry Rx Rz: row 1 of R is (cx sz, cx cz, -sx), column 2 (cx sy, -sx, cx cy).
glm::vec3 EulerDegreesOf(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));  // m[column][row]
  // Rounding can push the sine just past 1, where asin would give NaN.
  const float x = std::asin(std::clamp(-m[2][1], -1.0f, 1.0f));
  const float y = std::atan2(m[2][0], m[2][2]);
  const float z = std::atan2(m[0][1], m[1][1]);
  return glm::degrees(glm::vec3(x, y, z)) + glm::vec3(0.0f);  // no -0
}

bool LookRotation(const glm::vec3& forward, const glm::vec3& up, glm::quat& out) {
  constexpr float kTiny = 1e-12f;
  // This is a squared length, so the limit is a length of about 1e-6.
  if (glm::dot(forward, forward) < kTiny) return false;
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::cross(up, f);
  // Also catches a near-zero `up`, whose cross product vanishes as well.
  if (glm::dot(r, r) < kTiny) return false;
  r = glm::normalize(r);
  glm::vec3 u = glm::cross(f, r);
  out = glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
  return true;
}

float HeadingDegrees(const glm::quat& rotation) {
  // The camera, the HUD and the autopilot each ask for the followed aircraft's heading every
  // frame, most often for the very same rotation: the last answer is kept.
  // Compared bit for bit: a zero's sign can turn the answer.
  thread_local glm::quat lastRotation{0.0f, 0.0f, 0.0f, 0.0f};
  thread_local float lastHeading = 0.0f;
  if (std::memcmp(&rotation, &lastRotation, sizeof rotation) == 0) return lastHeading;
  glm::vec3 f = rotation * glm::vec3(0, 0, 1);
  float heading = glm::degrees(std::atan2(f.x, f.z));
  lastRotation = rotation;
  // atan2 gives -180 to 180; facing -x yields -90, kept as 270.
  lastHeading = heading < 0.0f ? heading + 360.0f : heading;
  return lastHeading;
}

}  // namespace tw
