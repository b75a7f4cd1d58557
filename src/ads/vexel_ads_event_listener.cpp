/*
 * Logs what Vexel Ads reports and restarts the network after each show. Logging is static and
 * works without a manager, but the restart goes through the manager's instance and is left out
 * when there is none.
 */
#include "ads/vexel_ads_event_listener.h"

#include "ads/ads_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"

void VexelAdsEventListener::Declare(tw::TypeBuilder<VexelAdsEventListener>&) {}

void VexelAdsEventListener::OnDestroy() {
  // The SDK must not keep a pointer to a destroyed listener.
  GetEngine().Ads().Vexel().RemoveListener(this);
}

// The fixed placement names, not the manager's settings.
void VexelAdsEventListener::OnVexelAdsReady(const std::string& placementId) {
  // Exact, case-sensitive matches; any other placement becomes ready without a log line.
  if (placementId == "rewardedVideo")
    AdsManager::LayerLog("Vexel rewarded video is ready");
  else if (placementId == "Banner")
    AdsManager::LayerLog("Vexel Banner Ad is ready");
  else if (placementId == "video")
    AdsManager::LayerLog("Vexel video Ad is ready");
}

void VexelAdsEventListener::OnVexelAdsDidFinish(const std::string& placementId,
                                                tw::VexelShowResult result) {
  // Only Failed and Skipped are tested, so any other result is logged as Finished.
  if (result == tw::VexelShowResult::Failed)
    AdsManager::LayerLog("The ad did not finish due to an error.");
  else if (result == tw::VexelShowResult::Skipped)
    AdsManager::LayerLog("Skipped vexel ad : " + placementId + " with result : Skipped");
  else
    AdsManager::LayerLog("Finished vexel ad : " + placementId + " with result : Finished");
  // Outside the branches above, so a failed or skipped show reloads too.
  if (AdsManager* manager = AdsManager::instance) manager->InitVexelAd();
}

void VexelAdsEventListener::OnVexelAdsDidError(const std::string& message) {
  AdsManager::LayerLog("OnVexelAdsDidError : " + message);
}

void VexelAdsEventListener::OnVexelAdsDidStart(const std::string& placementId) {
  AdsManager::LayerLog("OnVexelAdsDidStart : " + placementId);
}
