#include "autopilot/autopilot_goal.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

tw::GameObject* FirstActiveChild(const tw::GameObject& parent) {
  for (size_t i = 0; i < parent.ChildCount(); ++i)
    if (tw::GameObject* child = parent.Child(i); child->ActiveInHierarchy()) return child;
  return nullptr;
}

tw::GameObject* ActiveChildTagged(const tw::GameObject& parent, std::string_view tag) {
  for (size_t i = 0; i < parent.ChildCount(); ++i) {
    tw::GameObject* child = parent.Child(i);
    if (child->ActiveInHierarchy() && child->CompareTag(tag)) return child;
  }
  return nullptr;
}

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

tw::GameObject* FindActiveLevel(const tw::Engine& engine) {
  tw::GameObject* levels = engine.Find("Levels");
  if (!levels || !levels->ActiveInHierarchy()) return nullptr;
  tw::GameObject* container = FirstActiveChild(*levels);
  return container ? FirstActiveChild(*container) : nullptr;
}

tw::GameObject* NextGoalObject(const tw::GameObject& level) {
  if (tw::GameObject* checkpoints = level.Child(0); checkpoints && checkpoints->ChildCount() > 0) {
    // The next one may still be switched off: it comes on half a second after the last pass.
    tw::GameObject* next = checkpoints->Child(0);
    if (next->CompareTag("checkpoint") || next->CompareTag("parking")) return next;
  }
  if (tw::GameObject* marker = ActiveChildTagged(level, "takeoff")) return marker;
  if (tw::GameObject* area = ActiveChildTagged(level, "runwaypark")) return area;
  return ActiveChildTagged(level, "parking");
}

FlightGoal GoalAt(const tw::GameObject* object) {
  if (!object) return {};
  if (object->CompareTag("checkpoint") || object->CompareTag("takeoff"))
    return PassThrough(*object);
  return LandIn(*object);
}

FlightGoal NextGoal(const tw::GameObject& level) {
  return GoalAt(NextGoalObject(level));
}
