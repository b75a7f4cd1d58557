#pragma once
// The way to the next goal: every frame the HUD's marker is pinned to the level's next ring, pole
// or take-off marker, then to its landing area, framing the goal's own shape, with the distance
// to it. A goal well behind the aircraft shows "Turn around" and the side to turn to. Far outside
// the level (more than `leaveMargin` beyond everything in it) "Turn back" shows; the marker stays
// on the next goal, or with nothing left to do points home, to the landing area, or the start
// when the level has none.

#include "level/level_goal.h"
#include "platform/core/type_registry.h"
#include "platform/render/follow_camera.h"
#include "platform/ui/instruments.h"
#include "platform/ui/number_readout.h"
#include "platform/ui/ui.h"

class GoalMarker : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<GoalMarker>& t);

  tw::Ref<tw::FollowCamera> cam;  // its target is the aircraft
  tw::Ref<tw::WorldMarker> marker;
  tw::Ref<tw::Text> distanceText;
  tw::Ref<tw::GameObject> turnBack;
  tw::Ref<tw::GameObject> turnAround;
  float leaveMargin = 900.0f;

  void Update() override;

 private:
  struct Area {
    glm::vec2 min{0.0f}, max{0.0f};  // x and z
    glm::vec3 home{0.0f};
  };
  // Where the marker points, and the goal whose shape it frames (none: a point).
  struct Mark {
    glm::vec3 point{0.0f};
    const tw::GameObject* shape = nullptr;
  };
  void Measure(const tw::GameObject& level);
  bool FarOutside(const glm::vec3& position) const;
  void Show(const Mark* mark, const tw::Transform* aircraft, bool far);
  int TurnFor(const tw::Transform& aircraft, const glm::vec3& point);

  const tw::GameObject* measured_ = nullptr;  // the level `area_` belongs to
  Area area_;
  int turn_ = 0;               // the side last shown for a goal behind
  tw::NumberReadout readout_;  // the distance
};
