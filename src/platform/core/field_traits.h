#pragma once
// How an editor-set field of each C++ type reads its value from scene data. Every reader checks
// the JSON type and range itself (nlohmann's get<int> would silently truncate 1.9 to 1).
// Only the declaration of the JSON value is seen here: nearly every component includes this
// header, and parsing the whole JSON library took most of their compile time. The readers are
// compiled once, in field_traits.cpp (the lists of built-in types are declared extern below).

#include <cstddef>
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json_fwd.hpp>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/core/ref.h"

namespace tw {

class GameObject;
class Component;

// Resolves object paths while a scene's fields are being set.
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // "." is the object carrying the field, "./A/B" and "../A" are relative to it, anything else
  // starts at a root object of the scene being loaded (or one that survives loads).
  virtual GameObject* Resolve(const std::string& path) = 0;
  virtual GameObject& Self() = 0;
};

std::string JsonTypeName(const nlohmann::json& v);
std::string Expected(const std::string& what, const nlohmann::json& v);

// The values that make sense for a number field (a size, a radius, a mass), both ends included;
// given once, where the component declares the field.
struct Range {
  float min;
  float max;
};
std::string FormatRange(const Range& range);
// "" when every value lies in `range`, else an error naming the first that does not.
std::string CheckRange(std::span<const float> values, const Range& range);

// The numbers a field holds, for its range check: a float, a vector's axes, a list's entries.
inline std::span<const float> Floats(const float& v) {
  return {&v, 1};
}
inline std::span<const float> Floats(const glm::vec2& v) {
  return {&v.x, 2};
}
inline std::span<const float> Floats(const glm::vec3& v) {
  return {&v.x, 3};
}
template <class V>
std::span<const float> Floats(const std::vector<V>& list) {
  if (list.empty()) return {};
  return {Floats(list[0]).data(), list.size() * Floats(list[0]).size()};
}

template <class F>
struct FieldTraits;

template <>
struct FieldTraits<int> {
  static std::string Name() { return "int"; }
  static std::string Read(const nlohmann::json& v, int& out, LoadContext& ctx);
};

template <>
struct FieldTraits<float> {
  static std::string Name() { return "float"; }
  static std::string Read(const nlohmann::json& v, float& out, LoadContext& ctx);
};

template <>
struct FieldTraits<bool> {
  static std::string Name() { return "bool"; }
  static std::string Read(const nlohmann::json& v, bool& out, LoadContext& ctx);
};

template <>
struct FieldTraits<std::string> {
  static std::string Name() { return "text"; }
  static std::string Read(const nlohmann::json& v, std::string& out, LoadContext& ctx);
};

template <>
struct FieldTraits<glm::vec2> {
  static std::string Name() { return "vector [x, y]"; }
  static std::string Read(const nlohmann::json& v, glm::vec2& out, LoadContext& ctx);
};

template <>
struct FieldTraits<glm::vec3> {
  static std::string Name() { return "vector [x, y, z]"; }
  static std::string Read(const nlohmann::json& v, glm::vec3& out, LoadContext& ctx);
};

// Colours: [r, g, b] or [r, g, b, a], each 0 to 1.
template <>
struct FieldTraits<glm::vec4> {
  static std::string Name() { return "colour [r, g, b, a]"; }
  static std::string Read(const nlohmann::json& v, glm::vec4& out, LoadContext& ctx);
};

// Reads a list: `resize` is told its length, then `readEntry` reads each entry in turn; the first
// error is returned, naming its entry.
std::string ReadList(const nlohmann::json& v, const std::function<void(size_t)>& resize,
                     const std::function<std::string(const nlohmann::json&, size_t)>& readEntry);

template <class E>
struct FieldTraits<std::vector<E>> {
  static std::string Name() { return "list of " + FieldTraits<E>::Name(); }
  static std::string Read(const nlohmann::json& v, std::vector<E>& out, LoadContext& ctx) {
    std::vector<E> items;
    std::string error = ReadList(
        v, [&](size_t count) { items.resize(count); },
        [&](const nlohmann::json& entry, size_t i) {
          return FieldTraits<E>::Read(entry, items[i], ctx);
        });
    if (error.empty()) out = std::move(items);
    return error;
  }
};

template <>
struct FieldTraits<Ref<GameObject>> {
  static std::string Name() { return "path to an object"; }
  static std::string Read(const nlohmann::json& v, Ref<GameObject>& out, LoadContext& ctx);
};

std::string ReadObjectRef(const nlohmann::json& v, GameObject*& out, LoadContext& ctx);
std::string ComponentTypeNameOf(const std::type_info& type);

// A reference to a component: the path of the object that carries it.
template <class C>
struct FieldTraits<Ref<C>> {
  static std::string Name() { return "path to an object with " + ComponentTypeNameOf(typeid(C)); }
  static std::string Read(const nlohmann::json& v, Ref<C>& out, LoadContext& ctx);
};

// The lists of built-in types, compiled once in field_traits.cpp.
extern template struct FieldTraits<std::vector<int>>;
extern template struct FieldTraits<std::vector<float>>;
extern template struct FieldTraits<std::vector<std::string>>;
extern template struct FieldTraits<std::vector<glm::vec2>>;
extern template struct FieldTraits<std::vector<glm::vec3>>;
extern template struct FieldTraits<std::vector<glm::vec4>>;
extern template struct FieldTraits<std::vector<Ref<GameObject>>>;

}  // namespace tw
