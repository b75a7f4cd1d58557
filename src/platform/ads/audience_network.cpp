/*
 * Takes one network's banner, interstitial and rewarded ads from loading to closing, recording the
 * game's calls as text on the way. LoadAd starts the load in the base class, and the result comes
 * back through the virtual Answered, which each ad type turns into its own loaded or failed
 * callback. Show events are posted instead of being fired inside the call, so the game gets its
 * return value first. The SDK object at the end only makes ads and ties them weakly to the hub.
 */
#include "platform/ads/audience_network.h"

#include "platform/ads/ad_networks.h"
#include "platform/core/game_object.h"

namespace tw {

// Only the owner's name is read, for the record; no reference to the object is kept.
void AudienceAd::RegisterForImpressionTracking(const GameObject& owner) {
  Record("Register(" + owner.Name() + ")");
}

void AudienceAd::LoadAd() {
  Record("LoadAd");
  // Answered is virtual, so this one load path serves every ad type: a banner's answer ends in
  // AdViewDidLoad, an interstitial's in InterstitialAdDidLoad.
  StartLoad([this](bool filled, const std::string& error) { Answered(filled, error); });
}

void AudienceAd::Dispose() {
  Record("Dispose");
  AdObject::Dispose();
}

AudienceAdView::AudienceAdView(std::weak_ptr<AdNetworks> hub, std::string placement, int height)
    : AudienceAd(std::move(hub), AdNetwork::Audience, AdKind::Banner, std::move(placement)) {
  className_ = "AdView";
  Record("Create(" + Unit() + ", " + std::to_string(height) + ")");
}

void AudienceAdView::Show(const std::string& position) {
  Record("Show(" + position + ")");
  AdNetworks* hub = Hub();
  // The hub is held weakly and may be gone. A call before the ad has loaded is recorded but puts
  // nothing on screen and posts no impression.
  if (!hub || State() != AdState::Loaded) return;
  hub->SetBanner(AdNetwork::Audience, this, true, position);
  // The callback field is read when the posted work runs, not here, so a handler set or cleared in
  // between is the one that counts.
  Post([this] { Fire(AdViewWillLogImpression); });
}

void AudienceAdView::Answered(bool filled, const std::string& error) {
  if (filled)
    Fire(AdViewDidLoad);
  else
    Fire(AdViewDidFailWithError, error);
}

// Emptying the callbacks also frees what they captured; a handler holding a shared pointer to its
// own ad would otherwise keep that ad alive. A new callback field must be added here as well.
void AudienceAdView::ClearHandlers() {
  AdViewDidLoad = nullptr;
  AdViewDidFailWithError = nullptr;
  AdViewWillLogImpression = nullptr;
  AdViewDidClick = nullptr;
}

AudienceInterstitialAd::AudienceInterstitialAd(std::weak_ptr<AdNetworks> hub, std::string placement)
    : AudienceAd(std::move(hub), AdNetwork::Audience, AdKind::Interstitial, std::move(placement)) {
  className_ = "InterstitialAd";
  Record("Create(" + Unit() + ")");
}

bool AudienceInterstitialAd::Show() {
  Record("Show");
  // This lambda runs when the full-screen ad ends. Its argument is ignored, since closing an
  // interstitial early or late makes no difference to the events.
  const bool shown = ShowFullScreen([this](bool) {
    Post([this] { Fire(InterstitialAdDidClose); });
    Post([this] { Fire(InterstitialAdActivityDestroyed); });
  });
  if (shown) Post([this] { Fire(InterstitialAdWillLogImpression); });
  return shown;
}

void AudienceInterstitialAd::Answered(bool filled, const std::string& error) {
  if (filled)
    Fire(InterstitialAdDidLoad);
  else
    Fire(InterstitialAdDidFailWithError, error);
}

void AudienceInterstitialAd::ClearHandlers() {
  InterstitialAdDidLoad = nullptr;
  InterstitialAdDidFailWithError = nullptr;
  InterstitialAdWillLogImpression = nullptr;
  InterstitialAdDidClick = nullptr;
  InterstitialAdDidClose = nullptr;
  InterstitialAdActivityDestroyed = nullptr;
}

AudienceRewardedVideoAd::AudienceRewardedVideoAd(std::weak_ptr<AdNetworks> hub,
                                                 std::string placement)
    : AudienceAd(std::move(hub), AdNetwork::Audience, AdKind::Rewarded, std::move(placement)) {
  className_ = "RewardedVideoAd";
  Record("Create(" + Unit() + ")");
}

bool AudienceRewardedVideoAd::IsValid() const {
  // The answer is recorded together with the question, and is true in the Loaded state alone.
  return RecordAnswer("IsValid", State() == AdState::Loaded);
}

bool AudienceRewardedVideoAd::Show() {
  Record("Show");
  const bool shown = ShowFullScreen([this](bool finished) {
    // The reward is queued before the close, and only for a video watched to its end; one left
    // early queues just the close and the destroyed event.
    if (finished) Post([this] { Fire(RewardedVideoAdDidSucceed); });
    Post([this] { Fire(RewardedVideoAdDidClose); });
    Post([this] { Fire(RewardedVideoAdActivityDestroyed); });
  });
  if (shown) Post([this] { Fire(RewardedVideoAdWillLogImpression); });
  return shown;
}

void AudienceRewardedVideoAd::Answered(bool filled, const std::string& error) {
  if (filled)
    Fire(RewardedVideoAdDidLoad);
  else
    Fire(RewardedVideoAdDidFailWithError, error);
}

void AudienceRewardedVideoAd::ClearHandlers() {
  RewardedVideoAdDidLoad = nullptr;
  RewardedVideoAdDidFailWithError = nullptr;
  RewardedVideoAdWillLogImpression = nullptr;
  RewardedVideoAdDidClick = nullptr;
  RewardedVideoAdDidSucceed = nullptr;
  RewardedVideoAdDidFail = nullptr;
  RewardedVideoAdDidClose = nullptr;
  RewardedVideoAdActivityDestroyed = nullptr;
}

std::shared_ptr<AudienceAdView> AudienceSdk::CreateAdView(const std::string& placement,
                                                          int height) {
  // A weak pointer keeps an ad the game still holds from keeping the hub alive. It is only usable
  // if the hub itself is owned by a shared_ptr; otherwise weak_from_this gives an empty one.
  return std::make_shared<AudienceAdView>(hub_.weak_from_this(), placement, height);
}

std::shared_ptr<AudienceInterstitialAd> AudienceSdk::CreateInterstitialAd(
    const std::string& placement) {
  return std::make_shared<AudienceInterstitialAd>(hub_.weak_from_this(), placement);
}

std::shared_ptr<AudienceRewardedVideoAd> AudienceSdk::CreateRewardedVideoAd(
    const std::string& placement) {
  return std::make_shared<AudienceRewardedVideoAd>(hub_.weak_from_this(), placement);
}

}  // namespace tw
