#include "autopilot/autopilot_goal.h"

#include "platform/core/game_object.h"

namespace {

FlightGoal PassThrough(const tw::GameObject& marker) {
  FlightGoal goal;
  goal.kind = GoalKind::PassThrough;
  goal.point = marker.GetTransform().Position();
  return goal;
}

// An area is as long as its scale along its own forward axis; the aircraft rolls out along it.
FlightGoal LandIn(const tw::GameObject& area) {
  FlightGoal goal;
  goal.kind = GoalKind::Land;
  goal.point = area.GetTransform().Position();
  goal.along = area.GetTransform().Forward();
  goal.halfLength = 0.5f * area.GetTransform().LocalScale().z;
  return goal;
}

}  // namespace

FlightGoal GoalFor(const LevelGoal& goal) {
  if (!goal.object) return {};
  return goal.land ? LandIn(*goal.object) : PassThrough(*goal.object);
}

FlightGoal NextGoal(const tw::GameObject& level) {
  return GoalFor(FindNextGoal(level));
}
