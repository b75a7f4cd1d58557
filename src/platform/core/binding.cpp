/*
 * Reads button bindings from scene JSON, runs them and shows them as JSON again. Read resolves the
 * target, component and operation once and parses the argument as the kind that operation takes,
 * so Invoke only has to check that the objects and the component still exist. A null component
 * stands for the target's own SetActive throughout. Read reports a problem as returned text, empty
 * on success, while Invoke logs it and does nothing more.
 */
#include "platform/core/binding.h"

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace tw {

void Binding::Invoke() const {
  GameObject* object = target.get();
  if (!object) {
    LogError("binding " + description + ": its target object no longer exists");
    return;
  }
  // Only an object argument can expire after loading; for the other kinds get_if gives null and
  // the check is passed over.
  if (const auto* ref = std::get_if<Ref<GameObject>>(&arg); ref && !*ref) {
    LogError("binding " + description + ": its argument object no longer exists");
    return;
  }
  if (!component) {
    // std::get throws unless the argument holds a bool; Read ensures that by parsing SetActive's
    // argument as ArgKind::Bool.
    object->SetActive(std::get<bool>(arg));
    return;
  }
  // Looked up at each call rather than kept from loading, so a component that has since gone is
  // logged instead of used.
  Component* c = object->GetComponent(*component);
  if (!c) {
    LogError("binding " + description + ": the target has no " + component->Name());
    return;
  }
  operation->call(*c, arg);
}

namespace {

std::string ReadArgument(const nlohmann::json& v, ArgKind kind, Argument& out, LoadContext& ctx) {
  if (kind == ArgKind::None) {
    if (!v.is_null()) return "takes no argument, but \"arg\" is given";
    out = std::monostate{};
    return {};
  }
  // Indexed by the value of ArgKind, so the order must follow that enum.
  static const char* keys[] = {"", "object", "text", "int", "float", "bool"};
  const char* key = keys[static_cast<int>(kind)];
  // Exactly one key, the one for this kind: an int operation refuses {"float": 1} as well as
  // {"int": 1, "bool": true}.
  if (!v.is_object() || v.size() != 1 || !v.contains(key))
    return std::string("takes ") + ArgKindName(kind) + ": write \"arg\": {\"" + key + "\": ...}";
  const auto& value = v[key];
  std::string error;
  switch (kind) {
    case ArgKind::Object: {
      GameObject* object = nullptr;
      error = ReadObjectRef(value, object, ctx);
      // Reading a reference can succeed and still yield null, which Invoke would take for a
      // destroyed object.
      if (error.empty() && !object) error = "the argument object may not be null";
      out = Ref<GameObject>(object);
      break;
    }
    case ArgKind::Text: {
      std::string s;
      error = FieldTraits<std::string>::Read(value, s, ctx);
      out = s;
      break;
    }
    case ArgKind::Int: {
      int i = 0;
      error = FieldTraits<int>::Read(value, i, ctx);
      out = i;
      break;
    }
    case ArgKind::Float: {
      float f = 0;
      error = FieldTraits<float>::Read(value, f, ctx);
      out = f;
      break;
    }
    case ArgKind::Bool: {
      bool b = false;
      error = FieldTraits<bool>::Read(value, b, ctx);
      out = b;
      break;
    }
    case ArgKind::None:
      break;
  }
  return error.empty() ? error : "argument: " + error;
}

}  // namespace

nlohmann::json FieldTraits<Binding>::Show(const Binding& b) {
  nlohmann::json shown = {{"target", ShowObject(b.target.get())},
                          {"component", b.component ? b.component->Name() : "GameObject"},
                          {"op", b.operation ? b.operation->name : "SetActive"}};
  // An empty argument matches no branch, so "arg" is left out, just as scene data omits it.
  std::visit(
      [&shown](const auto& arg) {
        using A = std::decay_t<decltype(arg)>;
        if constexpr (std::is_same_v<A, Ref<GameObject>>)
          shown["arg"] = {{"object", ShowObject(arg.get())}};
        else if constexpr (std::is_same_v<A, std::string>)
          shown["arg"] = {{"text", arg}};
        else if constexpr (std::is_same_v<A, int>)
          shown["arg"] = {{"int", arg}};
        else if constexpr (std::is_same_v<A, float>)
          shown["arg"] = {{"float", ShowFloat(arg)}};
        else if constexpr (std::is_same_v<A, bool>)
          shown["arg"] = {{"bool", arg}};
      },
      b.arg);
  return shown;
}

std::string FieldTraits<Binding>::Read(const nlohmann::json& v, Binding& out, LoadContext& ctx) {
  if (!v.is_object()) return Expected("a binding {\"target\", \"component\", \"op\"}", v);
  // Refusing unknown keys turns a misspelt "arg" into an error that names it.
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "op" && it.key() != "arg")
      return "a binding has no key \"" + it.key() + "\" (target, component, op, arg)";
  if (!v.contains("target") || !v.contains("component") || !v.contains("op"))
    return "a binding needs \"target\", \"component\" and \"op\"";
  if (!v["component"].is_string() || !v["op"].is_string())
    return "a binding's \"component\" and \"op\" are texts";
  GameObject* target = nullptr;
  std::string error = ReadObjectRef(v["target"], target, ctx);
  if (!error.empty()) return "target: " + error;
  if (!target) return "target: may not be null";

  // Filled in locally and moved to `out` at the end, so a failed read leaves `out` untouched.
  Binding b;
  b.target = target;
  std::string componentName = v["component"].get<std::string>();
  std::string opName = v["op"].get<std::string>();
  // The path is stored as text now, so Invoke can still name the target after it is gone.
  b.description = target->Path() + " " + componentName + "." + opName;
  // The kind SetActive takes; a component's operation replaces it below.
  ArgKind kind = ArgKind::Bool;
  if (componentName == "GameObject") {
    if (opName != "SetActive") return "GameObject has only the operation SetActive";
  } else {
    b.component = TypeRegistry::Global().Find(componentName);
    if (!b.component) return "unknown component type \"" + componentName + "\"";
    if (!target->GetComponent(*b.component))
      return "object \"" + target->Path() + "\" has no " + componentName;
    b.operation = b.component->FindOperation(opName);
    if (!b.operation) return componentName + " has no operation \"" + opName + "\"";
    kind = b.operation->arg;
  }
  // A missing "arg" is passed as JSON null, which ReadArgument accepts for an operation without an
  // argument and refuses for the others.
  error = ReadArgument(v.contains("arg") ? v["arg"] : nlohmann::json(), kind, b.arg, ctx);
  if (!error.empty()) return b.description + " " + error;
  out = std::move(b);
  return {};
}

}  // namespace tw
