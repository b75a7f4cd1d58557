#include "platform/ads/ad_settings.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/field_traits.h"
#include "platform/core/scene_loader.h"

namespace tw {

namespace {

constexpr const char* kKeys = "fill, latency, fail, nofill, close, duration, cap";
constexpr const char* kPacingKeys = "start, gap, firstlevel, breaks";
constexpr std::string_view kPacing = "pacing";

// The whole text has to be the number: "2s", " 2" and "" fail. The finite check turns away "inf"
// and "nan", which from_chars accepts.
bool ToNumber(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// In each setter `value` is the text form ("0.5", "true", a message), `shown` how an error names
// what was found (the text given on the command line, or the file's JSON value).
bool ToBool(const std::string& value, const std::string& shown, bool& out, std::string& error) {
  if (value != "true" && value != "false") {
    error = "expected true or false, got " + shown;
    return false;
  }
  out = value == "true";
  return true;
}

bool ToSeconds(const std::string& value, const std::string& shown, double& out,
               std::string& error) {
  if (!ToNumber(value, out) || out < 0) {
    error = "expected a number of seconds, 0 or more, got " + shown;
    return false;
  }
  return true;
}

// One key of one kind.
bool SetKindKey(AdKindSettings& s, std::string_view key, const std::string& value,
                const std::string& shown, std::string& error) {
  if (key == "fail") {
    s.fail = value;
    return true;
  }
  if (key == "nofill") return ToBool(value, shown, s.noFill, error);
  if (key == "fill") {
    double v = 0;
    if (!ToNumber(value, v) || v < 0 || v > 1) {
      error = "expected a chance from 0 to 1, got " + shown;
      return false;
    }
    s.fill = v;
    return true;
  }
  if (key == "latency") return ToSeconds(value, shown, s.latency, error);
  if (key == "close") return ToSeconds(value, shown, s.closeDelay, error);
  if (key == "duration") return ToSeconds(value, shown, s.duration, error);
  error = "no ad setting " + JsonText(std::string(key)) + " (" + kKeys + ")";
  return false;
}

bool SetKey(AdNetworkSettings& n, const AdKind* kind, std::string_view key,
            const std::string& value, const std::string& shown, std::string& error) {
  if (key == "cap") {
    if (kind) {
      // What is wrong is where the cap was put, not its number.
      error = std::string("expected the cap on the network itself, for every kind, got it for \"") +
              AdKindName(*kind) + "\"";
      return false;
    }
    return ToSeconds(value, shown, n.frequencyCap, error);
  }
  if (kind) return SetKindKey(n.kinds[static_cast<int>(*kind)], key, value, shown, error);
  for (AdKindSettings& s : n.kinds)
    if (!SetKindKey(s, key, value, shown, error)) return false;
  return true;
}

bool SetPacingKey(AdPacingSettings& p, std::string_view key, const std::string& value,
                  const std::string& shown, std::string& error) {
  if (key == "firstlevel") return ToBool(value, shown, p.firstLevel, error);
  if (key == "breaks") return ToBool(value, shown, p.breaks, error);
  if (key == "start") return ToSeconds(value, shown, p.start, error);
  if (key == "gap") return ToSeconds(value, shown, p.gap, error);
  error = "no pacing setting " + JsonText(std::string(key)) + " (" + kPacingKeys + ")";
  return false;
}

// A key of the file as an error shows it: quoted and escaped when it is empty or holds a control
// character, so that an error stays one line.
std::string KeyShown(const std::string& key) {
  const bool plain = !key.empty() && std::none_of(key.begin(), key.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
  });
  return plain ? key : JsonText(key);
}

std::string TextOf(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : JsonText(v);
}

// A network's section of the file; on a problem, `key` is the entry it is in ("interstitial.fill").
bool LoadNetwork(AdNetworkSettings& n, const nlohmann::json& entries, std::string& key,
                 std::string& problem) {
  for (const auto& [k, value] : entries.items()) {
    key = KeyShown(k);
    AdKind kind;
    if (ParseAdKind(k, kind) && value.is_object()) {
      for (const auto& [kindKey, v] : value.items())
        if (!SetKey(n, &kind, kindKey, TextOf(v), JsonTypeName(v), problem)) {
          key += "." + KeyShown(kindKey);
          return false;
        }
    } else if (!SetKey(n, nullptr, k, TextOf(value), JsonTypeName(value), problem)) {
      return false;
    }
  }
  return true;
}

bool LoadPacing(AdPacingSettings& p, const nlohmann::json& entries, std::string& key,
                std::string& problem) {
  for (const auto& [k, value] : entries.items()) {
    key = KeyShown(k);
    if (!SetPacingKey(p, k, TextOf(value), JsonTypeName(value), problem)) return false;
  }
  return true;
}

}  // namespace

bool AdSettings::Assign(std::string_view assignment, std::string& error) {
  if (assignment == "pacing=0") {
    pacing = AdPacingSettings();
    return true;
  }
  const size_t eq = assignment.find('=');
  const size_t dot = assignment.find('.');
  if (eq == std::string_view::npos || dot == std::string_view::npos || dot > eq) {
    error =
        "--ads takes NETWORK.KEY=VALUE, NETWORK.KIND.KEY=VALUE, pacing.KEY=VALUE or pacing=0, "
        "got \"" +
        std::string(assignment) + "\"";
    return false;
  }
  std::string_view key = assignment.substr(dot + 1, eq - dot - 1);
  const std::string value(assignment.substr(eq + 1));
  const std::string shown = "\"" + value + "\"";
  // The setting's whole name before what is wrong with it: "admob.fill: expected ...".
  auto named = [&](bool ok) {
    if (!ok) error = std::string(assignment.substr(0, eq)) + ": " + error;
    return ok;
  };
  if (assignment.substr(0, dot) == kPacing)
    return named(SetPacingKey(pacing, key, value, shown, error));
  AdNetwork network;
  if (!ParseAdNetwork(assignment.substr(0, dot), network)) {
    error = "no ad network \"" + std::string(assignment.substr(0, dot)) +
            "\" (admob, audience, vexel, applovin, chartboost)";
    return false;
  }
  AdKind kind;
  const size_t second = key.find('.');
  if (second != std::string_view::npos) {
    if (!ParseAdKind(key.substr(0, second), kind)) {
      error = "no ad kind \"" + std::string(key.substr(0, second)) +
              "\" (banner, interstitial, rewarded)";
      return false;
    }
    return named(SetKey(Of(network), &kind, key.substr(second + 1), value, shown, error));
  }
  return named(SetKey(Of(network), nullptr, key, value, shown, error));
}

// Read like scene data: a syntax error names its line and column, data nested deeper than a
// scene may be is refused before anything reads it, and a bad value names its setting, what it
// expected and what it found.
bool AdSettings::Load(const std::string& path, std::string& error) {
  nlohmann::json root;
  if (!ReadJsonFile(path, root, error)) return false;
  if (!root.is_object()) {
    error = path + ": " + Expected("an object of ad networks", root);
    return false;
  }
  for (const auto& [name, entries] : root.items()) {
    const bool isPacing = name == kPacing;
    AdNetwork network;
    if ((!isPacing && !ParseAdNetwork(name, network)) || !entries.is_object()) {
      error = path + ": " + KeyShown(name) + ": " +
              (entries.is_object() ? "no ad network " + JsonText(name) +
                                         " (admob, audience, vexel, applovin, chartboost) nor "
                                         "\"pacing\""
                                   : Expected("an object of settings", entries));
      return false;
    }
    std::string key, problem;
    const bool ok = isPacing ? LoadPacing(pacing, entries, key, problem)
                             : LoadNetwork(Of(network), entries, key, problem);
    if (!ok) {
      error = path + ": " + name + "." + key + ": " + problem;
      return false;
    }
  }
  return true;
}

}  // namespace tw
