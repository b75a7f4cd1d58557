/*
 * Turns AppLovin's event texts into log lines and keeps one ad of each kind coming. Every text
 * passes through both handlers, and each acts on the first word it recognises and ignores the
 * rest. The two word lists do not overlap: "LOADEDREWARDED", for example, matches nothing in the
 * interstitial handler.
 */
#include "ads/applovin_custom_events.h"

#include "ads/ads_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"

namespace {

bool Contains(const std::string& text, const char* word) {
  // A match at position 0 counts too, hence the comparison with npos.
  return text.find(word) != std::string::npos;
}

}  // namespace

void ApplovinCustomEvents::Declare(tw::TypeBuilder<ApplovinCustomEvents>&) {}

void ApplovinCustomEvents::onAppLovinEventReceived(const std::string& ev) {
  InterstitialEvent(ev);
  RewardedEvent(ev);
}

void ApplovinCustomEvents::InterstitialEvent(const std::string& ev) {
  if (Contains(ev, "DISPLAYEDINTER")) {
    AdsManager::LayerLog("Applovin interstitial is shown now");
  } else if (Contains(ev, "HIDDENINTER")) {
    AdsManager::LayerLog("Applovin interstitial was closed");
    // Goes straight to the SDK, so it needs no manager instance. The new preload is what
    // Show_Priority_InterStitialAd later asks about.
    GetEngine().Ads().AppLovin().PreloadInterstitial();
  } else if (Contains(ev, "LOADEDINTER")) {
    AdsManager::LayerLog("Applovin interstitial ad was successfully loaded.");
  } else if (ev == "LOADINTERFAILED") {
    // This event is compared whole, so a text with anything added to the word is not logged.
    AdsManager::LayerLog("Applovin interstitial ad failed to load.");
  }
}

void ApplovinCustomEvents::RewardedEvent(const std::string& ev) {
  if (Contains(ev, "REWARDAPPROVEDINFO")) {
    AdsManager::LayerLog("Applovin Rewarded ad display");
  } else if (Contains(ev, "LOADEDREWARDED")) {
    AdsManager::LayerLog("Applovin rewarded video was successfully loaded.");
  } else if (Contains(ev, "LOADREWARDEDFAILED")) {
    AdsManager::LayerLog("Applovin rewarded video failed to load.");
  } else if (Contains(ev, "HIDDENREWARDED")) {
    AdsManager::LayerLog("Applovin rewarded video was closed");
    GetEngine().Ads().AppLovin().LoadRewardedInterstitial();
  }
}
