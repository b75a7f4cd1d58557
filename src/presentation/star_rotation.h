#pragma once
// A spinner: turns speed degrees a second of game time about its own z axis.

#include "platform/core/type_registry.h"

class starRotation : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<starRotation>& t);

  float speed = 20.0f;

  void Update() override;
};
