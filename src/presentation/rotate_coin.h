#pragma once
// A spinner: turns rotationvalue degrees a frame about its own z axis, times the time scale, so a
// paused game holds it.

#include "platform/core/type_registry.h"

class RotateCoin : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<RotateCoin>& t);

  float rotationvalue = 0.0f;

  void Update() override;
};
