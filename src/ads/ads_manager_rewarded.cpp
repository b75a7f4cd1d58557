// The ad manager's rewarded videos. Availability asks AppLovin, AdMob, Vexel Ads, then the
// Audience Network; the show goes to the Audience Network, AppLovin, AdMob, then Vexel Ads. The
// ad layer grants nothing: the caller has granted its reward when it asks for the show.

#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/applovin.h"
#include "platform/ads/vexel_ads.h"
#include "platform/core/engine.h"

// More than a question: the tests stop at the first network that is ready, but when none is, the
// call starts a load on all four and still answers false. The answer turns true on a later call,
// once a load has come in.
bool AdsManager::CheckRewardedVideoIsAvailable() {
  AdLog("CheckRewardedVideoIsAvailable At Adsmanager");
  if (Check_ApplovinRewardedVideo() || Check_Admob_RewardAd() || Check_Vexel_RewardAd() ||
      Check_FB_RewardedVideo())
    return true;
  InitApplovinRewardedVideo();
  Request_Admob_RewardAdVideo();
  InitVexelAd();
  LoadRewardedVideo_FB();
  return false;
}

// The order here decides which network plays, not the order of the availability check. With
// AppLovin and the Audience Network both ready, the check stops at AppLovin, yet the show goes to
// the Audience Network. When nothing is ready no branch runs and the caller is not told.
void AdsManager::ShowRewardedVideo() {
  AdLog("ShowRewardedVideo At Adsmanager");
  if (Check_FB_RewardedVideo())
    Show_FB_RewardedVideo();
  else if (Check_ApplovinRewardedVideo())
    ShowApplovinRewardedVideo();
  else if (Check_Admob_RewardAd())
    ShowAdmob_RewardAd();
  else if (Check_Vexel_RewardAd())
    ShowVexel_RewardAd();
}

bool AdsManager::Check_ApplovinRewardedVideo() {
  // A network that is switched off counts as not ready, so both the check and the show pass over
  // it without a test of their own.
  if (!AppLovinOn()) return false;
  AdLog("Check_ApplovinRewardedVideo At Adsmanager");
  return Networks().AppLovin().IsIncentInterstitialReady();
}

bool AdsManager::Check_Admob_RewardAd() {
  if (!Enable_AdmobAdNetwork) return false;
  AdLog("Check_ShowAdmob_RewardAd At Adsmanager");
  // The pointer is null until the first request, so it is tested before the ad is asked.
  return admob_RewardAd && admob_RewardAd->IsLoaded();
}

bool AdsManager::Check_Vexel_RewardAd() {
  if (!Enable_VexelAdNetwork) return false;
  AdLog("Check_Vexel_RewardAd At Adsmanager");
  return Networks().Vexel().IsReady(Vexel_Android_RewardVideo_PlacementId);
}

bool AdsManager::Check_FB_RewardedVideo() {
  if (!Enable_FaceBookAdNetwork) return false;
  AdLog("Check_FB_RewardedVideo At Adsmanager");
  // Answers from the flag that the load handler sets and the show clears; the ad object itself is
  // not asked.
  return isLoaded_RewardAd_FB;
}

void AdsManager::Show_FB_RewardedVideo() {
  if (!Enable_FaceBookAdNetwork) return;
  AdLog("Show_FB_RewardedVideo At Adsmanager");
  if (isLoaded_RewardAd_FB) {
    if (rewardedVideoAd_FB) rewardedVideoAd_FB->Show();
    // Cleared at the show, not at the close, so the same load is not offered twice while the video
    // is still playing.
    isLoaded_RewardAd_FB = false;
  } else {
    AdLog("Ad not loaded. Click load to request an ad.");
  }
}

void AdsManager::ShowApplovinRewardedVideo() {
  if (!AppLovinOn()) return;
  AdLog("ShowAppLovin Rewarded Video At Adsmanager");
  Networks().AppLovin().ShowRewardedInterstitial();
}

void AdsManager::ShowAdmob_RewardAd() {
  if (!Enable_AdmobAdNetwork) return;
  AdLog("ShowAdmob_RewardAd At Adsmanager");
  // ShowRewardedVideo has asked this already; the test here covers a direct call, which then gets
  // a load instead of a show.
  if (admob_RewardAd && admob_RewardAd->IsLoaded())
    admob_RewardAd->Show();
  else
    Request_Admob_RewardAdVideo();
}

void AdsManager::ShowVexel_RewardAd() {
  if (!Enable_VexelAdNetwork) return;
  AdLog("ShowVexel_RewardAd At Adsmanager");
  // No readiness test here: the caller asks Check_Vexel_RewardAd first, as ShowRewardedVideo does.
  Networks().Vexel().Show(Vexel_Android_RewardVideo_PlacementId);
}

// The same set-up as InitApplovin, but ending in a rewarded load. It is reached each time the
// availability check finds nothing, so the set-up steps run repeatedly.
void AdsManager::InitApplovinRewardedVideo() {
  if (!AppLovinOn()) return;
  AdLog("InitApplovin RewardedVideo At Adsmanager");
  tw::AppLovinSdk& applovin = Networks().AppLovin();
  if (TestAdsEnable) applovin.SetTestAds("true");
  applovin.InitializeSdk();
  applovin.SetUnityAdListener(kApplovinReceiver);
  applovin.LoadRewardedInterstitial();
}

void AdsManager::Request_Admob_RewardAdVideo() {
  if (!Enable_AdmobAdNetwork) return;
  AdLog("Request_Admob_RewardAdVideo At Adsmanager");
  const std::string unit =
      TestAdsEnable ? tw::AdmobSdk::kTestRewardedUnit : admob_Rewarded_AndroidId;
  // Retiring the old ad and then overwriting the pointer means Check_Admob_RewardAd answers for
  // the new ad from here on, and so stays false until that one has loaded.
  if (admob_RewardAd) admob_RewardAd->Retire();
  admob_RewardAd = Networks().Admob().CreateRewardedAd(unit);
  if (AdmobEvent* listener = AdmobEvent::instance) listener->RegisterAdmob_RewardAdEvent();
  admob_RewardAd->LoadAd(AdmobRequestWithConsent());
}

// Replaces the current ad, wires the handlers and only then starts the load, so no result can
// arrive before its handler is set.
void AdsManager::LoadRewardedVideo_FB() {
  if (!Enable_FaceBookAdNetwork) return;
  AdLog("Loading rewardedVideo ad At Adsmanager");
  if (rewardedVideoAd_FB) rewardedVideoAd_FB->Retire();
  rewardedVideoAd_FB = Networks().Audience().CreateRewardedVideoAd(FB_RewardedVideo_AndroidID);
  tw::AudienceRewardedVideoAd& ad = *rewardedVideoAd_FB;
  ad.RegisterForImpressionTracking(Object());
  // Weak, because the ad holds these handlers: a shared pointer in them would keep the ad alive
  // for good.
  std::weak_ptr<tw::AudienceRewardedVideoAd> self = rewardedVideoAd_FB;
  ad.RewardedVideoAdDidLoad = [this, self] {
    AdLog("RewardedVideo ad loaded.");
    isLoaded_RewardAd_FB = true;
    didClose_Reward = false;
    auto loaded = self.lock();
    // The ad may have been released by now, so the lock is tested before IsValid. The result only
    // chooses a word in the log line.
    const bool valid = loaded && loaded->IsValid();
    AdLog(std::string("Ad loaded and is ") + (valid ? "valid" : "invalid") +
          ". Click show to present!");
  };
  ad.RewardedVideoAdDidFailWithError = [this](const std::string& error) {
    AdLog("RewardedVideo ad failed to load with error: " + error);
    AdLog("RewardedVideo ad failed to load. Check console for details.");
  };
  ad.RewardedVideoAdWillLogImpression = [this] { AdLog("RewardedVideo ad logged impression."); };
  ad.RewardedVideoAdDidClick = [this] { AdLog("RewardedVideo ad clicked."); };
  ad.RewardedVideoAdDidSucceed = [this] { AdLog("Rewarded video ad validated by server"); };
  ad.RewardedVideoAdDidFail = [this] {
    AdLog("Rewarded video ad not validated, or no response from server");
  };
  // Unlike the interstitial's close handler, this one starts no new load; the next one comes from
  // CheckRewardedVideoIsAvailable when it finds nothing ready.
  ad.RewardedVideoAdDidClose = [this, self] {
    AdLog("Rewarded video ad did close.");
    didClose_Reward = true;
    if (auto closed = self.lock()) {
      // The local shared pointer keeps the ad alive until it is disposed of, and the member is
      // cleared only if it still holds this ad and not a successor.
      closed->Dispose();
      if (rewardedVideoAd_FB == closed) rewardedVideoAd_FB.reset();
    }
  };
  ad.RewardedVideoAdActivityDestroyed = [this] {
    // A close sets didClose_Reward first, so a destroy that follows it returns here. A destroy
    // with no close before it goes on to the log.
    if (didClose_Reward) return;
    AdLog("Rewarded video activity destroyed without being closed first.");
    AdLog("Game should resume. User should not get a reward.");
  };
  ad.LoadAd();
}
