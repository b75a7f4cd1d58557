/*
 * Moves a camera smoothly behind a target, easing its heading and height while holding its
 * horizontal distance fixed. A button only raises a flag; the next Update with a target moves on
 * to the next view, then follows it in the same frame.
 */
#include "presentation/smooth_follow1.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"

namespace {

// The share of the remaining gap to close this frame: damping 3 at 0.02 s gives 0.06. The upper
// clamp keeps a long frame from overshooting, as 3 at 0.5 s would give 1.5.
float Weight(float damping, float dt) {
  return std::clamp(damping * dt, 0.0f, 1.0f);
}

}  // namespace

void SmoothFollow1::Declare(tw::TypeBuilder<SmoothFollow1>& t) {
  t.Field("target", &SmoothFollow1::target)
      .Field("distance", &SmoothFollow1::distance, {0.0, 1e4})
      .Field("height", &SmoothFollow1::height, {-1e4, 1e4})
      .Field("heightDamping", &SmoothFollow1::heightDamping, {0.0, 1e3})
      .Field("rotationDamping", &SmoothFollow1::rotationDamping)
      .Field("cameraSwitch", &SmoothFollow1::cameraSwitch)
      .Field("cameraSwitchView", &SmoothFollow1::cameraSwitchView)
      .Operation("CamBtn", &SmoothFollow1::CamBtn);
}

void SmoothFollow1::CamBtn() {
  cameraSwitch = true;
}

void SmoothFollow1::Update() {
  if (!target) return;
  if (cameraSwitch) SwitchView();
  if (!target) return;  // switched to a view that is gone
  Follow(static_cast<float>(GetTime().delta));
}

void SmoothFollow1::SwitchView() {
  // Cleared before the checks, so one press is one attempt even when it fails.
  cameraSwitch = false;
  if (cameraSwitchView.empty()) {
    tw::LogErrorOnce(reportedNoViews_,
                     "data error: SmoothFollow1 on \"" + Object().Path() +
                         "\": a camera switch was asked for, but it has no views");
    return;
  }
  ++Switch;
  // Wraps to the first view: with three views the index goes 0, 1, 2, 0.
  if (Switch > static_cast<int>(cameraSwitchView.size()) - 1) Switch = 0;
  target = cameraSwitchView[Switch];
  // The camera then stays where it is: with no target it takes no more switch requests either.
  if (!target)
    tw::LogError("data error: SmoothFollow1 on \"" + Object().Path() + "\": view " +
                 std::to_string(Switch) + " is not set or no longer exists");
}

void SmoothFollow1::Follow(float dt) {
  const tw::Transform& followed = target->GetTransform();
  const glm::vec3 targetPosition = followed.Position();
  const float wantedHeading = tw::HeadingDegrees(followed.Rotation());
  const float wantedHeight = targetPosition.y + height;

  tw::Transform& self = GetTransform();
  float heading = tw::HeadingDegrees(self.Rotation());
  // Heading and height are read back from the camera itself, so anything else that moves it
  // changes where the easing starts.
  float cameraHeight = self.Position().y;

  // The remainder is the difference the shorter way round: 350 to 10 is +20, not -340.
  heading += std::remainder(wantedHeading - heading, 360.0f) * Weight(rotationDamping, dt);
  cameraHeight += (wantedHeight - cameraHeight) * Weight(heightDamping, dt);

  const float radians = glm::radians(heading);
  glm::vec3 position =
      targetPosition - distance * glm::vec3(std::sin(radians), 0.0f, std::cos(radians));
  // The eased height goes in before the look direction is taken, so the camera tilts towards the
  // target from where it really stands.
  position.y = cameraHeight;
  self.SetPosition(position);

  glm::quat look;
  // When LookRotation reports no result, the camera keeps its old rotation and `look` goes unused.
  if (tw::LookRotation(targetPosition - position, glm::vec3(0.0f, 1.0f, 0.0f), look))
    self.SetRotation(look);
}
