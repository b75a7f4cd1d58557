/*
 * Takes the game's AdMob calls from the hub's record to the handlers. A call is recorded and then
 * acts through AdObject; handlers fire later, from events the hub hands out. Full-screen ads post
 * a handler for opening and one for closing, while a banner goes on its strip once it is both
 * wanted and loaded, whichever happens last.
 */
#include "platform/ads/admob.h"

#include "platform/ads/ad_networks.h"

namespace tw {

namespace {

// The map sorts by key, so the recorded text does not depend on the order the extras were added:
// npa=1 and then a=b gives "a=b, npa=1".
std::string Extras(const AdmobRequest& request) {
  std::string text;
  for (const auto& [key, value] : request.extras)
    text += (text.empty() ? "" : ", ") + key + "=" + value;
  return text;
}

}  // namespace

void AdmobAd::LoadAd(const AdmobRequest& request) {
  Record("LoadAd(" + Extras(request) + ")");
  // The bare `this` holds because StartLoad keeps the ad locked while the answer runs.
  StartLoad([this](bool filled, const std::string& error) {
    if (filled) {
      // Comes before the handler, so a banner waiting to be shown is already on the strip when the
      // game hears of the load.
      Loaded();
      Fire(OnAdLoaded);
    } else {
      Fire(OnAdFailedToLoad, error);
    }
  });
}

// True in the Loaded state only: an ad that is showing or has closed answers false and needs
// another LoadAd.
bool AdmobAd::IsLoaded() const {
  return RecordAnswer("IsLoaded", State() == AdState::Loaded);
}

// Events posted but not yet run are dropped as well, OnAdClosed included.
void AdmobAd::Destroy() {
  Record("Destroy");
  Dispose();
}

void AdmobAd::ClearHandlers() {
  OnAdLoaded = nullptr;
  OnAdFailedToLoad = nullptr;
  OnAdOpening = nullptr;
  OnAdClosed = nullptr;
  OnAdLeavingApplication = nullptr;
}

AdmobBannerView::AdmobBannerView(std::weak_ptr<AdNetworks> hub, std::string unit,
                                 std::string position)
    : AdmobAd(std::move(hub), AdNetwork::Admob, AdKind::Banner, std::move(unit)),
      position_(std::move(position)) {
  className_ = "BannerView";
}

// Before the load is answered this only notes the wish, and Loaded() acts on it later.
void AdmobBannerView::Show() {
  Record("Show");
  wanted_ = true;
  if (AdNetworks* hub = Hub(); hub && State() == AdState::Loaded)
    hub->SetBanner(AdNetwork::Admob, this, true, position_);
}

void AdmobBannerView::Hide() {
  Record("Hide");
  // Clearing the wish also stops a load still under way from putting the banner up.
  wanted_ = false;
  if (AdNetworks* hub = Hub()) hub->SetBanner(AdNetwork::Admob, this, false);
}

void AdmobBannerView::Loaded() {
  if (AdNetworks* hub = Hub(); hub && wanted_)
    hub->SetBanner(AdNetwork::Admob, this, true, position_);
}

AdmobInterstitial::AdmobInterstitial(std::weak_ptr<AdNetworks> hub, std::string unit)
    : AdmobAd(std::move(hub), AdNetwork::Admob, AdKind::Interstitial, std::move(unit)) {
  className_ = "InterstitialAd";
}

void AdmobInterstitial::Show() {
  Record("Show");
  // Posting keeps the handler out of the call that closes the ad. A refused show ends here without
  // any handler running.
  if (!ShowFullScreen([this](bool) { Post([this] { Fire(OnAdClosed); }); })) return;
  Post([this] { Fire(OnAdOpening); });
}

AdmobRewardedAd::AdmobRewardedAd(std::weak_ptr<AdNetworks> hub, std::string unit)
    : AdmobAd(std::move(hub), AdNetwork::Admob, AdKind::Rewarded, std::move(unit)) {
  className_ = "RewardedAd";
}

void AdmobRewardedAd::Show() {
  Record("Show");
  const bool shown = ShowFullScreen([this](bool finished) {
    // The reward is posted ahead of the close, so the game hears of it first. A video cut short
    // brings OnAdClosed alone.
    if (finished) Post([this] { Fire(OnUserEarnedReward, 10.0, std::string("coins")); });
    Post([this] { Fire(OnAdClosed); });
  });
  // Unlike the interstitial, a refused show is reported, whether the ad was not loaded or the
  // screen turned it down.
  if (shown)
    Post([this] { Fire(OnAdOpening); });
  else
    Post([this] { Fire(OnAdFailedToShow, std::string("The ad is not ready to be shown")); });
}

void AdmobRewardedAd::ClearHandlers() {
  // This override replaces the base version, so the shared handlers are dropped only through this
  // call.
  AdmobAd::ClearHandlers();
  OnAdFailedToShow = nullptr;
  OnUserEarnedReward = nullptr;
}

void AdmobSdk::Initialize(const std::string& appId) {
  hub_.Record(AdNetwork::Admob, "Initialize(" + appId + ")");
}

std::shared_ptr<AdmobBannerView> AdmobSdk::CreateBannerView(const std::string& unit,
                                                            const std::string& position) {
  hub_.Record(AdNetwork::Admob, "BannerView(" + unit + ", SMART_BANNER, " + position + ")");
  // The hub has to be owned by a shared_ptr by now; otherwise the weak pointer is empty and the ad
  // never acts.
  return std::make_shared<AdmobBannerView>(hub_.weak_from_this(), unit, position);
}

std::shared_ptr<AdmobInterstitial> AdmobSdk::CreateInterstitial(const std::string& unit) {
  hub_.Record(AdNetwork::Admob, "InterstitialAd(" + unit + ")");
  return std::make_shared<AdmobInterstitial>(hub_.weak_from_this(), unit);
}

std::shared_ptr<AdmobRewardedAd> AdmobSdk::CreateRewardedAd(const std::string& unit) {
  hub_.Record(AdNetwork::Admob, "RewardedAd(" + unit + ")");
  return std::make_shared<AdmobRewardedAd>(hub_.weak_from_this(), unit);
}

}  // namespace tw
