/*
 * Goals are worked out afresh from the scene tree on each call, using child order, tags and active
 * flags, so no progress is stored here. The search falls through from checkpoints to take-off
 * marker to landing area, and an empty result means none was found.
 */
#include "level/level_goal.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace {

tw::GameObject* FirstActiveChild(const tw::GameObject& parent) {
  for (size_t i = 0; i < parent.ChildCount(); ++i)
    if (tw::GameObject* child = parent.Child(i); child->ActiveInHierarchy()) return child;
  return nullptr;
}

const tw::GameObject* ActiveChildTagged(const tw::GameObject& parent, std::string_view tag) {
  for (size_t i = 0; i < parent.ChildCount(); ++i) {
    const tw::GameObject* child = parent.Child(i);
    if (child->ActiveInHierarchy() && child->CompareTag(tag)) return child;
  }
  return nullptr;
}

}  // namespace

// Two steps down from "Levels", taking the first active child each time, so with several active
// siblings the earliest wins.
tw::GameObject* FindActiveLevel(const tw::Engine& engine) {
  tw::GameObject* levels = engine.Find("Levels");
  if (!levels || !levels->ActiveInHierarchy()) return nullptr;
  tw::GameObject* container = FirstActiveChild(*levels);
  return container ? FirstActiveChild(*container) : nullptr;
}

// A first child with neither tag does not count as a checkpoint, and the search moves on to the
// take-off marker.
LevelGoal FindNextGoal(const tw::GameObject& level) {
  if (tw::GameObject* checkpoints = level.Child(0); checkpoints && checkpoints->ChildCount() > 0) {
    // The next one may still be switched off: it comes on half a second after the last pass.
    const tw::GameObject& next = *checkpoints->Child(0);
    if (next.CompareTag("checkpoint")) return {&next, false};
    if (next.CompareTag("parking")) return {&next, true};
  }
  if (const tw::GameObject* marker = ActiveChildTagged(level, "takeoff")) return {marker, false};
  if (const tw::GameObject* area = FindLandingArea(level)) return {area, true};
  return {};
}

// "runwaypark" wins even when a "parking" child comes earlier in the level.
const tw::GameObject* FindLandingArea(const tw::GameObject& level) {
  if (const tw::GameObject* area = ActiveChildTagged(level, "runwaypark")) return area;
  return ActiveChildTagged(level, "parking");
}
