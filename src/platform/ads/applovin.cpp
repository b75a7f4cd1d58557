/*
 * Keeps one interstitial and one rewarded ad in slots and reports their progress as text events to
 * a named scene object. Loading needs InitializeSdk to have run. The preload and load calls fill a
 * slot through Load, the show calls put its ad on the screen, and the outcomes go to Send, which
 * queues them in the hub.
 */
#include "platform/ads/applovin.h"

#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tw {

AppLovinSdk::AppLovinSdk(AdNetworks& hub) : hub_(hub) {}

// The screen can hold an ad longer than its slot does. Once disposed, the ad no longer calls back
// through the `this` captured in its callbacks.
AppLovinSdk::~AppLovinSdk() {
  if (interstitial_) interstitial_->Forget();
  if (rewarded_) rewarded_->Forget();
}

void AppLovinSdk::SetTestAds(const std::string& on) {
  hub_.Record(AdNetwork::AppLovin, "SetTestAds(" + on + ")");
}

void AppLovinSdk::SetHasUserConsent(const std::string& consent) {
  hub_.Record(AdNetwork::AppLovin, "SetHasUserConsent(" + consent + ")");
}

void AppLovinSdk::InitializeSdk() {
  hub_.Record(AdNetwork::AppLovin, "InitializeSdk");
  initialised_ = true;
}

// Events already queued go to the new name too, since the name is read when they are handed out.
void AppLovinSdk::SetUnityAdListener(const std::string& receiverObjectName) {
  hub_.Record(AdNetwork::AppLovin, "SetUnityAdListener(" + receiverObjectName + ")");
  receiver_ = receiverObjectName;
}

void AppLovinSdk::Load(std::shared_ptr<HeldAd>& ad, AdKind kind, const char* loaded,
                       const char* failed) {
  // A call before initialisation, or while the slot's ad is loading, ready or showing, does
  // nothing and sends no event. A failed or closed ad is replaced by a new one.
  if (!initialised_ || (ad && (ad->Busy() || ad->Ready()))) return;
  // The slot's reference keeps the ad alive until its answer is due, as StartLoad holds it only
  // weakly.
  ad = std::make_shared<HeldAd>(hub_.weak_from_this(), AdNetwork::AppLovin, kind, "");
  ad->StartLoad(
      [this, loaded, failed](bool filled, const std::string&) { Send(filled ? loaded : failed); });
}

void AppLovinSdk::PreloadInterstitial() {
  hub_.Record(AdNetwork::AppLovin, "PreloadInterstitial");
  Load(interstitial_, AdKind::Interstitial, "LOADEDINTER", "LOADINTERFAILED");
}

bool AppLovinSdk::HasPreloadedInterstitial() {
  return hub_.RecordAnswer(AdNetwork::AppLovin, "HasPreloadedInterstitial",
                           interstitial_ && interstitial_->Ready());
}

void AppLovinSdk::ShowInterstitial() {
  hub_.Record(AdNetwork::AppLovin, "ShowInterstitial");
  // With an empty slot, an ad not loaded or a screen that refuses it, the call leaves its record
  // and no event.
  if (!interstitial_ || !interstitial_->ShowFullScreen([this](bool) { Send("HIDDENINTER"); }))
    return;
  Send("DISPLAYEDINTER");
}

void AppLovinSdk::LoadRewardedInterstitial() {
  hub_.Record(AdNetwork::AppLovin, "LoadRewardedInterstitial");
  Load(rewarded_, AdKind::Rewarded, "LOADEDREWARDED", "LOADREWARDEDFAILED");
}

bool AppLovinSdk::IsIncentInterstitialReady() {
  return hub_.RecordAnswer(AdNetwork::AppLovin, "IsIncentInterstitialReady",
                           rewarded_ && rewarded_->Ready());
}

void AppLovinSdk::ShowRewardedInterstitial() {
  hub_.Record(AdNetwork::AppLovin, "ShowRewardedInterstitial");
  const bool shown = rewarded_ && rewarded_->ShowFullScreen([this](bool finished) {
    // Approval goes out before the hidden event, so the receiver can grant the reward before it
    // handles the close. An early close sends only HIDDENREWARDED.
    if (finished) Send("REWARDAPPROVEDINFO");
    Send("HIDDENREWARDED");
  });
  if (shown) Send("DISPLAYEDREWARDED");
}

// The receiver is looked up by name when the event is handed out, as the phone's SDK does.
void AppLovinSdk::Send(const std::string& ev) {
  // `ev` is copied because callers pass temporaries, which are gone by the time the event runs.
  hub_.After(0, [this, ev] {
    GameObject* object = receiver_.empty() ? nullptr : hub_.GetEngine().FindByName(receiver_);
    // Without a receiver at this moment the event is lost; it is not kept for one that appears
    // later.
    if (!object) return;
    // Every component that implements the receiver interface gets the event, not just the first.
    for (const auto& c : object->Components())
      if (auto* receiver = dynamic_cast<AppLovinEventReceiver*>(c.get()))
        receiver->onAppLovinEventReceived(ev);
  });
}

}  // namespace tw
