#pragma once
// Raised when the next checkpoint of the level is to be switched on.

#include "platform/core/event.h"

class EventManager {
 public:
  static tw::Event NextCheckPoint;
};
