#pragma once
// What scene data and bindings may name: component types, their editor-set fields and their
// bindable operations. Each component declares these once, in a static Declare function:
//
//   void LevelManager::Declare(TypeBuilder<LevelManager>& t) {
//     t.Field("cointext", &LevelManager::cointext);
//     t.Operation("TrainingHandleCick", &LevelManager::TrainingHandleCick);
//   }
//
// and is registered with TypeRegistry::Global().Register<LevelManager>("LevelManager").
// The scene loader, button bindings and the play-script driver all read that one declaration.

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_traits.h"
#include "platform/core/game_object.h"

namespace tw {

struct FieldInfo {
  std::string name;
  // For error messages: "int", "path to an object with Text", ... Asked for only when shown, so
  // two components may refer to each other whichever is registered first.
  std::function<std::string()> typeName;
  // Reads the value into the component; returns an error text, empty on success.
  std::function<std::string(Component&, const nlohmann::json&, LoadContext&)> read;
  // The component's current value, as scene data would write it.
  std::function<nlohmann::json(const Component&)> show;
  bool secret = false;  // a credential: its value is never shown
};

enum class ArgKind { None, Object, Text, Int, Float, Bool };
const char* ArgKindName(ArgKind kind);

using Argument = std::variant<std::monostate, Ref<GameObject>, std::string, int, float, bool>;

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const Argument&)> call;
};

class ComponentType {
 public:
  const std::string& Name() const { return name_; }
  const FieldInfo* FindField(std::string_view name) const;
  const OperationInfo* FindOperation(std::string_view name) const;
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  const std::vector<OperationInfo>& Operations() const { return operations_; }
  std::unique_ptr<Component> Create() const { return factory_(); }

 private:
  template <class T>
  friend class TypeBuilder;
  friend class TypeRegistry;
  std::string name_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<FieldInfo> fields_;
  std::vector<OperationInfo> operations_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class F>
  TypeBuilder& Field(const char* name, F T::*member) {
    type_.fields_.push_back(
        FieldInfo{name, [] { return FieldTraits<F>::Name(); },
                  [member](Component& c, const nlohmann::json& v, LoadContext& ctx) {
                    return FieldTraits<F>::Read(v, static_cast<T&>(c).*member, ctx);
                  },
                  Shown(member)});
    return *this;
  }
  // A number field (or vector, or list of them) whose every number must lie in `range`.
  template <class F>
  TypeBuilder& Field(const char* name, F T::*member, Range range) {
    type_.fields_.push_back(FieldInfo{
        name, [range] { return FieldTraits<F>::Name() + " (" + FormatRange(range) + ")"; },
        [member, range](Component& c, const nlohmann::json& v, LoadContext& ctx) {
          F& field = static_cast<T&>(c).*member;
          std::string error = FieldTraits<F>::Read(v, field, ctx);
          return error.empty() ? CheckRange(Numbers(field), range) : error;
        },
        Shown(member)});
    return *this;
  }

  // The field declared last holds a credential (an SDK key): nothing shows its value.
  TypeBuilder& Secret() {
    type_.fields_.back().secret = true;
    return *this;
  }

  TypeBuilder& Operation(const char* name, void (T::*fn)()) {
    return Add(name, ArgKind::None, [fn](T& t, const Argument&) { (t.*fn)(); });
  }
  TypeBuilder& Operation(const char* name, void (T::*fn)(GameObject*)) {
    return Add(name, ArgKind::Object,
               [fn](T& t, const Argument& a) { (t.*fn)(std::get<Ref<GameObject>>(a).get()); });
  }
  TypeBuilder& Operation(const char* name, void (T::*fn)(const std::string&)) {
    return Add(name, ArgKind::Text,
               [fn](T& t, const Argument& a) { (t.*fn)(std::get<std::string>(a)); });
  }
  TypeBuilder& Operation(const char* name, void (T::*fn)(int)) {
    return Add(name, ArgKind::Int, [fn](T& t, const Argument& a) { (t.*fn)(std::get<int>(a)); });
  }
  TypeBuilder& Operation(const char* name, void (T::*fn)(float)) {
    return Add(name, ArgKind::Float,
               [fn](T& t, const Argument& a) { (t.*fn)(std::get<float>(a)); });
  }
  TypeBuilder& Operation(const char* name, void (T::*fn)(bool)) {
    return Add(name, ArgKind::Bool, [fn](T& t, const Argument& a) { (t.*fn)(std::get<bool>(a)); });
  }

 private:
  template <class F>
  static std::function<nlohmann::json(const Component&)> Shown(F T::*member) {
    return [member](const Component& c) {
      return FieldTraits<F>::Show(static_cast<const T&>(c).*member);
    };
  }
  template <class Fn>
  TypeBuilder& Add(const char* name, ArgKind kind, Fn fn) {
    type_.operations_.push_back(OperationInfo{
        name, kind, [fn](Component& c, const Argument& a) { fn(static_cast<T&>(c), a); }});
    return *this;
  }
  ComponentType& type_;
};

class TypeRegistry {
 public:
  static TypeRegistry& Global();

  // Registering the same class again is a no-op, so every entry point may register freely.
  template <class T>
  void Register(std::string name) {
    std::type_index key(typeid(T));
    if (byType_.contains(key)) return;
    auto type = std::make_unique<ComponentType>();
    type->name_ = std::move(name);
    type->factory_ = [] {
      auto c = std::make_unique<T>();
      if constexpr (std::is_base_of_v<Behaviour, T>) c->SetCallbacks(CallbacksOf<T>());
      return std::unique_ptr<Component>(std::move(c));
    };
    TypeBuilder<T> builder(*type);
    T::Declare(builder);
    Add(key, std::move(type));
  }

  const ComponentType* Find(std::string_view name) const;
  const ComponentType* Find(std::type_index type) const;
  std::vector<const ComponentType*> All() const;

 private:
  void Add(std::type_index key, std::unique_ptr<ComponentType> type);
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::map<std::type_index, const ComponentType*> byType_;
};

}  // namespace tw

namespace tw {

template <class C>
std::string FieldTraits<Ref<C>>::Read(const nlohmann::json& v, Ref<C>& out, LoadContext& ctx) {
  GameObject* object = nullptr;
  std::string error = ReadObjectRef(v, object, ctx);
  if (!error.empty()) return error;
  if (!object) {
    out = nullptr;
    return {};
  }
  C* component = object->GetComponent<C>();
  if (!component)
    return "object \"" + object->Path() + "\" has no " + ComponentTypeNameOf(typeid(C));
  out = component;
  return {};
}

template <class C>
nlohmann::json FieldTraits<Ref<C>>::Show(const Ref<C>& v) {
  return ShowObject(v ? &v->Object() : nullptr);
}

}  // namespace tw
