#include "platform/core/type_registry.h"

#include "platform/core/log.h"

namespace tw {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "no argument";
    case ArgKind::Object:
      return "an object";
    case ArgKind::Text:
      return "a text";
    case ArgKind::Int:
      return "an int";
    case ArgKind::Float:
      return "a float";
    case ArgKind::Bool:
      return "a bool";
  }
  return "?";
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
  for (const FieldInfo& f : fields_)
    if (f.name == name) return &f;
  return nullptr;
}

const OperationInfo* ComponentType::FindOperation(std::string_view name) const {
  for (const OperationInfo& op : operations_)
    if (op.name == name) return &op;
  return nullptr;
}

TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;
  return registry;
}

void TypeRegistry::Add(std::type_index key, std::unique_ptr<ComponentType> type) {
  TW_ASSERT(!byName_.contains(type->Name()),
            "two component classes registered under one name: give each its own name");
  byType_.emplace(key, type.get());
  std::string name = type->Name();
  byName_.emplace(std::move(name), std::move(type));
}

const ComponentType* TypeRegistry::Find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::Find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::All() const {
  std::vector<const ComponentType*> all;
  for (const auto& [name, type] : byName_) all.push_back(type.get());
  return all;
}

std::string ComponentTypeNameOf(const std::type_info& type) {
  const ComponentType* t = TypeRegistry::Global().Find(std::type_index(type));
  return t ? t->Name() : std::string(type.name());
}

}  // namespace tw
