/*
 * Moves a car along its waypoints by writing its transform directly. Start settles the speed and
 * the first waypoint, then each FixedUpdate spends one step's travel distance along the loop,
 * advances `next` at each waypoint reached, turns the car and records the speed it really moved
 * at.
 */
#include "platform/physics/traffic_mover.h"

#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/nav_agent.h"

namespace tw {

void TrafficMover::Declare(TypeBuilder<TrafficMover>& t) {
  // `speed` has no range because its negative default is the mark that tells Start to ask the
  // NavAgent.
  t.Field("path", &TrafficMover::path)
      .Field("next", &TrafficMover::next, {0.0, 1e5})
      .Field("speed", &TrafficMover::speed);
}

void TrafficMover::Start() {
  if (speed < 0.0f) {
    const NavAgent* agent = Object().GetComponent<NavAgent>();
    speed = agent ? agent->speed : 0.0f;
  }
  const int count = path ? static_cast<int>(path->ChildCount()) : 0;
  if (count == 0) {
    LogErrorOnce(reportedPath_, "data error: " + Object().Path() +
                                    ": TrafficMover.path names no object with waypoints");
    return;
  }
  // FixedUpdate's `next % count` would stay negative for a negative `next`, so it has to be put in
  // range here.
  if (next < 0 || next >= count) {
    LogError("data error: " + Object().Path() + ": TrafficMover.next " + std::to_string(next) +
             " is not one of the path's " + std::to_string(count) + " waypoints; starting at 0");
    next = 0;
  }
}

GameObject* TrafficMover::Waypoint(int index) const {
  return path ? path->Child(static_cast<size_t>(index)) : nullptr;
}

void TrafficMover::FixedUpdate() {
  // Cleared before the early return, so a held or stopped car reports 0.
  movedSpeed_ = 0.0f;
  const int count = path ? static_cast<int>(path->ChildCount()) : 0;
  if (held_ || !(speed > 0.0f) || count == 0) return;
  Transform& t = GetTransform();
  glm::vec3 at = t.Position();
  const glm::vec3 start = at;
  float left = speed * static_cast<float>(Time::kFixedDelta);
  glm::vec3 heading(0.0f);
  // A step may pass a waypoint; the rest of it goes on toward the one after. Bounded by the
  // number of waypoints, so a path of points on top of each other cannot spin forever.
  for (int i = 0; i <= count && left > 0.0f; ++i) {
    const glm::vec3 target = Waypoint(next % count)->GetTransform().Position();
    // Leaving out y measures distance on the flat and keeps the car's height.
    glm::vec3 to(target.x - at.x, 0.0f, target.z - at.z);
    const float distance = glm::length(to);
    if (distance > 1e-5f) heading = to / distance;
    // With 0.5 left and the waypoint 0.2 away, the car lands on it and spends the other 0.3 toward
    // the next one.
    if (distance > left) {
      at += heading * left;
      left = 0.0f;
    } else {
      at += to;
      left -= distance;
      next = (next + 1) % count;
    }
  }
  t.SetPosition(at);
  if (glm::length(heading) > 0.0f) Face(heading);
  // Measured straight from start to end, so a step that rounds a corner reads a little below
  // `speed`.
  movedSpeed_ = glm::length(at - start) / static_cast<float>(Time::kFixedDelta);
}

void TrafficMover::Face(const glm::vec3& direction) {
  glm::quat r;
  if (LookRotation(direction, glm::vec3(0, 1, 0), r)) GetTransform().SetRotation(r);
}

}  // namespace tw
