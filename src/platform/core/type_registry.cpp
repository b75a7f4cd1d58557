/*
 * Keeps the table of component types and turns scene JSON into field values and back. Register in
 * the header fills a ComponentType through the class's Declare and hands it to Add, after which
 * both Find overloads and All serve it. The readers share one convention: the result goes out by
 * reference and the returned text is the error, empty on success. The Show functions go the other
 * way, from a live value to the JSON that scene data would hold.
 */
#include "platform/core/type_registry.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>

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
  // With no default in the switch, a compiler can warn about a new ArgKind that has no text. This
  // line answers for a value outside the enumerators.
  return "?";
}

// Matches the exact name in declaration order, so the first of two equal names wins. The pointer
// aims into the fields_ vector and would dangle if another field were added later.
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
  // get() has to come before the move below, which leaves type null. The raw pointer stays good
  // because moving a unique_ptr does not move the ComponentType it owns.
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

// The order is by name, since byName_ is a sorted map. The registry keeps ownership of the types.
std::vector<const ComponentType*> TypeRegistry::All() const {
  std::vector<const ComponentType*> all;
  for (const auto& [name, type] : byName_) all.push_back(type.get());
  return all;
}

// ---- field readers ------------------------------------------------------------------------

std::string JsonText(const nlohmann::json& v) {
  // Text with broken UTF-8 would make dump throw by default; the replace handler puts a substitute
  // character there, so an error message can still be built.
  return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string JsonTypeName(const nlohmann::json& v) {
  if (v.is_number()) return "number " + v.dump();
  if (v.is_string()) return "text " + JsonText(v);
  if (v.is_boolean()) return v.dump();
  if (v.is_null()) return "null";
  if (v.is_object()) return "an object";
  // This test must come before all_of, which is true for an empty list and would give "a list of 0
  // numbers".
  if (v.empty()) return "an empty list";
  bool numbers = std::all_of(v.begin(), v.end(), [](const auto& e) { return e.is_number(); });
  return "a list of " + std::to_string(v.size()) + (numbers ? " numbers" : " entries");
}

std::string Expected(const std::string& what, const nlohmann::json& v) {
  return "expected " + what + ", got " + JsonTypeName(v);
}

std::string ReadFloat(const nlohmann::json& v, float& out) {
  if (!v.is_number()) return Expected("a number", v);
  // Past a float's range the value would turn into infinity and then into NaN in the physics.
  const double d = v.get<double>();
  // A double such as 1e39 is finite but beyond a float's maximum of about 3.4e38, so both tests
  // are needed. On an error, out keeps its old value.
  if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max())
    return "value " + v.dump() + " is out of range for a float";
  out = static_cast<float>(d);
  return {};
}

// out needs room for maxCount floats. A shorter list leaves the rest untouched, and a bad entry
// stops the loop with the earlier ones already written: [1, "x", 2] stores 1 and returns "entry 1:
// expected a number, got text "x"".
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

// Goes through the shortest text that reads back as the same float. Widening 0.1f directly would
// show 0.10000000149011612; here it becomes "0.1", then the double 0.1.
nlohmann::json ShowFloat(float v) {
  char text[32];
  const auto [end, ec] = std::to_chars(std::begin(text), std::end(text), v);
  double shortest = v;
  if (ec == std::errc()) std::from_chars(text, end, shortest);
  return shortest;
}

nlohmann::json ShowFloats(const float* v, size_t count) {
  nlohmann::json shown = nlohmann::json::array();
  for (size_t i = 0; i < count; ++i) shown.push_back(ShowFloat(v[i]));
  return shown;
}

std::string FormatRange(const Range& r) {
  std::ostringstream s;
  s << r.min << " to " << r.max;
  return s.str();
}

namespace {

// Both bounds are allowed values and the first number outside them is reported: 0.5 and 2 against
// 0 to 1 give "expected numbers from 0 to 1, got 2". An empty span passes.
template <class T>
std::string CheckEach(std::span<const T> values, const Range& r) {
  for (T v : values)
    if (v < r.min || v > r.max) {
      std::ostringstream s;
      s << "expected " << (values.size() > 1 ? "numbers" : "a number") << " from " << FormatRange(r)
        << ", got " << v;
      return s.str();
    }
  return {};
}

}  // namespace

std::string CheckRange(std::span<const float> values, const Range& r) {
  return CheckEach(values, r);
}

std::string CheckRange(std::span<const int> values, const Range& r) {
  return CheckEach(values, r);
}

std::string ReadObjectRef(const nlohmann::json& v, GameObject*& out, LoadContext& ctx) {
  // Null is a valid reference to nothing, unlike a path that resolves to nothing, which is an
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

nlohmann::json ShowObject(const GameObject* object) {
  return object ? nlohmann::json(object->Path()) : nlohmann::json();
}

std::string ComponentTypeNameOf(const std::type_info& type) {
  const ComponentType* t = TypeRegistry::Global().Find(std::type_index(type));
  // A class that was never registered falls back to the compiler's name for it, so an error
  // message can name it all the same.
  return t ? t->Name() : std::string(type.name());
}

}  // namespace tw
