#include "level/level_goals.h"

#include <glm/common.hpp>

#include "level/level_goal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

GoalSighting LevelGoals::Sight(const tw::Engine& engine, const tw::Transform& from) {
  const tw::GameObject* level = FindActiveLevel(engine);
  if (!level) return {};
  // Rings go as they are passed: the level's extent is taken once, with all of them still there.
  if (level != measured_) Measure(*level);
  const bool far = FarOutside(from.Position());
  // The next goal lies inside the level, so the way to it is also the way back in: far outside,
  // the marker stays on it (switching to home there made its distance jump by kilometres, and
  // back again on the way in). Home is for when nothing is left to do.
  if (const LevelGoal goal = FindNextGoal(*level); goal.object)
    return {true, goal.object->GetTransform().Position(), goal.object, far};
  if (far) return {true, area_.home, nullptr, true};
  return {};
}

void LevelGoals::Measure(const tw::GameObject& level) {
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

bool LevelGoals::FarOutside(const glm::vec3& position) const {
  const glm::vec2 xz(position.x, position.z);
  const glm::vec2 outside = glm::max(area_.min - xz, xz - area_.max);
  return outside.x > leaveMargin || outside.y > leaveMargin;
}
