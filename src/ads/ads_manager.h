#pragma once
// The one ad manager the game talks to. The splash scene creates it and it survives every scene
// load; a second manager (the splash loaded again) removes itself at creation.
//
// On its first run it asks the player for consent to personalised ads and keeps the splash up
// until the answer; later runs leave the splash after `splashDeactiveTime`. It also opens the
// rating, more-apps and privacy pages.
//
// No ad network is wired in yet: the network start steps only write their log lines (each still
// behind its network's switch), the show and hide operations do nothing and no rewarded video is
// ever available, so callers that offer a reward grant nothing.

#include <string>
#include <string_view>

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
  // the code, and is never written to the log.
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

  // Consent dialog: accept passes true, decline false.
  void SetGDPRActivation(bool isAgree);

  void InitAllAds();
  void InitializeGoogleMobileAds();
  void CreateChartboost();
  void InitVexelAd();
  void SplashDeActive();
  void InitializeBanner() {}  // the first banner request, scheduled once consent is settled
  tw::Routine DestroyAllAds();

  // What the rest of the game calls on `instance`.
  void ShowBanner() {}
  void HideBanner() {}
  void ShowInterstitial_FB() {}
  void ShowAppLovin() {}
  void ShowChartBoost() {}
  void ShowVexelAd() {}
  void Show_Priority_InterStitialAd() {}
  bool CheckRewardedVideoIsAvailable() { return false; }
  void ShowRewardedVideo() {}
  void RateUs();
  void MoreApps();
  void PrivacyPolicy();

  tw::GameObject* VexelAdEventListener() const { return vexelAdEventListener.get(); }

 private:
  void OnCreate() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void ConsentSettled();  // the dialog goes, the splash exit and the banners are scheduled
  void PassConsentToNetworks(bool isAgree);
  void Cache_ChartBoostAds() {}
  void RequestInterstitial_Admob() {}
  void InitApplovin() {}
  void LoadInterstitial_FB() {}
  void LoadRewardedVideo_FB() {}
  void InitApplovinRewardedVideo() {}
  void Request_Admob_RewardAdVideo() {}
  void OpenPage(const std::string& link, const char* what) const;

  // The networks' ad objects, shared by every manager and outliving one. Until the networks are
  // wired in nothing creates them, so the teardown finds none.
  struct AdObjects {
    bool admobBannerView = false;
    bool admobInterstitial = false;
    bool fbBanner = false;
  };
  static AdObjects ads;

  tw::Ref<tw::GameObject> vexelAdEventListener;  // the Vexel Ads listener's object
};
