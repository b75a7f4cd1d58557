#include "platform/ads/ad_settings.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/files.h"

namespace tw {

namespace {

constexpr const char* kKeys = "fill, latency, fail, nofill, close, duration, cap";
constexpr const char* kPacingKeys = "start, gap, firstlevel, breaks";
constexpr std::string_view kPacing = "pacing";

bool ToNumber(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool ToBool(std::string_view key, const std::string& value, bool& out, std::string& error) {
  if (value != "true" && value != "false") {
    error = std::string(key) + " takes true or false, got \"" + value + "\"";
    return false;
  }
  out = value == "true";
  return true;
}

// One key of one kind; `value` is the text form ("0.5", "true", a message).
bool SetKindKey(AdKindSettings& s, std::string_view key, const std::string& value,
                std::string& error) {
  if (key == "fail") {
    s.fail = value;
    return true;
  }
  if (key == "nofill") return ToBool(key, value, s.noFill, error);
  if (key != "fill" && key != "latency" && key != "close" && key != "duration") {
    error = "no ad setting \"" + std::string(key) + "\" (" + kKeys + ")";
    return false;
  }
  double v = 0;
  if (!ToNumber(value, v) || v < 0) {
    error = std::string(key) + " takes a number of 0 or more, got \"" + value + "\"";
    return false;
  }
  if (key == "fill") {
    if (v > 1) {
      error = "fill takes a chance from 0 to 1, got \"" + value + "\"";
      return false;
    }
    s.fill = v;
  } else if (key == "latency") {
    s.latency = v;
  } else if (key == "close") {
    s.closeDelay = v;
  } else {
    s.duration = v;
  }
  return true;
}

bool SetKey(AdNetworkSettings& n, const AdKind* kind, std::string_view key,
            const std::string& value, std::string& error) {
  if (key == "cap") {
    double v = 0;
    if (kind || !ToNumber(value, v) || v < 0) {
      error = "cap is a network's number of seconds of 0 or more, got \"" + value + "\"";
      return false;
    }
    n.frequencyCap = v;
    return true;
  }
  if (kind) return SetKindKey(n.kinds[static_cast<int>(*kind)], key, value, error);
  for (AdKindSettings& s : n.kinds)
    if (!SetKindKey(s, key, value, error)) return false;
  return true;
}

bool SetPacingKey(AdPacingSettings& p, std::string_view key, const std::string& value,
                  std::string& error) {
  if (key == "firstlevel") return ToBool(key, value, p.firstLevel, error);
  if (key == "breaks") return ToBool(key, value, p.breaks, error);
  if (key != "start" && key != "gap") {
    error = "no pacing setting \"" + std::string(key) + "\" (" + kPacingKeys + ")";
    return false;
  }
  double v = 0;
  if (!ToNumber(value, v) || v < 0) {
    error = std::string(key) + " takes a number of seconds of 0 or more, got \"" + value + "\"";
    return false;
  }
  (key == "start" ? p.start : p.gap) = v;
  return true;
}

std::string TextOf(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

// A network's section of the file; on a problem, `key` is the entry it is in.
bool LoadNetwork(AdNetworkSettings& n, const nlohmann::json& entries, std::string& key,
                 std::string& problem) {
  for (const auto& [k, value] : entries.items()) {
    key = k;
    AdKind kind;
    if (ParseAdKind(k, kind) && value.is_object()) {
      for (const auto& [kindKey, v] : value.items())
        if (!SetKey(n, &kind, kindKey, TextOf(v), problem)) return false;
    } else if (!SetKey(n, nullptr, k, TextOf(value), problem)) {
      return false;
    }
  }
  return true;
}

bool LoadPacing(AdPacingSettings& p, const nlohmann::json& entries, std::string& key,
                std::string& problem) {
  for (const auto& [k, value] : entries.items()) {
    key = k;
    if (!SetPacingKey(p, k, TextOf(value), problem)) return false;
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
  if (assignment.substr(0, dot) == kPacing)
    return SetPacingKey(pacing, assignment.substr(dot + 1, eq - dot - 1),
                        std::string(assignment.substr(eq + 1)), error);
  AdNetwork network;
  if (!ParseAdNetwork(assignment.substr(0, dot), network)) {
    error = "no ad network \"" + std::string(assignment.substr(0, dot)) +
            "\" (admob, audience, vexel, applovin, chartboost)";
    return false;
  }
  std::string_view key = assignment.substr(dot + 1, eq - dot - 1);
  const std::string value(assignment.substr(eq + 1));
  AdKind kind;
  const size_t second = key.find('.');
  if (second != std::string_view::npos) {
    if (!ParseAdKind(key.substr(0, second), kind)) {
      error = "no ad kind \"" + std::string(key.substr(0, second)) +
              "\" (banner, interstitial, rewarded)";
      return false;
    }
    return SetKey(Of(network), &kind, key.substr(second + 1), value, error);
  }
  return SetKey(Of(network), nullptr, key, value, error);
}

bool AdSettings::Load(const std::string& path, std::string& error) {
  std::string text;
  if (!ReadTextFile(path, text)) {
    error = path + ": cannot open the ad settings";
    return false;
  }
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object()) {
    error = path + ": the ad settings are not a JSON object";
    return false;
  }
  for (const auto& [name, entries] : root.items()) {
    const bool isPacing = name == kPacing;
    AdNetwork network;
    if ((!isPacing && !ParseAdNetwork(name, network)) || !entries.is_object()) {
      error = path + ": \"" + name + "\" is neither an ad network nor \"pacing\" with its settings";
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
