#pragma once
// What the HUD's goal marker points at: the next goal of whatever is being played. A flight level
// has its own (level_goals.h); a scene with goals of another kind puts a component that is also a
// GoalSource on an object, and names that object in the marker's `goals`.

#include <glm/vec3.hpp>

namespace tw {
class Engine;
class GameObject;
class Transform;
}  // namespace tw

struct GoalSighting {
  bool shown = false;                     // there is something to point at
  glm::vec3 point{0.0f};                  // where it is
  const tw::GameObject* shape = nullptr;  // framed by its own mesh; null: a point
  bool farOutside = false;                // "Turn back": far outside where the goals are
};

class GoalSource {
 public:
  virtual ~GoalSource() = default;
  // What the marker shows for a vehicle at `from`.
  virtual GoalSighting Sight(const tw::Engine& engine, const tw::Transform& from) = 0;
};
