#pragma once
// The way to the next goal: every frame the HUD's marker is pinned to the next goal its goal
// source names, framing the goal's own shape, with the distance to it. A goal well behind the
// vehicle shows "Turn around" and the side to turn to; far outside where the goals are, "Turn
// back" shows. The source is the flight level's (level_goals.h) unless `goals` names an object
// that carries another one (the shuttle's bays).

#include "level/goal_source.h"
#include "level/level_goals.h"
#include "platform/core/type_registry.h"
#include "platform/render/follow_camera.h"
#include "platform/ui/instruments.h"
#include "platform/ui/number_readout.h"
#include "platform/ui/ui.h"

class GoalMarker : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<GoalMarker>& t);

  tw::Ref<tw::FollowCamera> cam;  // its target is the vehicle, or a child of it
  tw::Ref<tw::GameObject> goals;  // carries the goal source; none: the flight level's
  tw::Ref<tw::WorldMarker> marker;
  tw::Ref<tw::Text> distanceText;
  tw::Ref<tw::GameObject> turnBack;
  tw::Ref<tw::GameObject> turnAround;
  float leaveMargin = 900.0f;

  void Update() override;

 private:
  GoalSource* Source();
  void Show(const GoalSighting* sighting, const tw::Transform* vehicle, bool far);
  int TurnFor(const tw::Transform& vehicle, const glm::vec3& point);

  LevelGoals level_;
  bool reportedSource_ = false;
  int turn_ = 0;               // the side last shown for a goal behind
  tw::NumberReadout readout_;  // the distance
};
