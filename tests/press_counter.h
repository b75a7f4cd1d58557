#pragma once
// A behaviour that counts the button presses and releases bound to it (and the focus changes it
// hears), for tests of what presses buttons.

#include <vector>

#include "platform/core/binding.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/type_registry.h"

// Counts the presses and releases of the buttons bound to it.
class PressCounter : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<PressCounter>& t) {
    t.Operation("Down", &PressCounter::Down).Operation("Up", &PressCounter::Up);
  }
  void Down() { ++downs; }
  void Up() { ++ups; }
  void OnApplicationFocus(bool hasFocus) override { focus.push_back(hasFocus); }
  int downs = 0, ups = 0;
  std::vector<bool> focus;
};

// Bindings find their component by its registered type, so it is registered before use.
inline const tw::ComponentType* CounterType() {
  tw::TypeRegistry::Global().Register<PressCounter>("PressCounter");
  return tw::TypeRegistry::Global().Find("PressCounter");
}

inline PressCounter& AddCounter(tw::GameObject& object) {
  CounterType();
  return object.AddComponent<PressCounter>();
}

inline tw::Binding Bind(tw::GameObject& target, const char* op) {
  const tw::ComponentType* type = CounterType();
  return tw::Binding{&target, type, type->FindOperation(op), std::monostate{}, op};
}
