/*
 * Carries the game from the splash through the consent question to running ad networks, under one
 * manager that outlives scene loads. Creation claims the shared instance and checks the data.
 * Start then waits if the question is open; with a stored answer it tells the networks, sets the
 * splash and banner timers and starts the networks, the path SetGDPRActivation also takes for a
 * first answer. A manager that arrives with a reloaded splash hands its splash, and if need be its
 * dialog, to the first and is destroyed. The ad objects are static, so the instance releases them
 * when it goes.
 */
#include "ads/ads_manager.h"

#include "ads/vexel_ads_event_listener.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/applovin.h"
#include "platform/ads/chartboost.h"
#include "platform/ads/vexel_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/os/browser.h"
#include "platform/ui/ui.h"
#include "state/progress_keys.h"

// Set in OnCreate and cleared in OnDestroy by the manager that stays, so it is null before the
// first creation and after that manager goes. Callers have to test it.
AdsManager* AdsManager::instance = nullptr;
bool AdsManager::vexelBannerPolling_ = false;
std::shared_ptr<tw::AdmobBannerView> AdsManager::admob_BannerView;
std::shared_ptr<tw::AdmobInterstitial> AdsManager::admob_Interstitial;
std::shared_ptr<tw::AdmobRewardedAd> AdsManager::admob_RewardAd;
std::shared_ptr<tw::AudienceAdView> AdsManager::adView_FBbanner;
std::shared_ptr<tw::AudienceInterstitialAd> AdsManager::interstitialAd_FB;
std::shared_ptr<tw::AudienceRewardedVideoAd> AdsManager::rewardedVideoAd_FB;

namespace {

// These values are kept in the player's store between runs. Renumbering them would change the
// meaning of answers already given.
constexpr int kConsentUnanswered = -1;
constexpr int kConsentDeclined = 0;
constexpr int kConsentAccepted = 1;
constexpr double kBannerDelay = 0.3;
constexpr double kTeardownDelay = 0.15;

bool IsConsentAnswer(int value) {
  return value == kConsentUnanswered || value == kConsentDeclined || value == kConsentAccepted;
}

// Where each network can put its banner, in the names scene data uses.
constexpr std::string_view kAudienceNetworkPositions[] = {"custom", "top", "bottom"};
constexpr std::string_view kAdmobPositions[] = {
    "top", "bottom", "top left", "top right", "bottom left", "bottom right", "centre"};
// The names differ between networks: a centred banner at the top is "top" for AdMob but "top
// centre" here, so a value that is right in one field can be refused in another.
constexpr std::string_view kVexelPositions[] = {"top left",    "top centre",    "top right",
                                                "bottom left", "bottom centre", "bottom right",
                                                "centre"};

// N is deduced from the array, which lets each network's list have its own length. The comparison
// is exact, so "Top" does not match "top". A value that matches nothing is reported together with
// the allowed names, but stays in the field and does not stop the start.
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
  // Each string is paired by hand with its member, and the compiler does not check that the two
  // agree. When an entry is added or renamed, both halves have to be kept in step.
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
      .Secret()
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
      .Secret()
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

// Data errors do not pass through here: they go to tw::LogError directly and are reported even
// with debugLogEnable off.
void AdsManager::AdLog(std::string_view line) const {
  if (debugLogEnable) tw::Log(line);
}

// Static, for callers that hold no manager. The line is dropped when there is no instance, or when
// the instance has its debug log switched off.
void AdsManager::LayerLog(std::string_view line) {
  if (instance) instance->AdLog(line);
}

tw::AdNetworks& AdsManager::Networks() const {
  return GetEngine().Ads();
}

// AppLovin stays out of a desktop editor session on a phone project; this game has no editor,
// so only its switch counts.
bool AdsManager::AppLovinOn() const {
  return Enable_ApplovinAdNetwork;
}

// Only a stored yes gives "0". Declined and still unanswered both give "1", which asks AdMob for
// non-personalised ads, so a missing answer is treated as a no.
tw::AdmobRequest AdsManager::AdmobRequestWithConsent() const {
  const bool accepted = GetEngine().GetPrefs().GetInt(keys::kGdprPolicy) == kConsentAccepted;
  return tw::AdmobRequest().AddExtra("npa", accepted ? "0" : "1");
}

void AdsManager::OnCreate() {
  AdLog("Adsmanager Awaked");
  // The hand-over must come before Destroy, because it reads the newcomer's fields and object.
  // Returning before instance is assigned matters too: OnDestroy recognises the newcomer by it and
  // leaves the shared ads alone.
  if (instance && instance != this) {
    // The splash loaded again: the first manager carries on with the new splash.
    instance->AnotherManagerArrived(*this);
    GetEngine().Destroy(Object());
    return;
  }
  // Reached only by the manager that stays, so a reloaded splash does not repeat these reports.
  CheckPosition(FB_BannerAdViewPosition, kAudienceNetworkPositions, "FB_BannerAdViewPosition");
  CheckPosition(Admob_BannerPosition, kAdmobPositions, "Admob_BannerPosition");
  CheckPosition(vexel_BannerPosition, kVexelPositions, "vexel_BannerPosition");
  instance = this;
  // A child goes when its parent does, so a manager with a parent is not marked to survive. It
  // still serves as the instance for as long as its parent lasts.
  if (Object().Parent())
    tw::LogError("data error: the ad manager \"" + Object().Path() +
                 "\" must be a root object to survive scene loads");
  else
    GetEngine().DontDestroyOnLoad(Object());
  tw::Prefs& prefs = GetEngine().GetPrefs();
  // Later reads of this key pass no default. Writing -1 on the first run makes them find
  // "unanswered" rather than whatever a missing key yields.
  if (!prefs.HasKey(keys::kGdprPolicy)) prefs.SetInt(keys::kGdprPolicy, kConsentUnanswered);
  if (const int stored = prefs.GetInt(keys::kGdprPolicy); !IsConsentAnswer(stored)) {
    // A damaged store would leave the game on the splash for ever, with no question asked.
    tw::LogError("data error: \"GDPRPolicy\" holds " + std::to_string(stored) +
                 ", not -1, 0 or 1: the consent question is asked again");
    // Repaired before the dialog test below, so that the question comes up in this same run.
    prefs.SetInt(keys::kGdprPolicy, kConsentUnanswered);
  }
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
  if (consent == kConsentUnanswered) return;  // the networks start once the player answers
  // The networks must know the answer before InitAllAds makes the first requests, so this call has
  // to stay ahead of it.
  PassConsentToNetworks(consent == kConsentAccepted);
  ConsentSettled();
  InitAllAds();
}

void AdsManager::OnDestroy() {
  // A duplicate manager is destroyed through here as well, and must not clear the instance or drop
  // the ads of the one that stays.
  if (instance != this) return;
  instance = nullptr;
  // The process ends with its engine; a test's next engine starts with no ads of this one.
  admob_BannerView.reset();
  // A reset gives up this class's reference only; an ad that something else still holds lives on
  // until that holder lets go.
  admob_Interstitial.reset();
  admob_RewardAd.reset();
  adView_FBbanner.reset();
  interstitialAd_FB.reset();
  rewardedVideoAd_FB.reset();
}

// Runs on the first manager, called from the newcomer's OnCreate while the newcomer's fields and
// object can still be read.
void AdsManager::AnotherManagerArrived(AdsManager& arriving) {
  // SplashDeActive tests this field when its timer fires, so it has to refer to the new splash by
  // then.
  splashScreen = arriving.splashScreen;
  if (GetEngine().GetPrefs().GetInt(keys::kGdprPolicy) != kConsentUnanswered) {
    // The answer is already known, so only the change of scene is scheduled. Starting the networks
    // again is not this path's business.
    Invoke([this] { SplashDeActive(); }, splashDeactiveTime);
    return;
  }
  // Still unanswered: the old dialog went with its scene, so the new splash's asks instead. Its
  // buttons were bound to the arriving manager, which is on its way out: they now answer to this
  // one, and the answer carries on as a first one does.
  GDPRDialoge = arriving.GDPRDialoge;
  if (!GDPRDialoge) return;
  // The buttons are moved over before the dialog is shown, so that a press finds the manager that
  // stays.
  tw::RebindButtons(*GDPRDialoge, arriving.Object(), Object());
  GDPRDialoge->SetActive(true);
}

// The two Invoke calls only schedule work. Both callers go straight on to InitAllAds, so the
// networks' start has been called before the banner's 0.3 seconds are up.
void AdsManager::ConsentSettled() {
  if (GDPRDialoge) GDPRDialoge->SetActive(false);
  Invoke([this] { SplashDeActive(); }, splashDeactiveTime);
  Invoke([this] { InitializeBanner(); }, kBannerDelay);
}

void AdsManager::SetGDPRActivation(bool isAgree) {
  // Stored first, because AdMob requests take the answer from the store: the ones InitAllAds makes
  // further down already carry the new value.
  GetEngine().GetPrefs().SetInt(keys::kGdprPolicy, isAgree ? kConsentAccepted : kConsentDeclined);
  PassConsentToNetworks(isAgree);
  // The flag tells a later answer from the first one. A later one must not run ConsentSettled,
  // which would move the player on to the next scene, nor start the networks a second time.
  if (networksStarted_) {  // a change of mind from the main menu
    if (GDPRDialoge) GDPRDialoge->SetActive(false);
    return;
  }
  ConsentSettled();
  InitAllAds();
}

// Chartboost, AppLovin and Vexel Ads hear the answer before their first request of every run;
// AdMob reads the stored answer with every request instead.
void AdsManager::PassConsentToNetworks(bool isAgree) {
  // AppLovin and Vexel Ads take the answer as text, Chartboost as a bool. A network whose switch
  // is off is not told.
  const std::string answer = isAgree ? "true" : "false";
  tw::AdNetworks& networks = Networks();
  if (Enable_ChartboostAdNetwork) networks.Chartboost().AddDataUseConsent(isAgree);
  if (Enable_ApplovinAdNetwork) networks.AppLovin().SetHasUserConsent(answer);
  if (Enable_VexelAdNetwork) networks.Vexel().SetMetaData("gdpr", "consent", answer);
}

void AdsManager::InitAllAds() {
  // From here on, a further answer counts as a change of mind in SetGDPRActivation.
  networksStarted_ = true;
  AdLog("Initialization of All ads");
  // The order below sets a network up before asking it for ads: AdMob is initialised ahead of its
  // interstitial request, and Chartboost is created ahead of its caching.
  InitializeGoogleMobileAds();
  CreateChartboost();
  Cache_ChartBoostAds();
  RequestInterstitial_Admob();
  InitApplovin();
  LoadInterstitial_FB();
  // At creation the scene's objects are not yet active, so the name may find it only now.
  if (Enable_VexelAdNetwork && !vexelAdEventListener)
    vexelAdEventListener = GetEngine().FindByName("VexelAdsEventListener");
  // The listener is added before InitVexelAd, so that events raised while the network starts
  // already have somewhere to go.
  if (Enable_VexelAdNetwork && vexelAdEventListener)
    if (auto* listener = vexelAdEventListener->GetComponent<VexelAdsEventListener>())
      Networks().Vexel().AddListener(listener);
  InitVexelAd();
  // Rewarded videos come last, when AdMob and AppLovin have been through their own set-up above.
  // With the switch off, none is requested here.
  if (RewardedVideoActive) {
    LoadRewardedVideo_FB();
    InitApplovinRewardedVideo();
    Request_Admob_RewardAdVideo();
  }
}

void AdsManager::InitializeGoogleMobileAds() {
  if (!Enable_AdmobAdNetwork) return;
  AdLog("InitializeGoogleMobileAds At Adsmanager");
  Networks().Admob().Initialize(admob_Android_appId);
}

void AdsManager::CreateChartboost() {
  if (!Enable_ChartboostAdNetwork) return;
  AdLog("Create Chartboost At Adsmanager");
  Networks().Chartboost().CreateWithAppId(chartboost_Android_Appid,
                                          chartboost_Android_App_Signature);
}

void AdsManager::InitVexelAd() {
  if (!Enable_VexelAdNetwork) return;
  AdLog("InitVexelAd At AdsManager");
  Networks().Vexel().Initialize(VexelAd_AndroidId, TestAdsEnable);
}

void AdsManager::SplashDeActive() {
  AdLog("splash deactive");
  // Without a splash there is nothing to leave, and the current scene stays.
  if (!splashScreen) return;
  tw::SceneManager& scenes = GetEngine().Scenes();
  // The order of the build list decides what follows the splash: from index 0 this loads scene 1.
  scenes.LoadScene(scenes.ActiveIndex() + 1);
}

// A coroutine that looks at the ads only after its 0.15 second wait, so one created in the
// meantime is torn down too. The rewarded ads and the Audience Network interstitial are left as
// they are.
tw::Routine AdsManager::DestroyAllAds() {
  co_await tw::WaitSeconds{kTeardownDelay};
  if (admob_BannerView) {
    AdLog("destroy admob banner");
    admob_BannerView->Hide();
    admob_BannerView->Destroy();
    // The pointer doubles as the sign that a banner exists. Emptying it keeps a second run from
    // destroying the same banner again.
    admob_BannerView.reset();
  }
  if (admob_Interstitial) {
    AdLog("destroy admob interstitial");
    admob_Interstitial->Destroy();
    admob_Interstitial.reset();
  }
  if (adView_FBbanner) {
    AdLog("destroy FB Banner");
    adView_FBbanner->Dispose();
    adView_FBbanner.reset();
  }
  tw::VexelSdk& vexel = Networks().Vexel();
  // The Vexel Ads banner has no pointer in this class, so the SDK itself is asked whether one is
  // loaded.
  if (vexel.IsBannerLoaded()) vexel.HideBanner(true);
}

// The second argument only names the link in the error: "rating page" gives "the ad manager has no
// rating page link". An empty link is a fault in the data, so it goes to the log and no browser is
// tried.
void AdsManager::OpenPage(const std::string& link, const char* what) const {
  if (link.empty()) {
    tw::LogError(std::string("data error: the ad manager has no ") + what + " link");
    return;
  }
  // The player pressed something and must not be left wondering why nothing came up: the link
  // itself is what they can open elsewhere.
  if (tw::OpenLink(link) == tw::LinkResult::kNoBrowser)
    GetEngine().ShowNotice("No browser found: " + link);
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
