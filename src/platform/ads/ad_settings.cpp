/*
 * Turns text into ad settings, either one assignment or a whole JSON file. Assign and Load both
 * work out the network and the optional kind, then hand the key and its text to SetKey, which
 * takes the cap itself and passes other keys to SetKindKey. A failing step returns false with a
 * message, to which Load adds the path and key. Load writes values as it goes, so those set before
 * a failure stay set.
 */
#include "platform/ads/ad_settings.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/files.h"

namespace tw {

namespace {

constexpr const char* kKeys = "fill, latency, fail, nofill, close, duration, cap";

// The whole text has to be the number: "2s", " 2" and "" fail. The finite check turns away "inf"
// and "nan", which from_chars accepts.
bool ToNumber(std::string_view text, double& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

// One key of one kind; `value` is the text form ("0.5", "true", a message).
bool SetKindKey(AdKindSettings& s, std::string_view key, const std::string& value,
                std::string& error) {
  if (key == "fail") {
    s.fail = value;
    return true;
  }
  if (key == "nofill") {
    if (value != "true" && value != "false") {
      error = "nofill takes true or false, got \"" + value + "\"";
      return false;
    }
    s.noFill = value == "true";
    return true;
  }
  // Unknown keys stop here, before the number is parsed, so a misspelt key is reported as such and
  // not as a bad value. "cap" does not reach this point from SetKey.
  if (key != "fill" && key != "latency" && key != "close" && key != "duration") {
    error = "no ad setting \"" + std::string(key) + "\" (" + kKeys + ")";
    return false;
  }
  double v = 0;
  if (!ToNumber(value, v) || v < 0) {
    error = std::string(key) + " takes a number of 0 or more, got \"" + value + "\"";
    return false;
  }
  // Only fill has an upper bound: "1.5" passes the check above and is refused here, while a
  // latency of 1.5 is fine.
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

// A null `kind` means every kind of the network. The cap belongs to the network as a whole, so
// "vexel.rewarded.cap=30" is refused even though 30 is a valid number.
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
  // The checks depend on the key and value alone, so a bad value fails on the first kind, before
  // any kind has changed.
  for (AdKindSettings& s : n.kinds)
    if (!SetKindKey(s, key, value, error)) return false;
  return true;
}

std::string TextOf(const nlohmann::json& v) {
  return v.is_string() ? v.get<std::string>() : v.dump();
}

}  // namespace

bool AdSettings::Assign(std::string_view assignment, std::string& error) {
  const size_t eq = assignment.find('=');
  const size_t dot = assignment.find('.');
  // The dot has to come before the '=', or it belongs to the value: in "admob=0.5" the dot is at 7
  // and the '=' at 5, so no network is named.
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
  // For "vexel.rewarded.latency=2" the dot is at 5 and the '=' at 22, so the key is the 16
  // characters "rewarded.latency". Its own dot at 8 then splits it into kind and setting.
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
  // With exceptions off, malformed text gives a discarded value, which the object test below
  // refuses along with arrays and plain values.
  nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
  if (!root.is_object()) {
    error = path + ": the ad settings are not a JSON object";
    return false;
  }
  for (const auto& [name, entries] : root.items()) {
    AdNetwork network;
    if (!ParseAdNetwork(name, network) || !entries.is_object()) {
      error = path + ": \"" + name + "\" is not an ad network with its settings";
      return false;
    }
    for (const auto& [key, value] : entries.items()) {
      AdKind kind;
      std::string problem;
      bool ok = true;
      // A kind's name with a value that is not an object goes to the other branch and fails there
      // as an unknown setting.
      if (ParseAdKind(key, kind) && value.is_object()) {
        // After the first failure the remaining keys are skipped, so `problem` keeps that
        // failure's message.
        for (const auto& [k, v] : value.items())
          ok = ok && SetKey(Of(network), &kind, k, TextOf(v), problem);
      } else {
        ok = SetKey(Of(network), nullptr, key, TextOf(value), problem);
      }
      if (!ok) {
        error = path + ": " + name + "." + key + ": " + problem;
        return false;
      }
    }
  }
  return true;
}

}  // namespace tw
