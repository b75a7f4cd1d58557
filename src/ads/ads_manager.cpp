#include "ads/ads_manager.h"

#include "platform/engine.h"

AdsManager* AdsManager::instance = nullptr;

void AdsManager::Declare(tw::TypeBuilder<AdsManager>& t) {
  t.Operation("ShowBanner", &AdsManager::ShowBanner)
      .Operation("HideBanner", &AdsManager::HideBanner)
      .Operation("ShowInterstitial_FB", &AdsManager::ShowInterstitial_FB)
      .Operation("ShowAppLovin", &AdsManager::ShowAppLovin)
      .Operation("ShowChartBoost", &AdsManager::ShowChartBoost)
      .Operation("ShowVexelAd", &AdsManager::ShowVexelAd)
      .Operation("Show_Priority_InterStitialAd", &AdsManager::Show_Priority_InterStitialAd)
      .Operation("ShowRewardedVideo", &AdsManager::ShowRewardedVideo)
      .Operation("RateUs", &AdsManager::RateUs)
      .Operation("MoreApps", &AdsManager::MoreApps)
      .Operation("PrivacyPolicy", &AdsManager::PrivacyPolicy);
}

void AdsManager::OnCreate() {
  if (instance && instance != this) {
    GetEngine().Destroy(Object());
    return;
  }
  instance = this;
  if (Object().Parent()) {
    tw::LogError("data error: the ad manager \"" + Object().Path() +
                 "\" must be a root object to survive scene loads");
    return;
  }
  GetEngine().DontDestroyOnLoad(Object());
}

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
