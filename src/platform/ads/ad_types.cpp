#include "platform/ads/ad_types.h"

namespace tw {

namespace {

constexpr const char* kNetworkNames[kAdNetworkCount] = {"admob", "audience", "vexel", "applovin",
                                                        "chartboost"};
constexpr const char* kNetworkTitles[kAdNetworkCount] = {"AdMob", "Audience Network", "Vexel Ads",
                                                         "AppLovin", "Chartboost"};
constexpr const char* kKindNames[kAdKindCount] = {"banner", "interstitial", "rewarded"};

}  // namespace

const char* AdNetworkName(AdNetwork network) {
  return kNetworkNames[static_cast<int>(network)];
}

const char* AdNetworkTitle(AdNetwork network) {
  return kNetworkTitles[static_cast<int>(network)];
}

bool ParseAdNetwork(std::string_view name, AdNetwork& out) {
  for (int i = 0; i < kAdNetworkCount; ++i)
    if (name == kNetworkNames[i]) {
      out = static_cast<AdNetwork>(i);
      return true;
    }
  return false;
}

const char* AdKindName(AdKind kind) {
  return kKindNames[static_cast<int>(kind)];
}

bool ParseAdKind(std::string_view name, AdKind& out) {
  for (int i = 0; i < kAdKindCount; ++i)
    if (name == kKindNames[i]) {
      out = static_cast<AdKind>(i);
      return true;
    }
  return false;
}

}  // namespace tw
