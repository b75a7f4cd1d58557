#include "level/goal_marker.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh.h"

namespace {

// A goal this far off the nose, in degrees either way, is behind: "Turn around". It stays behind
// until it is back within kAheadAgain, so flying at right angles to it does not flicker. Within
// kStraightBehind of dead astern the side chosen before holds.
constexpr float kBehind = 100.0f;
constexpr float kAheadAgain = 90.0f;
constexpr float kStraightBehind = 20.0f;
// Closer than this across the ground, a goal is below the aircraft, not behind it.
constexpr float kOverhead = 30.0f;

}  // namespace

void GoalMarker::Declare(tw::TypeBuilder<GoalMarker>& t) {
  t.Field("cam", &GoalMarker::cam)
      .Field("marker", &GoalMarker::marker)
      .Field("distanceText", &GoalMarker::distanceText)
      .Field("turnBack", &GoalMarker::turnBack)
      .Field("turnAround", &GoalMarker::turnAround)
      .Field("leaveMargin", &GoalMarker::leaveMargin, {0.0, 1e6});
}

void GoalMarker::Update() {
  const tw::GameObject* aircraft = cam ? cam->Target() : nullptr;
  const tw::GameObject* level = FindActiveLevel(GetEngine());
  if (!aircraft || !level) {
    Show(nullptr, nullptr, false);
    return;
  }
  // Rings go as they are passed: the level's extent is taken once, with all of them still there.
  if (level != measured_) Measure(*level);
  const tw::Transform& from = aircraft->GetTransform();
  const bool far = FarOutside(from.Position());
  // The next goal lies inside the level, so the way to it is also the way back in: far outside,
  // the marker stays on it (switching to home there made its distance jump by kilometres, and
  // back again on the way in). Home is for when nothing is left to do.
  const LevelGoal goal = FindNextGoal(*level);
  if (goal.object) {
    const Mark next{goal.object->GetTransform().Position(), goal.object};
    Show(&next, &from, far);
  } else if (far) {
    const Mark home{area_.home, nullptr};
    Show(&home, &from, true);
  } else {
    Show(nullptr, &from, false);
  }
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

int GoalMarker::TurnFor(const tw::Transform& aircraft, const glm::vec3& point) {
  const glm::vec3 nose = aircraft.Forward(), to = point - aircraft.Position();
  const glm::vec2 ahead(nose.x, nose.z), across(to.x, to.z);
  // Nose straight up or down, or the goal right below: which way is behind is not clear.
  if (glm::length(ahead) < 1e-3f || glm::length(across) < kOverhead) return turn_ = 0;
  // cross(world up, forward) is right: a goal to the right has a positive angle.
  const float off =
      glm::degrees(std::atan2(across.x * ahead.y - across.y * ahead.x, glm::dot(across, ahead)));
  const float away = std::abs(off);
  if (away < (turn_ ? kAheadAgain : kBehind)) return turn_ = 0;
  if (turn_ == 0 || away < 180.0f - kStraightBehind) turn_ = off > 0.0f ? 1 : -1;
  return turn_;
}

void GoalMarker::Show(const Mark* mark, const tw::Transform* aircraft, bool far) {
  if (turnBack) turnBack->SetActive(far);
  const int turn = mark && aircraft ? TurnFor(*aircraft, mark->point) : 0;
  if (turnAround) turnAround->SetActive(turn != 0);
  if (!marker) return;
  marker->Object().SetActive(mark != nullptr);
  if (!mark) return;
  marker->point = mark->point;
  marker->turn = turn;
  marker->shape = glm::mat3(0.0f);
  if (const tw::Mesh* mesh = mark->shape ? mark->shape->GetComponent<tw::Mesh>() : nullptr)
    mesh->WorldBox(marker->point, marker->shape);
  if (distanceText && aircraft)
    readout_.Show(std::lround(glm::distance(mark->point, aircraft->Position())), *distanceText,
                  " m");
}
