#pragma once
// Names shared by the five ad network stand-ins: which network, which kind of ad, and the state
// every ad object goes through.

#include <string>
#include <string_view>

namespace tw {

enum class AdNetwork { Admob, Audience, Vexel, AppLovin, Chartboost };
constexpr int kAdNetworkCount = 5;

enum class AdKind { Banner, Interstitial, Rewarded };
constexpr int kAdKindCount = 3;

// Loading → loaded or failed; loaded → showing → closed; any → disposed, for good.
enum class AdState { Loading, Loaded, Failed, Showing, Closed, Disposed };
const char* AdStateName(AdState state);  // "loading", "loaded", ...

// "admob", "audience", "vexel", "applovin", "chartboost": the names options and scripts use.
const char* AdNetworkName(AdNetwork network);
// "AdMob", "Audience Network", ...: what an ad on screen says it is from.
const char* AdNetworkTitle(AdNetwork network);
bool ParseAdNetwork(std::string_view name, AdNetwork& out);
// "banner", "interstitial", "rewarded".
const char* AdKindName(AdKind kind);
bool ParseAdKind(std::string_view name, AdKind& out);

inline const char* BoolText(bool b) {
  return b ? "true" : "false";
}

// What the next loads of one network and kind come to, forced by a play script or a test.
enum class AdOutcome { Drawn, Ready, NoFill, Fail };

}  // namespace tw
