#pragma once
// A spinner: turns speed degrees a frame about its own x axis, paused or not: a wheel that turns
// with the frame rate.

#include "platform/core/type_registry.h"

class rotateTyres : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<rotateTyres>& t);

  float speed = 50.0f;

  void Update() override;
};
