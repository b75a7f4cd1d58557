/*
 * Connects the callbacks of AdMob's banner, interstitial and rewarded ads to one listener object.
 * Each Register method borrows the manager's current ad object and fills its callback slots with
 * closures that look the listener up when they run. The slots belong to the ad object, so a newly
 * created ad reports nothing here until its Register method has been called for it. Reports then
 * travel from the ad through the closure and the handler to the manager's log switch.
 */
#include "ads/admob_event.h"

#include <sstream>

#include "ads/ads_manager.h"

AdmobEvent* AdmobEvent::instance = nullptr;

namespace {

// The handlers find the listener when they run: one that has gone hears nothing.
template <class... Args>
auto Forward(void (AdmobEvent::*handler)(Args...)) {
  // The closure captures the member pointer and no listener, so an ad that outlives the listener
  // holds no dangling pointer. Args comes from the handler's signature: for HandleUserEarnedReward
  // it is double and const std::string&, so the string passes through by reference.
  return [handler](Args... args) {
    if (AdmobEvent* listener = AdmobEvent::instance) (listener->*handler)(args...);
  };
}

// Going through the static LayerLog lets a report arrive while no manager exists; the line is then
// dropped.
void Log(std::string_view line) {
  AdsManager::LayerLog(line);
}

}  // namespace

void AdmobEvent::Declare(tw::TypeBuilder<AdmobEvent>&) {}

// A second listener (the splash loaded again) leaves the first in place; the manager reaches
// only a listener that still exists.
void AdmobEvent::OnCreate() {
  if (!instance) instance = this;
}

void AdmobEvent::OnDestroy() {
  // A second listener that goes must not clear the pointer, or the first would stop hearing its
  // ads.
  if (instance == this) instance = nullptr;
}

void AdmobEvent::RegisterAdmobBannerEvent() {
  // This is a borrowed pointer; the manager's shared pointer keeps the ownership. Null means there
  // is no banner to hook at the moment.
  tw::AdmobBannerView* view = AdsManager::admob_BannerView.get();
  if (!view) return;
  view->OnAdLoaded = Forward(&AdmobEvent::HandleOnAdLoaded);
  view->OnAdFailedToLoad = Forward(&AdmobEvent::HandleOnAdFailedToLoad);
  view->OnAdOpening = Forward(&AdmobEvent::HandleOnAdOpened);
  view->OnAdClosed = Forward(&AdmobEvent::HandleOnAdClosed);
  view->OnAdLeavingApplication = Forward(&AdmobEvent::HandleOnAdLeavingApplication);
}

void AdmobEvent::RegisterAdmob_InterstitialEvent() {
  tw::AdmobInterstitial* ad = AdsManager::admob_Interstitial.get();
  if (!ad) return;
  ad->OnAdLoaded = Forward(&AdmobEvent::HandleInterstitialLoaded);
  ad->OnAdFailedToLoad = Forward(&AdmobEvent::HandleInterstitialFailedToLoad);
  ad->OnAdOpening = Forward(&AdmobEvent::HandleInterstitialOpened);
  ad->OnAdClosed = Forward(&AdmobEvent::HandleInterstitialClosed);
  ad->OnAdLeavingApplication = Forward(&AdmobEvent::HandleInterstitialLeftApplication);
}

void AdmobEvent::RegisterAdmob_RewardAdEvent() {
  tw::AdmobRewardedAd* ad = AdsManager::admob_RewardAd.get();
  if (!ad) return;
  ad->OnAdLoaded = Forward(&AdmobEvent::HandleRewardedAdLoaded);
  ad->OnAdFailedToLoad = Forward(&AdmobEvent::HandleRewardedAdFailedToLoad);
  ad->OnAdOpening = Forward(&AdmobEvent::HandleRewardedAdOpening);
  ad->OnAdFailedToShow = Forward(&AdmobEvent::HandleRewardedAdFailedToShow);
  ad->OnUserEarnedReward = Forward(&AdmobEvent::HandleUserEarnedReward);
  ad->OnAdClosed = Forward(&AdmobEvent::HandleRewardedAdClosed);
}

void AdmobEvent::HandleOnAdLoaded() {
  Log("HandleAdLoaded event received");
}

void AdmobEvent::HandleOnAdFailedToLoad(const std::string& message) {
  Log("HandleFailedToReceiveAd event received with message: " + message);
  // Passing *this makes this behaviour the owner of the poll. The manager starts none while one is
  // running, so repeated load failures do not stack polls.
  if (AdsManager* manager = AdsManager::instance) manager->StartVexelBannerRoutine(*this);
}

void AdmobEvent::HandleOnAdOpened() {
  Log("HandleAdOpened event received");
}

void AdmobEvent::HandleOnAdClosed() {
  Log("HandleAdClosed event received");
}

void AdmobEvent::HandleOnAdLeavingApplication() {
  Log("HandleAdLeavingApplication event received");
}

void AdmobEvent::HandleInterstitialLoaded() {
  // The interstitial handlers write the same text as the banner ones, so the line alone does not
  // tell which ad reported.
  Log("HandleAdLoaded event received");
}

void AdmobEvent::HandleInterstitialFailedToLoad(const std::string& message) {
  Log("HandleFailedToReceiveAd event received with message: " + message);
}

void AdmobEvent::HandleInterstitialOpened() {
  Log("HandleAdOpened event received");
}

void AdmobEvent::HandleInterstitialClosed() {
  Log("HandleAdClosed event received");
}

void AdmobEvent::HandleInterstitialLeftApplication() {
  Log("HandleAdLeavingApplication event received");
}

void AdmobEvent::HandleRewardedAdLoaded() {
  Log("HandleRewardedAdLoaded event received");
}

void AdmobEvent::HandleRewardedAdFailedToLoad(const std::string& message) {
  Log("HandleRewardedAdFailedToLoad event received with message: " + message);
}

void AdmobEvent::HandleRewardedAdOpening() {
  Log("HandleRewardedAdOpening event received");
}

void AdmobEvent::HandleRewardedAdFailedToShow(const std::string& message) {
  Log("HandleRewardedAdFailedToShow event received with message: " + message);
}

void AdmobEvent::HandleUserEarnedReward(double amount, const std::string& type) {
  std::ostringstream text;
  // Default stream formatting drops trailing zeros: an amount of 10.0 with type "coins" ends the
  // line in "for 10 coins".
  text << "HandleRewardedAdRewarded event received for " << amount << " " << type;
  Log(text.str());
}

void AdmobEvent::HandleRewardedAdClosed() {
  Log("HandleRewardedAdClosed event received");
}
