#pragma once
// A bay's arrow sign: of its first three children one is dark at a time, running 0, 1, 2, 1,
// 0, ... with 0.5 s of game time on each, so the arrows seem to run toward the bay.

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

class ParkingAnimScript : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ParkingAnimScript>&) {}

  static constexpr double kStepSeconds = 0.5;

  void Start() override;

 private:
  tw::Routine animate();
};
