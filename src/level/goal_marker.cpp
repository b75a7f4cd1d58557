#include "level/goal_marker.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

void GoalMarker::Declare(tw::TypeBuilder<GoalMarker>& t) {
  t.Field("cam", &GoalMarker::cam)
      .Field("marker", &GoalMarker::marker)
      .Field("distanceText", &GoalMarker::distanceText)
      .Field("turnBack", &GoalMarker::turnBack)
      .Field("leaveMargin", &GoalMarker::leaveMargin, {0.0, 1e6});
}

void GoalMarker::Update() {
  const tw::GameObject* aircraft = cam ? cam->Target() : nullptr;
  const tw::GameObject* level = FindActiveLevel(GetEngine());
  if (!aircraft || !level) {
    Show(nullptr, {}, false);
    return;
  }
  // Rings go as they are passed: the level's extent is taken once, with all of them still there.
  if (level != measured_) Measure(*level);
  const glm::vec3 from = aircraft->GetTransform().Position();
  if (FarOutside(from)) {
    Show(&area_.home, from, true);
    return;
  }
  const LevelGoal goal = FindNextGoal(*level);
  if (!goal.object) {
    Show(nullptr, from, false);
    return;
  }
  const glm::vec3 point = goal.object->GetTransform().Position();
  Show(&point, from, false);
}

void GoalMarker::Measure(const tw::GameObject& level) {
  measured_ = &level;
  bool first = true;
  auto include = [&](const tw::GameObject& object) {
    const glm::vec3 p = object.GetTransform().Position();
    const glm::vec2 xz(p.x, p.z);
    area_.min = first ? xz : glm::min(area_.min, xz);
    area_.max = first ? xz : glm::max(area_.max, xz);
    first = false;
  };
  for (size_t i = 0; i < level.ChildCount(); ++i) {
    const tw::GameObject& child = *level.Child(i);
    include(child);
    if (i == 0)
      for (size_t j = 0; j < child.ChildCount(); ++j) include(*child.Child(j));  // CheckPoints
  }
  const tw::GameObject* home = FindLandingArea(level);
  if (!home) home = level.Find("PlanePosition");
  area_.home = home ? home->GetTransform().Position() : level.GetTransform().Position();
}

bool GoalMarker::FarOutside(const glm::vec3& position) const {
  const glm::vec2 xz(position.x, position.z);
  const glm::vec2 outside = glm::max(area_.min - xz, xz - area_.max);
  return outside.x > leaveMargin || outside.y > leaveMargin;
}

void GoalMarker::Show(const glm::vec3* point, const glm::vec3& from, bool far) {
  if (turnBack) turnBack->SetActive(far);
  if (!marker) return;
  marker->Object().SetActive(point != nullptr);
  if (!point) return;
  marker->point = *point;
  if (distanceText) readout_.Show(std::lround(glm::distance(*point, from)), *distanceText, " m");
}
