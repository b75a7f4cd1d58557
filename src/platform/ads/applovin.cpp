#include "platform/ads/applovin.h"

#include "platform/ads/ad_networks.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tw {

class AppLovinSdk::Ad : public AdObject {
 public:
  Ad(std::weak_ptr<AdNetworks> hub, AdKind kind)
      : AdObject(std::move(hub), AdNetwork::AppLovin, kind, "") {}
  using AdObject::ShowFullScreen;
  using AdObject::StartLoad;
  bool Ready() const { return State() == AdState::Loaded; }
  bool Busy() const { return State() == AdState::Loading || State() == AdState::Showing; }
  void Forget() { Dispose(); }

 private:
  void ClearHandlers() override {}
};

AppLovinSdk::AppLovinSdk(AdNetworks& hub) : hub_(hub) {}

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

void AppLovinSdk::SetUnityAdListener(const std::string& receiverObjectName) {
  hub_.Record(AdNetwork::AppLovin, "SetUnityAdListener(" + receiverObjectName + ")");
  receiver_ = receiverObjectName;
}

void AppLovinSdk::Load(std::shared_ptr<Ad>& ad, AdKind kind, const char* loaded,
                       const char* failed) {
  if (!initialised_ || (ad && (ad->Busy() || ad->Ready()))) return;
  ad = std::make_shared<Ad>(hub_.weak_from_this(), kind);
  ad->StartLoad(
      [this, loaded, failed](bool filled, const std::string&) { Send(filled ? loaded : failed); });
}

void AppLovinSdk::PreloadInterstitial() {
  hub_.Record(AdNetwork::AppLovin, "PreloadInterstitial");
  Load(interstitial_, AdKind::Interstitial, "LOADEDINTER", "LOADINTERFAILED");
}

bool AppLovinSdk::HasPreloadedInterstitial() {
  const bool ready = interstitial_ && interstitial_->Ready();
  hub_.Record(AdNetwork::AppLovin,
              std::string("HasPreloadedInterstitial=") + (ready ? "true" : "false"));
  return ready;
}

void AppLovinSdk::ShowInterstitial() {
  hub_.Record(AdNetwork::AppLovin, "ShowInterstitial");
  if (!interstitial_ || !interstitial_->ShowFullScreen([this](bool) { Send("HIDDENINTER"); }))
    return;
  Send("DISPLAYEDINTER");
}

void AppLovinSdk::LoadRewardedInterstitial() {
  hub_.Record(AdNetwork::AppLovin, "LoadRewardedInterstitial");
  Load(rewarded_, AdKind::Rewarded, "LOADEDREWARDED", "LOADREWARDEDFAILED");
}

bool AppLovinSdk::IsIncentInterstitialReady() {
  const bool ready = rewarded_ && rewarded_->Ready();
  hub_.Record(AdNetwork::AppLovin,
              std::string("IsIncentInterstitialReady=") + (ready ? "true" : "false"));
  return ready;
}

void AppLovinSdk::ShowRewardedInterstitial() {
  hub_.Record(AdNetwork::AppLovin, "ShowRewardedInterstitial");
  const bool shown = rewarded_ && rewarded_->ShowFullScreen([this](bool finished) {
    if (finished) Send("REWARDAPPROVEDINFO");
    Send("HIDDENREWARDED");
  });
  if (shown) Send("DISPLAYEDREWARDED");
}

// The receiver is looked up by name when the event is handed out, as the phone's SDK does.
void AppLovinSdk::Send(const std::string& ev) {
  hub_.After(0, [this, ev] {
    GameObject* object = receiver_.empty() ? nullptr : hub_.GetEngine().FindByName(receiver_);
    if (!object) return;
    for (const auto& c : object->Components())
      if (auto* receiver = dynamic_cast<AppLovinEventReceiver*>(c.get()))
        receiver->onAppLovinEventReceived(ev);
  });
}

}  // namespace tw
