#pragma once
// The one ad manager the game talks to. The splash scene creates it and it survives every scene
// load; a second manager (the splash loaded again) removes itself at creation.
//
// On its first run it asks the player for consent to personalised ads and keeps the splash up
// until the answer; later runs leave the splash after `splashDeactiveTime`. It also opens the
// rating, more-apps and privacy pages.
//
// Behind it are the five networks (AdMob, Audience Network, Vexel Ads, AppLovin, Chartboost):
// banners along a fixed order of preference with fallbacks, interstitials with a priority order
// and reloads, paced by the "pacing" settings of assets/ads.json (ad_pacing.h), rewarded videos
// asked for by availability and shown in their own order. The ad layer grants no reward: a
// caller that offers one asks CheckRewardedVideoIsAvailable, grants it itself and then calls
// ShowRewardedVideo. No network is started and no ad asked for before the player has answered
// the consent question; the stored answer reaches every network at start.

#include <memory>
#include <string>
#include <string_view>

#include "platform/ads/admob.h"
#include "platform/ads/audience_network.h"
#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

class AdsManager : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<AdsManager>& t);

  static AdsManager* instance;  // the first manager, for the rest of the process

  // Scene settings. Banner positions are the networks' own names: "top", "bottom", ...
  tw::Ref<tw::GameObject> splashScreen;  // while set, SplashDeActive leaves the splash
  float splashDeactiveTime = 3.0f;
  std::string FB_BannerAdViewPosition = "top";
  std::string Admob_BannerPosition = "top";
  std::string vexel_BannerPosition = "top centre";
  bool Enable_FaceBookAdNetwork = true;
  bool Enable_AdmobAdNetwork = true;
  bool Enable_VexelAdNetwork = true;
  bool Enable_ApplovinAdNetwork = true;
  bool Enable_ChartboostAdNetwork = true;
  bool EnableFaceBook_Banner = true;
  bool EnableAdmob_Banner = true;
  bool EnableVexel_Banner = true;

  std::string admob_Android_appId;
  std::string AdmobBanner_Android_Id;
  std::string admob_Interstitial_AndroidId;
  std::string admob_Rewarded_AndroidId;
  std::string chartboost_Android_Appid;
  std::string chartboost_Android_App_Signature;
  std::string VexelAd_AndroidId;
  std::string Vexel_Android_Banner_PlacementId = "Banner";
  std::string Vexel_Android_Video_PlacementId = "video";
  std::string Vexel_Android_RewardVideo_PlacementId = "rewardedVideo";
  std::string FB_Banner_AndroidID;
  std::string FB_Interstitial_AndroidID;
  std::string FB_RewardedVideo_AndroidID;
  // An SDK key is a credential: it comes from the scene data of a release build, never from
  // the code, and is never written to the log. No operation hands it to the SDK.
  std::string applovinAndroidKey;

  // The iOS set: kept with the scene data, read by nothing (the Android set is used everywhere).
  std::string admob_IOS_appId;
  std::string admobBanner_IOS_Id;
  std::string admob_Interstitial_IOSId;
  std::string admob_Rewarded_IOSId;
  std::string chartboost_IOS_Appid;
  std::string chartboost_IOS_App_Signature;
  std::string VexelAd_IOSId;
  std::string Vexel_IOS_Banner_PlacementId = "Banner";
  std::string Vexel_IOS_Video_PlacementId = "video";
  std::string Vexel_IOS_RewardVideo_PlacementId = "rewardedVideo";
  std::string FB_Banner_IOSID;
  std::string FB_Interstitial_IOSID;
  std::string FB_RewardedVideo_IOSID;
  std::string applovinIOSKey;

  std::string rateUsLink;
  std::string moreAppsLink;
  bool RewardedVideoActive = false;
  bool TestAdsEnable = false;
  tw::Ref<tw::GameObject> GDPRDialoge;
  std::string PrivacyPloicyURL;
  bool debugLogEnable = false;

  // Writes `line` to the debug log only while debugLogEnable is on.
  void AdLog(std::string_view line) const;
  // For the listeners: the instance's switch at the moment of the report.
  static void LayerLog(std::string_view line);

  // ---- start-up, consent and links ----
  // Consent dialog: accept passes true, decline false. Also the main menu's "Privacy choices",
  // later: the new answer is stored and handed to the networks, nothing else is started again.
  void SetGDPRActivation(bool isAgree);
  void InitAllAds();
  void InitializeGoogleMobileAds();
  void CreateChartboost();
  void InitVexelAd();
  void SplashDeActive();
  tw::Routine DestroyAllAds();
  void RateUs();
  void MoreApps();
  void PrivacyPolicy();

  // ---- banners ----
  void InitializeBanner();  // the first banner request, scheduled once consent is settled
  void ShowBanner();
  void HideBanner();
  void LoadBanner_FB();
  void Show_Banner_FB(bool isShow);
  void RequestBanner_Admob();
  void ShowAdmob_Banner();
  void HideAdmob_Banner();
  void Show_VexelBanner(bool isShow);
  // Starts Show_Vexel_BannerWhenReady on `owner`, unless one already polls.
  void StartVexelBannerRoutine(tw::Behaviour& owner);
  tw::Routine Show_Vexel_BannerWhenReady();

  // ---- interstitials ----
  void RequestInterstitial_Admob();
  void ShowInterstitial_Admob();
  void LoadInterstitial_FB();
  void ShowInterstitial_FB();
  void InitApplovin();
  void ShowAppLovin();
  void Cache_ChartBoostAds();
  void ShowChartBoost();
  void ShowVexelAd();
  void Show_Priority_InterStitialAd();

  // ---- rewarded videos ----
  bool CheckRewardedVideoIsAvailable();
  void ShowRewardedVideo();
  bool Check_ApplovinRewardedVideo();
  bool Check_Admob_RewardAd();
  bool Check_Vexel_RewardAd();
  bool Check_FB_RewardedVideo();
  void ShowApplovinRewardedVideo();
  void ShowAdmob_RewardAd();
  void ShowVexel_RewardAd();
  void Show_FB_RewardedVideo();
  void InitApplovinRewardedVideo();
  void Request_Admob_RewardAdVideo();
  void LoadRewardedVideo_FB();

  tw::GameObject* VexelAdEventListener() const { return vexelAdEventListener.get(); }

  // The networks' current ad objects, shared by every manager. A destroyed or disposed one is
  // forgotten at once, so nothing can dispose it twice.
  static std::shared_ptr<tw::AdmobBannerView> admob_BannerView;
  static std::shared_ptr<tw::AdmobInterstitial> admob_Interstitial;
  static std::shared_ptr<tw::AdmobRewardedAd> admob_RewardAd;
  static std::shared_ptr<tw::AudienceAdView> adView_FBbanner;
  static std::shared_ptr<tw::AudienceInterstitialAd> interstitialAd_FB;
  static std::shared_ptr<tw::AudienceRewardedVideoAd> rewardedVideoAd_FB;

  bool isLoaded_Interstitial_FB = false;
  bool didClose = false;
  bool isLoaded_RewardAd_FB = false;
  bool didClose_Reward = false;

 private:
  void OnCreate() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  static constexpr const char* kApplovinReceiver = "ApplovinCustomEvents";  // an object's name

  tw::AdNetworks& Networks() const;
  bool AppLovinOn() const;
  // The pacing's word on an interstitial asked for now through `operation`: true when it holds
  // it back, which the debug log says with the reason.
  bool InterstitialHeldBack(const char* operation) const;
  // Every AdMob request: "npa" = "0" only for an accepted consent.
  tw::AdmobRequest AdmobRequestWithConsent() const;
  void ConsentSettled();  // the dialog goes, the splash exit and the banners are scheduled
  void PassConsentToNetworks(bool isAgree);
  void AnotherManagerArrived(AdsManager& arriving);
  void OpenPage(const std::string& link, const char* what) const;

  tw::Ref<tw::GameObject> vexelAdEventListener;  // the Vexel Ads listener's object
  bool networksStarted_ = false;
  static bool vexelBannerPolling_;  // static: the routine's owner may outlive a test's manager
};
