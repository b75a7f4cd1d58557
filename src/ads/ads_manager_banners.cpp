// The ad manager's banners: the Audience Network first, then AdMob, then Vexel Ads, each taken
// only when its banner flag is on, with the same order as the fallback when a load fails.

#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/vexel_ads.h"
#include "platform/core/engine.h"

namespace {

constexpr int kStandardBannerHeight = 50;
constexpr double kVexelBannerPoll = 0.5;

}  // namespace

void AdsManager::InitializeBanner() {
  AdLog("InitializeBanner At Adsmanager");
  if (EnableFaceBook_Banner)
    LoadBanner_FB();
  else if (EnableAdmob_Banner)
    RequestBanner_Admob();
  else if (EnableVexel_Banner)
    StartVexelBannerRoutine(*this);
}

void AdsManager::ShowBanner() {
  AdLog("ShowBanner At Adsmanager");
  if (EnableFaceBook_Banner)
    Show_Banner_FB(true);
  else if (EnableAdmob_Banner)
    ShowAdmob_Banner();
  else if (EnableVexel_Banner)
    Show_VexelBanner(true);
}

void AdsManager::HideBanner() {
  AdLog("HideBanner At Adsmanager");
  HideAdmob_Banner();
  Show_Banner_FB(false);
  Show_VexelBanner(false);
}

void AdsManager::LoadBanner_FB() {
  if (adView_FBbanner) {
    adView_FBbanner->Dispose();
    adView_FBbanner.reset();
  }
  if (!Enable_FaceBookAdNetwork) return;
  AdLog("Loading Banner At Adsmanager");
  adView_FBbanner = Networks().Audience().CreateAdView(FB_Banner_AndroidID, kStandardBannerHeight);
  tw::AudienceAdView& banner = *adView_FBbanner;
  banner.RegisterForImpressionTracking(Object());
  // The handlers act on the banner they belong to, found again when they run: a banner that has
  // been replaced meanwhile has lost them.
  std::weak_ptr<tw::AudienceAdView> self = adView_FBbanner;
  banner.AdViewDidLoad = [this, self] {
    AdLog("Banner loaded.");
    if (auto b = self.lock()) b->Show(FB_BannerAdViewPosition);
  };
  banner.AdViewDidFailWithError = [this, self](const std::string& error) {
    AdLog("Banner failed to load with error: " + error);
    if (adView_FBbanner == self.lock()) adView_FBbanner.reset();
    if (EnableAdmob_Banner)
      RequestBanner_Admob();
    else if (EnableVexel_Banner)
      StartVexelBannerRoutine(*this);
  };
  banner.AdViewWillLogImpression = [this] { AdLog("Banner logged impression."); };
  banner.AdViewDidClick = [this] { AdLog("Banner clicked."); };
  banner.LoadAd();
}

void AdsManager::Show_Banner_FB(bool isShow) {
  if (!Enable_FaceBookAdNetwork) return;
  AdLog("Loading Banner At Adsmanager");
  if (isShow) {
    LoadBanner_FB();
  } else if (adView_FBbanner) {
    adView_FBbanner->Dispose();
    adView_FBbanner.reset();
  }
}

void AdsManager::RequestBanner_Admob() {
  if (!Enable_AdmobAdNetwork) return;
  AdLog("RequestBanner Admob At Adsmanager");
  const std::string unit = TestAdsEnable ? tw::AdmobSdk::kTestBannerUnit : AdmobBanner_Android_Id;
  if (admob_BannerView) {
    admob_BannerView->Destroy();
    admob_BannerView.reset();
  }
  admob_BannerView = Networks().Admob().CreateBannerView(unit, Admob_BannerPosition);
  if (AdmobEvent* listener = AdmobEvent::instance) listener->RegisterAdmobBannerEvent();
  admob_BannerView->LoadAd(AdmobRequestWithConsent());
  admob_BannerView->Show();
}

void AdsManager::ShowAdmob_Banner() {
  if (!Enable_AdmobAdNetwork) return;
  AdLog("ShowAdmob_Banner At Adsmanager");
  if (admob_BannerView) admob_BannerView->Show();
}

void AdsManager::HideAdmob_Banner() {
  if (!Enable_AdmobAdNetwork) return;
  AdLog("HideAdmob_Banner At Adsmanager");
  if (admob_BannerView) admob_BannerView->Hide();
}

void AdsManager::Show_VexelBanner(bool isShow) {
  if (!Enable_VexelAdNetwork) return;
  AdLog("Show_VexelBanner At Adsmanager");
  tw::VexelSdk& vexel = Networks().Vexel();
  const bool loaded = vexel.IsBannerLoaded();
  if (isShow && loaded)
    vexel.ShowBanner();
  else if (isShow)
    StartVexelBannerRoutine(*this);
  else if (loaded)
    vexel.HideBanner(false);
}

void AdsManager::StartVexelBannerRoutine(tw::Behaviour& owner) {
  // One poll at a time: each would show the same banner once the placement is ready.
  if (vexelBannerPolling_) return;
  owner.StartRoutine(Show_Vexel_BannerWhenReady());
}

tw::Routine AdsManager::Show_Vexel_BannerWhenReady() {
  // Cleared however the routine ends, also when its owner's object is destroyed mid-poll.
  struct Polling {
    bool& flag;
    explicit Polling(bool& f) : flag(f) { flag = true; }
    ~Polling() { flag = false; }
  } polling(vexelBannerPolling_);
  if (!Enable_VexelAdNetwork) {
    co_await tw::NextFrame{};
    co_return;
  }
  AdLog("Show_Vexel_BannerWhenReady At Adsmanager");
  const std::string placement = Vexel_Android_Banner_PlacementId;
  tw::VexelSdk& vexel = Networks().Vexel();
  while (!vexel.IsReady(placement)) co_await tw::WaitSeconds{kVexelBannerPoll};
  vexel.SetBannerPosition(vexel_BannerPosition);
  vexel.ShowBanner(placement);
}
