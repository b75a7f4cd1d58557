// The ad manager's interstitials: one load and one show per network, each show falling back to
// another network when its own has nothing, and a priority order over all but Chartboost. Every
// show asks the pacing first; one it holds back does nothing at all, loads included.

#include "ads/ad_pacing.h"
#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/applovin.h"
#include "platform/ads/chartboost.h"
#include "platform/ads/vexel_ads.h"
#include "platform/core/engine.h"
#include "state/play_breaks.h"

bool AdsManager::InterstitialHeldBack(const char* operation) const {
  tw::AdNetworks& networks = Networks();
  InterstitialMoment now;
  // The networks' clock serves as the time since start, so at 100 with the last interstitial at 70
  // the pacing gets sinceStart 100 and sinceLast 30.
  now.sinceStart = networks.Now();
  now.sinceLast = networks.Now() - networks.LastInterstitialShownAt();
  now.levelCompleted = AnyLevelCompleted(GetEngine().GetPrefs());
  now.atBreakInPlay = PlayBreaks::Now();
  // The reason doubles as the verdict: an empty text lets the ad through, any other holds it back.
  const std::string why = WhyInterstitialHeldBack(networks.Settings().pacing, now);
  if (why.empty()) return false;
  AdLog(std::string(operation) + " held back: " + why + " At Adsmanager");
  return true;
}

void AdsManager::RequestInterstitial_Admob() {
  if (!Enable_AdmobAdNetwork) return;
  AdLog("Request Interstitial At Adsmanager");
  const std::string unit =
      TestAdsEnable ? tw::AdmobSdk::kTestInterstitialUnit : admob_Interstitial_AndroidId;
  // The one it replaces goes, with its handlers, once it is off the screen.
  if (admob_Interstitial) admob_Interstitial->Retire();
  admob_Interstitial = Networks().Admob().CreateInterstitial(unit);
  // The listener is handed no ad, so the new one is stored in admob_Interstitial first;
  // registering before LoadAd keeps an early load event from being missed. With no listener the ad
  // still loads.
  if (AdmobEvent* listener = AdmobEvent::instance) listener->RegisterAdmob_InterstitialEvent();
  admob_Interstitial->LoadAd(AdmobRequestWithConsent());
}

void AdsManager::ShowInterstitial_Admob() {
  if (!Enable_AdmobAdNetwork || InterstitialHeldBack("ShowInterstitial_Admob")) return;
  AdLog("ShowInterstitial_Admob At Adsmanager");
  if (admob_Interstitial && admob_Interstitial->IsLoaded())
    admob_Interstitial->Show();
  else
    ShowAppLovin();
  // Runs after both branches: a shown ad gets its successor, a missing one is asked for again. The
  // shown ad survives this because Retire waits until it is off the screen.
  RequestInterstitial_Admob();
}

void AdsManager::LoadInterstitial_FB() {
  if (!Enable_FaceBookAdNetwork) return;
  AdLog("Loading interstitial ad At Adsmanager");
  if (interstitialAd_FB) interstitialAd_FB->Retire();
  interstitialAd_FB = Networks().Audience().CreateInterstitialAd(FB_Interstitial_AndroidID);
  tw::AudienceInterstitialAd& ad = *interstitialAd_FB;
  ad.RegisterForImpressionTracking(Object());
  // Weak, because the ad owns its handlers: a shared pointer captured in one would keep the ad
  // alive for ever.
  std::weak_ptr<tw::AudienceInterstitialAd> self = interstitialAd_FB;
  ad.InterstitialAdDidLoad = [this] {
    AdLog("Interstitial ad loaded.");
    isLoaded_Interstitial_FB = true;
    // Starts the new ad's cycle; left true from the last close, it would silence the
    // InterstitialAdActivityDestroyed report.
    didClose = false;
  };
  ad.InterstitialAdDidFailWithError = [this](const std::string& error) {
    AdLog("Interstitial ad failed to load with error: " + error);
  };
  ad.InterstitialAdWillLogImpression = [this] { AdLog("Interstitial ad logged impression."); };
  ad.InterstitialAdDidClick = [this] { AdLog("Interstitial ad clicked."); };
  ad.InterstitialAdDidClose = [this, self] {
    AdLog("Interstitial ad did close.");
    didClose = true;
    if (auto closed = self.lock()) {
      closed->Dispose();
      // A newer ad may have taken the shared pointer while this one was open; only the closed ad's
      // own entry is cleared.
      if (interstitialAd_FB == closed) interstitialAd_FB.reset();
    }
    LoadInterstitial_FB();
  };
  ad.InterstitialAdActivityDestroyed = [this] {
    if (didClose) return;
    AdLog("Interstitial activity destroyed without being closed first.");
    AdLog("Game should resume.");
  };
  ad.LoadAd();
}

void AdsManager::ShowInterstitial_FB() {
  if (!Enable_FaceBookAdNetwork || InterstitialHeldBack("ShowInterstitial_FB")) return;
  AdLog("ShowInterstitial_FB At Adsmanager");
  // The flag decides, not the pointer, which is already set while an ad is still loading. Clearing
  // it after the show sends a second call, before the next load finishes, to the fallback.
  if (isLoaded_Interstitial_FB) {
    if (interstitialAd_FB) interstitialAd_FB->Show();
    isLoaded_Interstitial_FB = false;
  } else {
    // This load serves a later call. The present one passes to AdMob and, if that has nothing
    // loaded, on to AppLovin.
    LoadInterstitial_FB();
    ShowInterstitial_Admob();
  }
}

void AdsManager::InitApplovin() {
  if (!AppLovinOn()) return;
  AdLog("InitApplovin Interstitial At Adsmanager");
  tw::AppLovinSdk& applovin = Networks().AppLovin();
  if (TestAdsEnable) applovin.SetTestAds("true");
  applovin.InitializeSdk();
  // AppLovin finds its receiver by this object name, so the scene object must keep it. It is set
  // before the preload so that the preload's events have somewhere to go.
  applovin.SetUnityAdListener(kApplovinReceiver);
  applovin.PreloadInterstitial();
}

void AdsManager::ShowAppLovin() {
  if (!AppLovinOn() || InterstitialHeldBack("ShowAppLovin")) return;
  AdLog("ShowAppLovin Interstitial At Adsmanager");
  // End of the fallback chain: nothing checks for a preloaded ad here and no other network
  // follows.
  Networks().AppLovin().ShowInterstitial();
}

void AdsManager::Cache_ChartBoostAds() {
  if (!Enable_ChartboostAdNetwork) return;
  AdLog("Cache_ChartBoostAds At Adsmanager");
  tw::ChartboostSdk& chartboost = Networks().Chartboost();
  chartboost.CacheInterstitial(tw::ChartboostSdk::kDefaultLocation);
  chartboost.SetAutoCacheAds(true);
}

void AdsManager::ShowChartBoost() {
  if (!Enable_ChartboostAdNetwork || InterstitialHeldBack("ShowChartBoost")) return;
  AdLog("ShowChartBoost At Adsmanager");
  tw::ChartboostSdk& chartboost = Networks().Chartboost();
  if (chartboost.HasInterstitial(tw::ChartboostSdk::kDefaultLocation)) {
    chartboost.ShowInterstitial(tw::ChartboostSdk::kDefaultLocation);
  } else {
    // Fills the same location for the next call, while AdMob takes this one.
    chartboost.CacheInterstitial(tw::ChartboostSdk::kDefaultLocation);
    ShowInterstitial_Admob();
  }
}

void AdsManager::ShowVexelAd() {
  if (!Enable_VexelAdNetwork || InterstitialHeldBack("ShowVexelAd")) return;
  AdLog("Show Vexel Ad At Adsmanager");
  tw::VexelSdk& vexel = Networks().Vexel();
  if (vexel.IsReady(Vexel_Android_Video_PlacementId))
    vexel.Show(Vexel_Android_Video_PlacementId);
  else
    ShowAppLovin();
}

// The AppLovin questions and preloads here ask its switch first, like every other AppLovin call.
void AdsManager::Show_Priority_InterStitialAd() {
  if (InterstitialHeldBack("Show_Priority_InterStitialAd")) return;
  tw::AppLovinSdk& applovin = Networks().AppLovin();
  tw::VexelSdk& vexel = Networks().Vexel();
  // The first network with an ad ready wins, and the branches also refill others. With only AdMob
  // loaded, its ad shows, AdMob requests its next, and Audience Network loads again so it can lead
  // next time.
  if (isLoaded_Interstitial_FB) {
    ShowInterstitial_FB();
  } else if (admob_Interstitial && admob_Interstitial->IsLoaded()) {
    ShowInterstitial_Admob();
    LoadInterstitial_FB();
  } else if (AppLovinOn() && applovin.HasPreloadedInterstitial()) {
    ShowAppLovin();
    RequestInterstitial_Admob();
  } else if (vexel.IsReady()) {
    ShowVexelAd();
    if (AppLovinOn()) applovin.PreloadInterstitial();
  } else {
    // Nothing was ready, so this call shows no ad and only starts loads for a later one.
    LoadInterstitial_FB();
    RequestInterstitial_Admob();
    if (AppLovinOn()) applovin.PreloadInterstitial();
    InitVexelAd();
  }
}
