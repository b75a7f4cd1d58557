#pragma once
// A traffic car's eye on the junction lights. A short ray from `eye` (the car itself when unset),
// cast every physics step, finds a stop line ahead; while that line's head shows red the car holds
// there, on its own mover's hold, so the speed other rules give it is kept for when it goes on.
// `CheckSig(head)` sets the shared `StopAtSignal` while the head shows red and watches it every
// half second until red has gone.

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/physics/physics_world.h"

namespace tw {
class TrafficMover;
}

class checkSignals : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<checkSignals>& t);

  static bool StopAtSignal;
  static constexpr double kPollSeconds = 0.5;

  tw::Ref<tw::GameObject> eye;
  float holdDistance = 3.0f;  // how far before the stop line a car stops

  void CheckSig(tw::GameObject* obj);

  void Start() override;
  void FixedUpdate() override;

  bool Holding() const { return held_ != nullptr; }

 private:
  tw::Routine CheckSignalPosition(tw::Ref<tw::GameObject> obj);
  tw::GameObject* RedStopLineAhead();
  void Hold(tw::GameObject* stopLine);

  float speed = 0.0f;  // the car's agent speed when it started
  tw::RayHit hit;
  tw::Ref<tw::GameObject> held_;  // the stop line the car waits at
};
