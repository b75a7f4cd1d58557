/*
 * Reads scene data from JSON into typed fields, checking type and range before a value is stored.
 * Readers share one convention: an empty string means success, anything else is the error text.
 * List readers put the entry's index in front of an inner error, so a bad third element reads
 * "entry 2: expected a number, got null".
 */
#include "platform/core/field_traits.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

namespace tw {

std::string JsonTypeName(const nlohmann::json& v) {
  if (v.is_number()) return "number " + v.dump();
  if (v.is_string()) return "text " + v.dump();
  if (v.is_boolean()) return v.dump();
  if (v.is_null()) return "null";
  if (v.is_object()) return "an object";
  if (v.empty()) return "an empty list";
  // An empty list was dealt with above; all_of would call it a list of numbers.
  bool numbers = std::all_of(v.begin(), v.end(), [](const auto& e) { return e.is_number(); });
  return "a list of " + std::to_string(v.size()) + (numbers ? " numbers" : " entries");
}

std::string Expected(const std::string& what, const nlohmann::json& v) {
  return "expected " + what + ", got " + JsonTypeName(v);
}

namespace {

std::string ReadFloat(const nlohmann::json& v, float& out) {
  if (!v.is_number()) return Expected("a number", v);
  // Past a float's range the value would turn into infinity and then into NaN in the physics.
  const double d = v.get<double>();
  // Compared as a double, before narrowing: 1e39 is finite here but beyond the largest float,
  // about 3.4e38.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
    return "value " + v.dump() + " is out of range for a float";
  out = static_cast<float>(d);
  return {};
}

// `out` must have room for maxCount floats in a row. Entries are written as they are read, so an
// error at entry 2 leaves entries 0 and 1 changed.
std::string ReadFloats(const nlohmann::json& v, float* out, size_t minCount, size_t maxCount) {
  std::string what = minCount == maxCount ? "a list of " + std::to_string(minCount) + " numbers"
                                          : "a list of " + std::to_string(minCount) + " to " +
                                                std::to_string(maxCount) + " numbers";
  if (!v.is_array() || v.size() < minCount || v.size() > maxCount) return Expected(what, v);
  for (size_t i = 0; i < v.size(); ++i)
    if (std::string error = ReadFloat(v[i], out[i]); !error.empty())
      return "entry " + std::to_string(i) + ": " + error;
  return {};
}

}  // namespace

std::string FormatRange(const Range& r) {
  std::ostringstream s;
  // A stream prints whole numbers plainly, "0 to 1", where std::to_string would give "0.000000 to
  // 1.000000".
  s << r.min << " to " << r.max;
  return s.str();
}

// Both ends are allowed and the first value outside is reported: 0.5 and 2 against 0 to 1 give
// "expected numbers from 0 to 1, got 2".
std::string CheckRange(std::span<const float> values, const Range& r) {
  for (float v : values)
    if (v < r.min || v > r.max) {
      std::ostringstream s;
      s << "expected " << (values.size() > 1 ? "numbers" : "a number") << " from " << FormatRange(r)
        << ", got " << v;
      return s.str();
    }
  return {};
}

std::string ReadObjectRef(const nlohmann::json& v, GameObject*& out, LoadContext& ctx) {
  // Null is a valid value meaning no object, unlike a path that resolves to nothing, which is an
  // error.
  if (v.is_null()) {
    out = nullptr;
    return {};
  }
  if (!v.is_string()) return Expected("a path to an object", v);
  std::string path = v.get<std::string>();
  out = ctx.Resolve(path);
  if (!out) return "no object at \"" + path + "\"";
  return {};
}

std::string ReadList(const nlohmann::json& v, const std::function<void(size_t)>& resize,
                     const std::function<std::string(const nlohmann::json&, size_t)>& readEntry) {
  if (!v.is_array()) return Expected("a list", v);
  // Sized before any entry is read, so readEntry can write to its index. A failing entry leaves
  // the list resized and partly filled.
  resize(v.size());
  for (size_t i = 0; i < v.size(); ++i)
    if (std::string error = readEntry(v[i], i); !error.empty())
      return "entry " + std::to_string(i) + ": " + error;
  return {};
}

std::string FieldTraits<int>::Read(const nlohmann::json& v, int& out, LoadContext&) {
  // Goes by how the number is written: 2.0 is a float in JSON terms and is refused.
  if (!v.is_number_integer()) return Expected("a whole number", v);
  long long n = v.get<long long>();
  // Above LLONG_MAX the conversion to long long would wrap: 18446744073709551615 would become -1
  // and pass the int check. Clamping makes the next line refuse it.
  if (v.is_number_unsigned() && v.get<unsigned long long>() > LLONG_MAX) n = LLONG_MAX;
  if (n < INT_MIN || n > INT_MAX) return "value " + v.dump() + " is out of range for an int";
  out = static_cast<int>(n);
  return {};
}

std::string FieldTraits<float>::Read(const nlohmann::json& v, float& out, LoadContext&) {
  return ReadFloat(v, out);
}

std::string FieldTraits<bool>::Read(const nlohmann::json& v, bool& out, LoadContext&) {
  // Numbers are not converted, so 0 and 1 are refused.
  if (!v.is_boolean()) return Expected("true or false", v);
  out = v.get<bool>();
  return {};
}

std::string FieldTraits<std::string>::Read(const nlohmann::json& v, std::string& out,
                                           LoadContext&) {
  if (!v.is_string()) return Expected("a text", v);
  out = v.get<std::string>();
  return {};
}

std::string FieldTraits<glm::vec2>::Read(const nlohmann::json& v, glm::vec2& out, LoadContext&) {
  // Relies on the vector's components lying next to each other, starting at x.
  return ReadFloats(v, &out.x, 2, 2);
}

std::string FieldTraits<glm::vec3>::Read(const nlohmann::json& v, glm::vec3& out, LoadContext&) {
  return ReadFloats(v, &out.x, 3, 3);
}

std::string FieldTraits<glm::vec4>::Read(const nlohmann::json& v, glm::vec4& out, LoadContext&) {
  // Opaque unless a fourth entry overwrites it: [1, 0, 0] reads as [1, 0, 0, 1].
  out.a = 1.0f;
  return ReadFloats(v, &out.x, 3, 4);
}

std::string FieldTraits<Ref<GameObject>>::Read(const nlohmann::json& v, Ref<GameObject>& out,
                                               LoadContext& ctx) {
  // Read into a local first, so `out` keeps its former reference when the path is wrong.
  GameObject* object = nullptr;
  std::string error = ReadObjectRef(v, object, ctx);
  if (error.empty()) out = object;
  return error;
}

// Explicit instantiation compiles every member of these list readers here, whether or not it is
// used.
template struct FieldTraits<std::vector<int>>;
template struct FieldTraits<std::vector<float>>;
template struct FieldTraits<std::vector<std::string>>;
template struct FieldTraits<std::vector<glm::vec2>>;
template struct FieldTraits<std::vector<glm::vec3>>;
template struct FieldTraits<std::vector<glm::vec4>>;
template struct FieldTraits<std::vector<Ref<GameObject>>>;

}  // namespace tw
