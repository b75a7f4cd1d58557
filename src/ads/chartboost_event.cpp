/*
 * Listens to Chartboost and reports each callback as a line in the ad layer's log. Enabling the
 * component subscribes it and disabling it unsubscribes it, while the static instance follows
 * creation and destruction separately. No handler loads, shows or rewards anything, so caching and
 * fallback stay with the manager's ShowChartBoost and Cache_ChartBoostAds.
 */
#include "ads/chartboost_event.h"

#include "ads/ads_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"

ChartboostEvent* ChartboostEvent::instance = nullptr;

namespace {

// LayerLog is static, so these handlers can log without holding a manager.
void Log(const std::string& line) {
  AdsManager::LayerLog(line);
}

// Returning a std::string lets the handlers join the name to a literal with +.
std::string Name(tw::CBImpressionError error) {
  return tw::CBImpressionErrorName(error);
}

}  // namespace

void ChartboostEvent::Declare(tw::TypeBuilder<ChartboostEvent>&) {}

void ChartboostEvent::OnCreate() {
  // A later listener leaves the first one in place, but it still subscribes when enabled, so with
  // two of them enabled each writes its own lines.
  if (!instance) instance = this;
}

void ChartboostEvent::OnDestroy() {
  // Only the registered listener clears the pointer; destroying a second one must not drop the
  // first.
  if (instance == this) instance = nullptr;
}

void ChartboostEvent::OnEnable() {
  // The SDK is given this object's own address, so the subscription must not outlast it. OnDestroy
  // does not unsubscribe; that rests on OnDisable.
  GetEngine().Ads().Chartboost().Subscribe(this);
}

void ChartboostEvent::OnDisable() {
  GetEngine().Ads().Chartboost().Unsubscribe(this);
}

void ChartboostEvent::didInitialize(bool status) {
  Log(std::string("didInitialize: ") + (status ? "True" : "False"));
}

void ChartboostEvent::didFailToLoadInterstitial(const std::string& location,
                                                tw::CBImpressionError error) {
  // Only logs: the next cache request comes from the manager, when ShowChartBoost finds nothing
  // cached, or from the SDK's auto-caching.
  Log("didFailToLoadInterstitial: " + Name(error) + " at location " + location);
}

void ChartboostEvent::didDismissInterstitial(const std::string& location) {
  Log("didDismissInterstitial: " + location);
}

void ChartboostEvent::didCloseInterstitial(const std::string& location) {
  Log("didCloseInterstitial: " + location);
}

void ChartboostEvent::didClickInterstitial(const std::string& location) {
  Log("didClickInterstitial: " + location);
}

void ChartboostEvent::didCacheInterstitial(const std::string& location) {
  Log("didCacheInterstitial: " + location);
}

bool ChartboostEvent::shouldDisplayInterstitial(const std::string& location) {
  // The "True" is fixed text, not the returned value, so change both together.
  Log("shouldDisplayInterstitial @" + location + " : True");
  // The answer goes back to the SDK; false would hold the ad back after the manager has already
  // chosen Chartboost and skipped its AdMob fallback.
  return true;
}

void ChartboostEvent::didDisplayInterstitial(const std::string& location) {
  Log("didDisplayInterstitial: " + location);
}

void ChartboostEvent::didFailToRecordClick(const std::string& location,
                                           tw::CBImpressionError error) {
  Log("didFailToRecordClick: " + Name(error) + " at location: " + location);
}

void ChartboostEvent::didFailToLoadRewardedVideo(const std::string& location,
                                                 tw::CBImpressionError error) {
  Log("didFailToLoadRewardedVideo: " + Name(error) + " at location " + location);
}

void ChartboostEvent::didDismissRewardedVideo(const std::string& location) {
  Log("didDismissRewardedVideo: " + location);
}

void ChartboostEvent::didCloseRewardedVideo(const std::string& location) {
  Log("didCloseRewardedVideo: " + location);
}

void ChartboostEvent::didClickRewardedVideo(const std::string& location) {
  Log("didClickRewardedVideo: " + location);
}

void ChartboostEvent::didCacheRewardedVideo(const std::string& location) {
  Log("didCacheRewardedVideo: " + location);
}

bool ChartboostEvent::shouldDisplayRewardedVideo(const std::string& location) {
  Log("shouldDisplayRewardedVideo @" + location + " : True");
  // Says yes for the same reason as the interstitial question, and its log text is just as fixed.
  return true;
}

void ChartboostEvent::didCompleteRewardedVideo(const std::string& location, int reward) {
  // The reward amount goes into the log and nowhere else; nothing is granted here.
  Log("didCompleteRewardedVideo: reward " + std::to_string(reward) + " at location " + location);
}

void ChartboostEvent::didDisplayRewardedVideo(const std::string& location) {
  Log("didDisplayRewardedVideo: " + location);
}

// Empty, so a click paused for confirmation gets no reply from this listener.
void ChartboostEvent::didPauseClickForConfirmation() {}

void ChartboostEvent::willDisplayVideo(const std::string& location) {
  Log("willDisplayVideo: " + location);
}
