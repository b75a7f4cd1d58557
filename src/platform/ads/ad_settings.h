#pragma once
// How each stand-in network behaves: per network and kind of ad, how often a load fills, how
// long it takes, what a failure says; per network, the least time between two interstitials it
// shows. Beside them, how the game's ad manager paces the interstitials it is asked for.
// Defaults come from assets/ads.json; `--ads NETWORK.KEY=VALUE` (every kind),
// `NETWORK.KIND.KEY=VALUE` or `pacing.KEY=VALUE` changes one for a run, `pacing=0` leaves out
// every pacing rule.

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

// The ad manager's pacing of interstitials, read by the manager at every request. A rule at 0
// or false is left out; with every rule out the manager shows what each request finds ready.
struct AdPacingSettings {
  double start = 0;         // seconds from the start of the game before the first interstitial
  double gap = 0;           // seconds from one interstitial shown (any network) to the next
  bool firstLevel = false;  // none before the player has completed a level or a lesson
  bool breaks = false;      // only at breaks in play: never in flight, nor over a lost level
};

struct AdSettings {
  AdNetworkSettings networks[kAdNetworkCount];
  AdPacingSettings pacing;

  AdKindSettings& Of(AdNetwork n, AdKind k) {
    return networks[static_cast<int>(n)].kinds[static_cast<int>(k)];
  }
  const AdKindSettings& Of(AdNetwork n, AdKind k) const {
    return networks[static_cast<int>(n)].kinds[static_cast<int>(k)];
  }
  AdNetworkSettings& Of(AdNetwork n) { return networks[static_cast<int>(n)]; }
  const AdNetworkSettings& Of(AdNetwork n) const { return networks[static_cast<int>(n)]; }

  // "admob.fill=0.5", "vexel.rewarded.latency=2", "chartboost.cap=30", "pacing.gap=60",
  // "pacing=0"; false with `error` set.
  bool Assign(std::string_view assignment, std::string& error);
  // The data file: {"admob": {"fill": 1, "interstitial": {"latency": 2}}, ...,
  // "pacing": {"start": 180, ...}}.
  bool Load(const std::string& path, std::string& error);
};

}  // namespace tw
