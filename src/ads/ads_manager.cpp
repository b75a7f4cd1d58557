#include "ads/ads_manager.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/os/browser.h"
#include "state/progress_keys.h"

AdsManager* AdsManager::instance = nullptr;
AdsManager::AdObjects AdsManager::ads;

namespace {

constexpr int kConsentUnanswered = -1;
constexpr int kConsentDeclined = 0;
constexpr int kConsentAccepted = 1;
constexpr double kBannerDelay = 0.3;
constexpr double kTeardownDelay = 0.15;

// Where each network can put its banner, in the names scene data uses.
constexpr std::string_view kAudienceNetworkPositions[] = {"custom", "top", "bottom"};
constexpr std::string_view kAdmobPositions[] = {
    "top", "bottom", "top left", "top right", "bottom left", "bottom right", "centre"};
constexpr std::string_view kVexelPositions[] = {"top left",    "top centre",    "top right",
                                                "bottom left", "bottom centre", "bottom right",
                                                "centre"};

template <size_t N>
void CheckPosition(const std::string& value, const std::string_view (&allowed)[N],
                   const char* field) {
  for (std::string_view a : allowed)
    if (value == a) return;
  std::string names;
  for (std::string_view a : allowed) names += (names.empty() ? "" : ", ") + std::string(a);
  tw::LogError(std::string("data error: AdsManager.") + field + " \"" + value +
               "\" is not a banner position (" + names + ")");
}

}  // namespace

void AdsManager::Declare(tw::TypeBuilder<AdsManager>& t) {
  t.Field("splashScreen", &AdsManager::splashScreen)
      .Field("splashDeactiveTime", &AdsManager::splashDeactiveTime)
      .Field("FB_BannerAdViewPosition", &AdsManager::FB_BannerAdViewPosition)
      .Field("Admob_BannerPosition", &AdsManager::Admob_BannerPosition)
      .Field("vexel_BannerPosition", &AdsManager::vexel_BannerPosition)
      .Field("Enable_FaceBookAdNetwork", &AdsManager::Enable_FaceBookAdNetwork)
      .Field("Enable_AdmobAdNetwork", &AdsManager::Enable_AdmobAdNetwork)
      .Field("Enable_VexelAdNetwork", &AdsManager::Enable_VexelAdNetwork)
      .Field("Enable_ApplovinAdNetwork", &AdsManager::Enable_ApplovinAdNetwork)
      .Field("Enable_ChartboostAdNetwork", &AdsManager::Enable_ChartboostAdNetwork)
      .Field("EnableFaceBook_Banner", &AdsManager::EnableFaceBook_Banner)
      .Field("EnableAdmob_Banner", &AdsManager::EnableAdmob_Banner)
      .Field("EnableVexel_Banner", &AdsManager::EnableVexel_Banner)
      .Field("admob_Android_appId", &AdsManager::admob_Android_appId)
      .Field("AdmobBanner_Android_Id", &AdsManager::AdmobBanner_Android_Id)
      .Field("admob_Interstitial_AndroidId", &AdsManager::admob_Interstitial_AndroidId)
      .Field("admob_Rewarded_AndroidId", &AdsManager::admob_Rewarded_AndroidId)
      .Field("chartboost_Android_Appid", &AdsManager::chartboost_Android_Appid)
      .Field("chartboost_Android_App_Signature", &AdsManager::chartboost_Android_App_Signature)
      .Field("VexelAd_AndroidId", &AdsManager::VexelAd_AndroidId)
      .Field("Vexel_Android_Banner_PlacementId", &AdsManager::Vexel_Android_Banner_PlacementId)
      .Field("Vexel_Android_Video_PlacementId", &AdsManager::Vexel_Android_Video_PlacementId)
      .Field("Vexel_Android_RewardVideo_PlacementId",
             &AdsManager::Vexel_Android_RewardVideo_PlacementId)
      .Field("FB_Banner_AndroidID", &AdsManager::FB_Banner_AndroidID)
      .Field("FB_Interstitial_AndroidID", &AdsManager::FB_Interstitial_AndroidID)
      .Field("FB_RewardedVideo_AndroidID", &AdsManager::FB_RewardedVideo_AndroidID)
      .Field("applovinAndroidKey", &AdsManager::applovinAndroidKey)
      .Field("admob_IOS_appId", &AdsManager::admob_IOS_appId)
      .Field("admobBanner_IOS_Id", &AdsManager::admobBanner_IOS_Id)
      .Field("admob_Interstitial_IOSId", &AdsManager::admob_Interstitial_IOSId)
      .Field("admob_Rewarded_IOSId", &AdsManager::admob_Rewarded_IOSId)
      .Field("chartboost_IOS_Appid", &AdsManager::chartboost_IOS_Appid)
      .Field("chartboost_IOS_App_Signature", &AdsManager::chartboost_IOS_App_Signature)
      .Field("VexelAd_IOSId", &AdsManager::VexelAd_IOSId)
      .Field("Vexel_IOS_Banner_PlacementId", &AdsManager::Vexel_IOS_Banner_PlacementId)
      .Field("Vexel_IOS_Video_PlacementId", &AdsManager::Vexel_IOS_Video_PlacementId)
      .Field("Vexel_IOS_RewardVideo_PlacementId", &AdsManager::Vexel_IOS_RewardVideo_PlacementId)
      .Field("FB_Banner_IOSID", &AdsManager::FB_Banner_IOSID)
      .Field("FB_Interstitial_IOSID", &AdsManager::FB_Interstitial_IOSID)
      .Field("FB_RewardedVideo_IOSID", &AdsManager::FB_RewardedVideo_IOSID)
      .Field("applovinIOSKey", &AdsManager::applovinIOSKey)
      .Field("rateUsLink", &AdsManager::rateUsLink)
      .Field("moreAppsLink", &AdsManager::moreAppsLink)
      .Field("RewardedVideoActive", &AdsManager::RewardedVideoActive)
      .Field("TestAdsEnable", &AdsManager::TestAdsEnable)
      .Field("GDPRDialoge", &AdsManager::GDPRDialoge)
      .Field("PrivacyPloicyURL", &AdsManager::PrivacyPloicyURL)
      .Field("debugLogEnable", &AdsManager::debugLogEnable)
      .Operation("SetGDPRActivation", &AdsManager::SetGDPRActivation)
      .Operation("ShowBanner", &AdsManager::ShowBanner)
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

void AdsManager::AdLog(std::string_view line) const {
  if (debugLogEnable) tw::Log(line);
}

void AdsManager::OnCreate() {
  AdLog("Adsmanager Awaked");
  CheckPosition(FB_BannerAdViewPosition, kAudienceNetworkPositions, "FB_BannerAdViewPosition");
  CheckPosition(Admob_BannerPosition, kAdmobPositions, "Admob_BannerPosition");
  CheckPosition(vexel_BannerPosition, kVexelPositions, "vexel_BannerPosition");
  if (instance && instance != this) {
    GetEngine().Destroy(Object());
  } else {
    instance = this;
    if (Object().Parent())
      tw::LogError("data error: the ad manager \"" + Object().Path() +
                   "\" must be a root object to survive scene loads");
    else
      GetEngine().DontDestroyOnLoad(Object());
  }
  tw::Prefs& prefs = GetEngine().GetPrefs();
  if (!prefs.HasKey(keys::kGdprPolicy)) prefs.SetInt(keys::kGdprPolicy, kConsentUnanswered);
  if (prefs.GetInt(keys::kGdprPolicy) == kConsentUnanswered && GDPRDialoge)
    GDPRDialoge->SetActive(true);
  if (Enable_VexelAdNetwork) vexelAdEventListener = GetEngine().FindByName("VexelAdsEventListener");
}

void AdsManager::OnEnable() {
  AdLog("Adsmanager Enabled");
}

void AdsManager::Start() {
  if (instance != this) return;  // on its way out: the first manager has already started
  AdLog("Adsmanager Started");
  const int consent = GetEngine().GetPrefs().GetInt(keys::kGdprPolicy);
  if (consent == kConsentDeclined || consent == kConsentAccepted) ConsentSettled();
  InitAllAds();
}

void AdsManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdsManager::ConsentSettled() {
  if (GDPRDialoge) GDPRDialoge->SetActive(false);
  Invoke([this] { SplashDeActive(); }, splashDeactiveTime);
  Invoke([this] { InitializeBanner(); }, kBannerDelay);
}

void AdsManager::SetGDPRActivation(bool isAgree) {
  GetEngine().GetPrefs().SetInt(keys::kGdprPolicy, isAgree ? kConsentAccepted : kConsentDeclined);
  PassConsentToNetworks(isAgree);
  ConsentSettled();
}

// Chartboost, AppLovin and Vexel Ads hear the answer only now, once; AdMob reads the stored
// answer with every request instead.
void AdsManager::PassConsentToNetworks(bool isAgree) {
  const std::string answer = isAgree ? "true" : "false";
  if (Enable_ChartboostAdNetwork) AdLog("Chartboost consent " + answer + " At Adsmanager");
  if (Enable_ApplovinAdNetwork) AdLog("AppLovin consent " + answer + " At Adsmanager");
  if (Enable_VexelAdNetwork) AdLog("Vexel Ads gdpr consent " + answer + " At Adsmanager");
}

void AdsManager::InitAllAds() {
  AdLog("Initialization of All ads");
  InitializeGoogleMobileAds();
  CreateChartboost();
  Cache_ChartBoostAds();
  RequestInterstitial_Admob();
  InitApplovin();
  LoadInterstitial_FB();
  // The Vexel Ads listener is handed to its SDK here once that network is wired in.
  InitVexelAd();
  if (RewardedVideoActive) {
    LoadRewardedVideo_FB();
    InitApplovinRewardedVideo();
    Request_Admob_RewardAdVideo();
  }
}

void AdsManager::InitializeGoogleMobileAds() {
  if (!Enable_AdmobAdNetwork) return;
  AdLog("InitializeGoogleMobileAds At Adsmanager");
}

void AdsManager::CreateChartboost() {
  if (!Enable_ChartboostAdNetwork) return;
  AdLog("Create Chartboost At Adsmanager");
}

void AdsManager::InitVexelAd() {
  if (!Enable_VexelAdNetwork) return;
  AdLog("InitVexelAd At AdsManager");
}

void AdsManager::SplashDeActive() {
  AdLog("splash deactive");
  if (!splashScreen) return;
  tw::SceneManager& scenes = GetEngine().Scenes();
  scenes.LoadScene(scenes.ActiveIndex() + 1);
}

tw::Routine AdsManager::DestroyAllAds() {
  co_await tw::WaitSeconds{kTeardownDelay};
  if (ads.admobBannerView) AdLog("destroy admob banner");
  if (ads.admobInterstitial) AdLog("destroy admob interstitial");
  if (ads.fbBanner) AdLog("destroy FB Banner");
}

void AdsManager::OpenPage(const std::string& link, const char* what) const {
  if (link.empty()) {
    tw::LogError(std::string("data error: the ad manager has no ") + what + " link");
    return;
  }
  tw::OpenLink(link);
}

void AdsManager::RateUs() {
  OpenPage(rateUsLink, "rating page");
}

void AdsManager::MoreApps() {
  OpenPage(moreAppsLink, "more-apps");
}

void AdsManager::PrivacyPolicy() {
  OpenPage(PrivacyPloicyURL, "privacy-policy");
}
