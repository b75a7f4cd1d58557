#pragma once
// Marks a traffic car in the scene data; it has no fields and does nothing.

#include "platform/core/type_registry.h"

class TraficCarManager : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<TraficCarManager>&) {}
};
