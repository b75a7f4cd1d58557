#pragma once
// Turns its object slowly about the vertical axis: the garage's aircraft on show.

#include "platform/core/type_registry.h"

class Turntable : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<Turntable>& t);

  float degreesPerSecond = 20.0f;

  void Update() override;
};
