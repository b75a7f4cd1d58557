#pragma once
// A flight level's goals for the HUD's marker: the level's next ring, pole or take-off marker,
// then its landing area. Far outside the level (more than `leaveMargin` beyond everything in it)
// it says so ("Turn back"); the marker stays on the next goal, or with nothing left to do points
// home, to the landing area, or the start when the level has none.

#include <glm/vec2.hpp>

#include "level/goal_source.h"

class LevelGoals : public GoalSource {
 public:
  float leaveMargin = 900.0f;

  GoalSighting Sight(const tw::Engine& engine, const tw::Transform& from) override;

 private:
  struct Area {
    glm::vec2 min{0.0f}, max{0.0f};  // x and z
    glm::vec3 home{0.0f};
  };
  void Measure(const tw::GameObject& level);
  bool FarOutside(const glm::vec3& position) const;

  const tw::GameObject* measured_ = nullptr;  // the level `area_` belongs to
  Area area_;
};
