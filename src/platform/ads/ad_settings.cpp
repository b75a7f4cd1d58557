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

bool ToNumber(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// One key of one kind; `value` is the text form ("0.5", "true", a message), `shown` how an error
// names what was found (the text given on the command line, or the file's JSON value).
bool SetKindKey(AdKindSettings& s, std::string_view key, const std::string& value,
                const std::string& shown, std::string& error) {
  if (key == "fail") {
    s.fail = value;
    return true;
  }
  if (key == "nofill") {
    if (value != "true" && value != "false") {
      error = "expected true or false, got " + shown;
      return false;
    }
    s.noFill = value == "true";
    return true;
  }
  if (key != "fill" && key != "latency" && key != "close" && key != "duration") {
    error = "no ad setting " + JsonText(std::string(key)) + " (" + kKeys + ")";
    return false;
  }
  double v = 0;
  if (key == "fill" && (!ToNumber(value, v) || v < 0 || v > 1)) {
    error = "expected a chance from 0 to 1, got " + shown;
    return false;
  }
  if (!ToNumber(value, v) || v < 0) {
    error = "expected a number of seconds, 0 or more, got " + shown;
    return false;
  }
  if (key == "fill") {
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
            const std::string& value, const std::string& shown, std::string& error) {
  if (key == "cap") {
    double v = 0;
    if (kind) {
      // What is wrong is where the cap was put, not its number.
      error = std::string("expected the cap on the network itself, for every kind, got it for \"") +
              AdKindName(*kind) + "\"";
      return false;
    }
    if (!ToNumber(value, v) || v < 0) {
      error = "expected a number of seconds, 0 or more, got " + shown;
      return false;
    }
    n.frequencyCap = v;
    return true;
  }
  if (kind) return SetKindKey(n.kinds[static_cast<int>(*kind)], key, value, shown, error);
  for (AdKindSettings& s : n.kinds)
    if (!SetKindKey(s, key, value, shown, error)) return false;
  return true;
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

}  // namespace

bool AdSettings::Assign(std::string_view assignment, std::string& error) {
  const size_t eq = assignment.find('=');
  const size_t dot = assignment.find('.');
  if (eq == std::string_view::npos || dot == std::string_view::npos || dot > eq) {
    error = "--ads takes NETWORK.KEY=VALUE or NETWORK.KIND.KEY=VALUE, got \"" +
            std::string(assignment) + "\"";
    return false;
  }
  AdNetwork network;
  if (!ParseAdNetwork(assignment.substr(0, dot), network)) {
    error = "no ad network \"" + std::string(assignment.substr(0, dot)) +
            "\" (admob, audience, vexel, applovin, chartboost)";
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
    AdNetwork network;
    if (!ParseAdNetwork(name, network) || !entries.is_object()) {
      error = path + ": " + KeyShown(name) + ": " +
              (entries.is_object() ? "no ad network " + JsonText(name) +
                                         " (admob, audience, vexel, applovin, chartboost)"
                                   : Expected("the network's settings, an object", entries));
      return false;
    }
    for (const auto& [key, value] : entries.items()) {
      AdKind kind;
      std::string problem;
      std::string where = name + "." + KeyShown(key);
      bool ok = true;
      if (ParseAdKind(key, kind) && value.is_object()) {
        for (const auto& [k, v] : value.items())
          if (ok && !SetKey(Of(network), &kind, k, TextOf(v), JsonTypeName(v), problem)) {
            ok = false;
            where += "." + KeyShown(k);
          }
      } else {
        ok = SetKey(Of(network), nullptr, key, TextOf(value), JsonTypeName(value), problem);
      }
      if (!ok) {
        error = path + ": " + where + ": " + problem;
        return false;
      }
    }
  }
  return true;
}

}  // namespace tw
