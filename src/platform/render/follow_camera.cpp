/*
 * Keeps a camera placed around its target by smoothing one angle, bearing_, and deriving the
 * position from it. Update weighs the frame's step and hands it to Place, while SnapToTarget calls
 * Place with full weights for a cut. NextView goes through SetView, which copies the chosen pair
 * into distance and height before snapping. Place and WantedBearing dereference target_ unchecked,
 * so their callers test it first.
 */
#include "platform/render/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace tw {
namespace {

constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};

float Weight(float damping, double dt) {
  if (damping <= 0.0f) return 1.0f;
  // With damping 4, a 0.02 s frame closes 0.08 of the angle; a 0.5 s frame would give 2 and is
  // capped at 1.
  return std::min(1.0f, damping * static_cast<float>(dt));
}

// A nose pointing straight up or down has no heading to get behind.
bool HasHeading(const Transform& t) {
  glm::vec3 f = t.Forward();
  return f.x * f.x + f.z * f.z > 1e-6f;
}

}  // namespace

void FollowCamera::Declare(TypeBuilder<FollowCamera>& t) {
  t.Field("target", &FollowCamera::target_)
      .Field("distance", &FollowCamera::distance, {0.0f, 1e4f})
      .Field("height", &FollowCamera::height, {-1e4, 1e4})
      .Field("positionDamping", &FollowCamera::positionDamping, {0.0f, 1e3f})
      .Field("lookDamping", &FollowCamera::lookDamping, {0.0f, 1e3f})
      .Field("lookAhead", &FollowCamera::lookAhead, {0.0f, 1e3f})
      .Field("views", &FollowCamera::views, {-1e4, 1e4})
      .Operation("SetTarget", &FollowCamera::SetTarget)
      .Operation("NextView", &FollowCamera::NextView);
}

void FollowCamera::SetTarget(GameObject* target) {
  target_ = target;
  SnapToTarget();
}

void FollowCamera::SnapToTarget() {
  if (!target_) return;
  bearing_ = WantedBearing();
  Place(1.0f, 1.0f);
}

void FollowCamera::NextView() {
  // The modulo below would divide by zero on an empty list.
  if (views.empty()) return;
  SetView((view_ + 1) % views.size());
}

void FollowCamera::SetView(size_t view) {
  if (view >= views.size()) return;
  view_ = view;
  distance = views[view_].x;
  height = views[view_].y;
  SnapToTarget();
}

void FollowCamera::Update() {
  const double dt = GetTime().delta;
  if (!target_ || dt <= 0.0) return;
  Place(Weight(positionDamping, dt), Weight(lookDamping, dt));
}

float FollowCamera::WantedBearing() const {
  const Transform& t = target_->GetTransform();
  // Through a vertical climb or dive the camera keeps its side until a heading comes back.
  if (!HasHeading(t)) return bearing_;
  return HeadingDegrees(t.Rotation()) + 180.0f;
}

void FollowCamera::Place(float weight, float lookWeight) {
  const glm::vec3 targetPosition = target_->GetTransform().Position();
  // The remainder takes the short way round: from 170 to -170 the difference of -340 becomes +20.
  bearing_ += std::remainder(WantedBearing() - bearing_, 360.0f) * weight;
  bearing_ = std::remainder(bearing_, 360.0f);

  const float radians = glm::radians(bearing_);
  const glm::vec3 behind(std::sin(radians), 0.0f, std::cos(radians));
  const glm::vec3 position = targetPosition + distance * behind + glm::vec3(0.0f, height, 0.0f);
  Transform& self = GetTransform();
  self.SetPosition(position);

  const glm::vec3 aim = targetPosition - lookAhead * behind;
  glm::quat look;
  // When LookRotation returns false the old rotation stays, and look is not read.
  if (LookRotation(aim - position, kUp, look))
    self.SetRotation(glm::slerp(self.Rotation(), look, lookWeight));
}

}  // namespace tw
