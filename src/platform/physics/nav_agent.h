#pragma once
// A road vehicle's navigation agent: it holds the cruising speed the car drives its path at.
// Behaviours read it to know what speed to give a car back after stopping it.

#include "platform/core/type_registry.h"

namespace tw {

class NavAgent : public Component {
 public:
  static void Declare(TypeBuilder<NavAgent>& t);

  float speed = 3.5f;  // units per second of game time
};

}  // namespace tw
