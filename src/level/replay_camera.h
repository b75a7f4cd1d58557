#pragma once
// The camera of a replay, on the level's main camera beside its chase rig: the chase view (the
// rig as in flight), a tower camera standing beside the runway the flight started on, the pilot's
// view from the cockpit (the vehicle's object named "PilotEye", where its model has one), and for a
// crash's instant replay an outside camera near where it happened (the replay's host chooses the
// spot). The tower and the outside camera zoom in as the vehicle goes away, so it stays about the
// same size on screen. Out of a replay it does nothing.

#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/follow_camera.h"
#include "state/replay_session.h"

class ReplayCamera : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ReplayCamera>& t);

  tw::Ref<tw::FollowCamera> follow;
  tw::Ref<tw::Camera> view;
  glm::vec3 towerOffset{-45.0f, 14.0f, 140.0f};  // from the start, in the vehicle's start axes
  glm::vec3 pilotEye{0.0f, 2.2f, 1.2f};          // in the vehicle's axes
  float zoomSpan = 28.0f;                        // metres the zooming cameras keep in view

  void Update() override;

 private:
  void Choose(ReplaySession::Camera camera);
  void Watch(const glm::vec3& eye, const tw::GameObject& target);

  bool inReplay_ = false;
  bool towerPlaced_ = false;
  glm::vec3 tower_{0.0f};
  float fieldOfView_ = 60.0f;  // the camera's own, given back after the replay
  ReplaySession::Camera shown_ = ReplaySession::Camera::kChase;
};
