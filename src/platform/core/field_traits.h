#pragma once
// How an editor-set field of each C++ type reads its value from scene data, and shows its current
// value in the same form (for play scripts' `print PATH COMPONENT`). Every reader checks the JSON
// type and range itself (nlohmann's get<int> would silently truncate 1.9 to 1).

#include <climits>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <span>
#include <string>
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

// The value as JSON text; bytes that are not UTF-8 (a play script's word) show as U+FFFD rather
// than stopping the game.
std::string JsonText(const nlohmann::json& v);
std::string JsonTypeName(const nlohmann::json& v);
std::string Expected(const std::string& what, const nlohmann::json& v);

// The values that make sense for a number field (a size, a radius, a mass, a count), both ends
// included; given once, where the component declares the field.
struct Range {
  double min;
  double max;
};
std::string FormatRange(const Range& range);
// "" when every value lies in `range`, else an error naming the first that does not.
std::string CheckRange(std::span<const float> values, const Range& range);
std::string CheckRange(std::span<const int> values, const Range& range);

// The numbers a field holds, for its range check: a number, a vector's axes, a list's entries.
inline std::span<const float> Numbers(const float& v) {
  return {&v, 1};
}
inline std::span<const int> Numbers(const int& v) {
  return {&v, 1};
}
inline std::span<const float> Numbers(const glm::vec2& v) {
  return {&v.x, 2};
}
inline std::span<const float> Numbers(const glm::vec3& v) {
  return {&v.x, 3};
}
template <class V>
auto Numbers(const std::vector<V>& list) -> decltype(Numbers(list.front())) {
  if (list.empty()) return {};
  return {Numbers(list[0]).data(), list.size() * Numbers(list[0]).size()};
}

template <class F>
struct FieldTraits;

template <>
struct FieldTraits<int> {
  static std::string Name() { return "int"; }
  static std::string Read(const nlohmann::json& v, int& out, LoadContext&) {
    if (!v.is_number_integer()) return Expected("a whole number", v);
    long long n = v.get<long long>();
    if (v.is_number_unsigned() && v.get<unsigned long long>() > LLONG_MAX) n = LLONG_MAX;
    if (n < INT_MIN || n > INT_MAX) return "value " + v.dump() + " is out of range for an int";
    out = static_cast<int>(n);
    return {};
  }
  static nlohmann::json Show(int v) { return v; }
};

std::string ReadFloat(const nlohmann::json& v, float& out);  // finite, in a float's range
// As a float's shortest decimal: 0.3f shows as 0.3, not 0.30000001192092896.
nlohmann::json ShowFloat(float v);
nlohmann::json ShowFloats(const float* v, size_t count);

template <>
struct FieldTraits<float> {
  static std::string Name() { return "float"; }
  static std::string Read(const nlohmann::json& v, float& out, LoadContext&) {
    return ReadFloat(v, out);
  }
  static nlohmann::json Show(float v) { return ShowFloat(v); }
};

template <>
struct FieldTraits<bool> {
  static std::string Name() { return "bool"; }
  static std::string Read(const nlohmann::json& v, bool& out, LoadContext&) {
    if (!v.is_boolean()) return Expected("true or false", v);
    out = v.get<bool>();
    return {};
  }
  static nlohmann::json Show(bool v) { return v; }
};

template <>
struct FieldTraits<std::string> {
  static std::string Name() { return "text"; }
  static std::string Read(const nlohmann::json& v, std::string& out, LoadContext&) {
    if (!v.is_string()) return Expected("a text", v);
    out = v.get<std::string>();
    return {};
  }
  static nlohmann::json Show(const std::string& v) { return v; }
};

std::string ReadFloats(const nlohmann::json& v, float* out, size_t minCount, size_t maxCount);

template <>
struct FieldTraits<glm::vec2> {
  static std::string Name() { return "vector [x, y]"; }
  static std::string Read(const nlohmann::json& v, glm::vec2& out, LoadContext&) {
    return ReadFloats(v, &out.x, 2, 2);
  }
  static nlohmann::json Show(const glm::vec2& v) { return ShowFloats(&v.x, 2); }
};

template <>
struct FieldTraits<glm::vec3> {
  static std::string Name() { return "vector [x, y, z]"; }
  static std::string Read(const nlohmann::json& v, glm::vec3& out, LoadContext&) {
    return ReadFloats(v, &out.x, 3, 3);
  }
  static nlohmann::json Show(const glm::vec3& v) { return ShowFloats(&v.x, 3); }
};

// Colours: [r, g, b] or [r, g, b, a], each 0 to 1.
template <>
struct FieldTraits<glm::vec4> {
  static std::string Name() { return "colour [r, g, b, a]"; }
  static std::string Read(const nlohmann::json& v, glm::vec4& out, LoadContext&) {
    out.a = 1.0f;
    return ReadFloats(v, &out.x, 3, 4);
  }
  static nlohmann::json Show(const glm::vec4& v) { return ShowFloats(&v.x, 4); }
};

template <class E>
struct FieldTraits<std::vector<E>> {
  static std::string Name() { return "list of " + FieldTraits<E>::Name(); }
  static std::string Read(const nlohmann::json& v, std::vector<E>& out, LoadContext& ctx) {
    if (!v.is_array()) return Expected("a list", v);
    std::vector<E> items(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      std::string error = FieldTraits<E>::Read(v[i], items[i], ctx);
      if (!error.empty()) return "entry " + std::to_string(i) + ": " + error;
    }
    out = std::move(items);
    return {};
  }
  static nlohmann::json Show(const std::vector<E>& list) {
    nlohmann::json shown = nlohmann::json::array();
    for (const E& e : list) shown.push_back(FieldTraits<E>::Show(e));
    return shown;
  }
};

std::string ReadObjectRef(const nlohmann::json& v, GameObject*& out, LoadContext& ctx);
nlohmann::json ShowObject(const GameObject* object);  // its path, or null

template <>
struct FieldTraits<Ref<GameObject>> {
  static std::string Name() { return "path to an object"; }
  static std::string Read(const nlohmann::json& v, Ref<GameObject>& out, LoadContext& ctx) {
    GameObject* object = nullptr;
    std::string error = ReadObjectRef(v, object, ctx);
    if (error.empty()) out = object;
    return error;
  }
  static nlohmann::json Show(const Ref<GameObject>& v) { return ShowObject(v.get()); }
};

std::string ComponentTypeNameOf(const std::type_info& type);

// A reference to a component: the path of the object that carries it.
template <class C>
struct FieldTraits<Ref<C>> {
  static std::string Name() { return "path to an object with " + ComponentTypeNameOf(typeid(C)); }
  static std::string Read(const nlohmann::json& v, Ref<C>& out, LoadContext& ctx);
  static nlohmann::json Show(const Ref<C>& v);
};

}  // namespace tw
