/*
 * Turns the ad enums into text by using each value as an index into a table, and two of them back
 * into values by searching the same table. Each table must therefore keep the order of its enum in
 * ad_types.h.
 */
#include "platform/ads/ad_types.h"

#include <cstddef>

namespace tw {

namespace {

constexpr const char* kNetworkNames[kAdNetworkCount] = {"admob", "audience", "vexel", "applovin",
                                                        "chartboost"};
constexpr const char* kNetworkTitles[kAdNetworkCount] = {"AdMob", "Audience Network", "Vexel Ads",
                                                         "AppLovin", "Chartboost"};
constexpr const char* kKindNames[kAdKindCount] = {"banner", "interstitial", "rewarded"};
// Sized by its entries, not by a count constant, so a new AdState without a name here would make
// AdStateName read past the end.
constexpr const char* kStateNames[] = {"loading", "loaded", "failed",
                                       "showing", "closed", "disposed"};

// N comes from the table itself. The match is exact, case included: "vexel" stops at i = 2,
// AdNetwork::Vexel. `out` is left untouched when nothing matches.
template <class E, size_t N>
bool ParseName(std::string_view name, const char* const (&names)[N], E& out) {
  for (size_t i = 0; i < N; ++i)
    if (name == names[i]) {
      out = static_cast<E>(i);
      return true;
    }
  return false;
}

}  // namespace

const char* AdNetworkName(AdNetwork network) {
  return kNetworkNames[static_cast<int>(network)];
}

const char* AdNetworkTitle(AdNetwork network) {
  return kNetworkTitles[static_cast<int>(network)];
}

bool ParseAdNetwork(std::string_view name, AdNetwork& out) {
  return ParseName(name, kNetworkNames, out);
}

const char* AdKindName(AdKind kind) {
  return kKindNames[static_cast<int>(kind)];
}

bool ParseAdKind(std::string_view name, AdKind& out) {
  return ParseName(name, kKindNames, out);
}

const char* AdStateName(AdState state) {
  return kStateNames[static_cast<int>(state)];
}

}  // namespace tw
