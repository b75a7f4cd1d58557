#pragma once
// Drives a car along a closed loop of waypoints on the road, every physics step, at a speed the
// game sets. A speed of 0 stops it on the spot: the car is moved by its transform (a kinematic
// body), so it carries no momentum. A hold stops it without touching the speed, for a rule of its
// own (a red light) that other rules setting the speed must not undo.
//
// The waypoints are the children of `path`, in order, on the road; the car keeps its own height
// and turns to face the way it goes.

#include <glm/vec3.hpp>

#include "platform/core/type_registry.h"

namespace tw {

class TrafficMover : public Behaviour {
 public:
  static void Declare(TypeBuilder<TrafficMover>& t);

  Ref<GameObject> path;
  int next = 0;         // the waypoint to head for first
  float speed = -1.0f;  // units per second; below 0 in the data: the car's NavAgent speed

  float Speed() const { return speed; }
  void SetSpeed(float unitsPerSecond) { speed = unitsPerSecond; }
  bool IsHeld() const { return held_; }
  void SetHeld(bool held) { held_ = held; }
  // How far the car went in the last physics step, per second: 0 while stopped or held.
  float MovedSpeed() const { return movedSpeed_; }
  int NextWaypoint() const { return next; }

  void Start() override;
  void FixedUpdate() override;

 private:
  GameObject* Waypoint(int index) const;
  void Face(const glm::vec3& direction);

  bool held_ = false;
  float movedSpeed_ = 0.0f;
  bool reportedPath_ = false;
};

}  // namespace tw
