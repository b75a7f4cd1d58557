#pragma once
// A button binding: call one operation of a component on a target object, with an argument.
// In scene data:
//   {"target": "Canvas/Panel", "component": "GameControl", "op": "PauseButtonClicked",
//    "arg": {"object": "."}}
// "arg" is omitted for no argument, or one of {"object": PATH}, {"text": "..."}, {"int": 1},
// {"float": 0.5}, {"bool": true}; "." in an object path is the button's own object.
// "component": "GameObject" with "op": "SetActive" and a bool shows or hides the target itself.

#include <string>

#include "platform/core/type_registry.h"

namespace tw {

struct Binding {
  Ref<GameObject> target;
  const ComponentType* component = nullptr;  // null for the target object's own SetActive
  const OperationInfo* operation = nullptr;
  Argument arg;
  std::string description;  // "Canvas/Panel GameControl.PauseButtonClicked", for logs

  void Invoke() const;
};

template <>
struct FieldTraits<Binding> {
  static std::string Name() { return "binding"; }
  static std::string Read(const nlohmann::json& v, Binding& out, LoadContext& ctx);
  static nlohmann::json Show(const Binding& b);
};

}  // namespace tw
