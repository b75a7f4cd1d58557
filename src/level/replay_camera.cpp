/*
 * Moves the main camera while a replay plays. Each frame Update finds the vehicle through the
 * chase rig's target, takes up the viewer's choice through Choose, and then places the camera
 * itself unless the chase rig has it. When playing stops, Choose gives the camera back to the rig
 * with the field of view saved on the way in.
 */
#include "level/replay_camera.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace {

// The model's own eye point, where its pilot sits ("PilotEye"), if it has one.
const tw::GameObject* EyeOf(const tw::GameObject& o) {
  if (o.Name() == "PilotEye") return &o;
  for (size_t i = 0; i < o.ChildCount(); ++i)
    if (const tw::GameObject* eye = EyeOf(*o.Child(i))) return eye;
  return nullptr;
}

}  // namespace

void ReplayCamera::Declare(tw::TypeBuilder<ReplayCamera>& t) {
  t.Field("follow", &ReplayCamera::follow)
      .Field("view", &ReplayCamera::view)
      .Field("towerOffset", &ReplayCamera::towerOffset)
      .Field("pilotEye", &ReplayCamera::pilotEye)
      .Field("zoomSpan", &ReplayCamera::zoomSpan, {1.0f, 1000.0f});
}

void ReplayCamera::Update() {
  const bool playing = ReplaySession::Current().Playing();
  if (!playing) {
    if (inReplay_) Choose(ReplaySession::Camera::kChase);
    inReplay_ = false;
    return;
  }
  // Saved on the first replay frame only: later the camera may hold a zoomed value, which must not
  // become the one given back.
  if (!inReplay_ && view) fieldOfView_ = view->fieldOfView;
  inReplay_ = true;
  const tw::GameObject* target = follow ? follow->Target() : nullptr;
  const tw::GameObject* vehicle = target ? target->Parent() : nullptr;
  if (!vehicle) return;
  const tw::Transform& v = vehicle->GetTransform();
  if (!towerPlaced_) {
    // The first look at the vehicle is at its start, the replay's first frame.
    tower_ = v.Position() + v.Rotation() * towerOffset;
    towerPlaced_ = true;
  }
  const ReplaySession::Viewer& viewer = ReplaySession::Current().View();
  // Called on a change only, so the snap behind the vehicle is a single cut and not repeated every
  // frame.
  if (viewer.camera != shown_) Choose(viewer.camera);
  switch (shown_) {
    case ReplaySession::Camera::kChase:
      break;
    case ReplaySession::Camera::kTower:
      Watch(tower_, *target);
      break;
    case ReplaySession::Camera::kPilot: {
      const tw::GameObject* eye = EyeOf(*vehicle);
      GetTransform().SetPosition(eye ? eye->GetTransform().Position()
                                     : v.Position() + v.Rotation() * pilotEye);
      GetTransform().SetRotation(v.Rotation());
      break;
    }
    case ReplaySession::Camera::kOutside:
      Watch(viewer.lookout, *target);
      break;
  }
}

void ReplayCamera::Choose(ReplaySession::Camera camera) {
  shown_ = camera;
  const bool chase = camera == ReplaySession::Camera::kChase;
  if (follow) {
    follow->SetEnabled(chase);
    if (chase) follow->SnapToTarget();  // a cut back behind the vehicle
  }
  // The other cameras get their field of view from Watch every frame, so only these two need the
  // saved one.
  if (view && (chase || camera == ReplaySession::Camera::kPilot)) view->fieldOfView = fieldOfView_;
}

void ReplayCamera::Watch(const glm::vec3& eye, const tw::GameObject& target) {
  tw::Transform& self = GetTransform();
  const glm::vec3 at = target.GetTransform().Position();
  self.SetPosition(eye);
  glm::quat look;
  // Without a usable direction the camera keeps its last rotation.
  if (tw::LookRotation(at - eye, glm::vec3(0.0f, 1.0f, 0.0f), look)) self.SetRotation(look);
  if (!view) return;
  const float distance = std::max(glm::length(at - eye), 1.0f);
  // The angle at which `zoomSpan` just fills the view: 28 at a distance of 140 gives 2 *
  // atan(0.1), about 11.4 degrees. At 14 it would be 90, which the clamp cuts to the camera's own
  // angle.
  const float degrees = glm::degrees(2.0f * std::atan(0.5f * zoomSpan / distance));
  view->fieldOfView = std::clamp(degrees, 4.0f, fieldOfView_);
}
