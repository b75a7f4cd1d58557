#pragma once
// How each stand-in network behaves: per network and kind of ad, how often a load fills, how
// long it takes, what a failure says; per network, the least time between two interstitials it
// shows. Defaults come from assets/ads.json; `--ads NETWORK.KEY=VALUE` (every kind) or
// `NETWORK.KIND.KEY=VALUE` changes one for a run.

#include <string>
#include <string_view>

#include "platform/ads/ad_types.h"

namespace tw {

struct AdKindSettings {
  double fill = 1.0;                    // chance, 0 to 1, that a load fills
  double latency = 0.5;                 // seconds from a load to its answer
  std::string fail = "Internal error";  // the message of an error
  bool noFill = true;                   // a failure is "No fill" rather than the error above
  double closeDelay = 2;                // seconds until a full-screen ad's close button shows
  double duration = 5;  // seconds a full-screen ad runs: a video's length, or until it ends
                        // by itself when nobody is there to close it
};

struct AdNetworkSettings {
  AdKindSettings kinds[kAdKindCount];
  double frequencyCap = 0;  // seconds between two interstitials shown; 0: no cap
};

struct AdSettings {
  AdNetworkSettings networks[kAdNetworkCount];

  AdKindSettings& Of(AdNetwork n, AdKind k) {
    return networks[static_cast<int>(n)].kinds[static_cast<int>(k)];
  }
  const AdKindSettings& Of(AdNetwork n, AdKind k) const {
    return networks[static_cast<int>(n)].kinds[static_cast<int>(k)];
  }
  AdNetworkSettings& Of(AdNetwork n) { return networks[static_cast<int>(n)]; }
  const AdNetworkSettings& Of(AdNetwork n) const { return networks[static_cast<int>(n)]; }

  // "admob.fill=0.5", "vexel.rewarded.latency=2", "chartboost.cap=30"; false with `error` set.
  bool Assign(std::string_view assignment, std::string& error);
  // The data file: {"admob": {"fill": 1, "interstitial": {"latency": 2}}, ...}.
  bool Load(const std::string& path, std::string& error);
};

}  // namespace tw
