/*
 * Loads a fixed set of placements and shows them by name, reporting to a single listener.
 * Initialize creates the placements and loads them; called again, it reloads those that failed or
 * were used up. Show plays a placement full screen, while the banner has its own path: its
 * placement is taken once, and from then on bannerLoaded_ says whether there is a banner to show.
 * Events go through Tell and reach the listener in a later hub callback.
 */
#include "platform/ads/vexel_ads.h"

#include "platform/ads/ad_networks.h"

namespace tw {

namespace {

// The ids are compared exactly, including case: "Banner" is a banner, but "banner" would count as
// an interstitial, as any unknown id does.
AdKind KindOf(const std::string& placementId) {
  if (placementId == "rewardedVideo") return AdKind::Rewarded;
  if (placementId == "Banner") return AdKind::Banner;
  return AdKind::Interstitial;
}

}  // namespace

const char* VexelShowResultName(VexelShowResult result) {
  switch (result) {
    case VexelShowResult::Failed:
      return "Failed";
    case VexelShowResult::Skipped:
      return "Skipped";
    case VexelShowResult::Finished:
      break;
  }
  return "Finished";
}

// One ad slot of the SDK. As a nested class it may call the SDK's private Tell, through a
// reference that the SDK's destructor has to cut off with Forget.
class VexelSdk::Placement : public HeldAd {
 public:
  Placement(VexelSdk& sdk, std::weak_ptr<AdNetworks> hub, const std::string& id)
      : HeldAd(std::move(hub), AdNetwork::Vexel, KindOf(id), id), sdk_(sdk) {
    className_ = "Placement";
  }
  void Load() {
    StartLoad([this](bool filled, const std::string& error) {
      // Copied because the event is delivered later and must not depend on this placement.
      const std::string id = Unit();
      if (filled)
        sdk_.Tell([id](VexelAdsListener& l) { l.OnVexelAdsReady(id); });
      else
        sdk_.Tell([error](VexelAdsListener& l) { l.OnVexelAdsDidError(error); });
    });
  }
  bool Show() {
    const std::string id = Unit();
    return ShowFullScreen([this, id](bool finished) {
      // An ad that ran gives Finished or Skipped; Failed comes only from VexelSdk::Show, when
      // nothing could be started.
      const VexelShowResult result =
          finished ? VexelShowResult::Finished : VexelShowResult::Skipped;
      sdk_.Tell([id, result](VexelAdsListener& l) { l.OnVexelAdsDidFinish(id, result); });
    });
  }
  bool NeedsLoad() const { return State() == AdState::Failed || State() == AdState::Closed; }
  // Marks the ad as used: IsReady turns false for the placement, and the next Initialize loads a
  // new banner.
  void Take() { SetState(AdState::Closed); }  // the banner placement, once it is on screen

 private:
  VexelSdk& sdk_;
};

VexelSdk::VexelSdk(AdNetworks& hub) : hub_(hub) {}

VexelSdk::~VexelSdk() {
  for (auto& [id, placement] : placements_) placement->Forget();
}

void VexelSdk::Initialize(const std::string& gameId, bool testMode) {
  hub_.Record(AdNetwork::Vexel, "Initialize(" + gameId + ", testMode=" + BoolText(testMode) + ")");
  initialised_ = true;
  for (const char* id : kPlacements) {
    // The first call finds a null entry and fills it; later calls reuse the placement, so one that
    // is already loaded keeps its ad.
    std::shared_ptr<Placement>& p = placements_[id];
    if (!p) p = std::make_shared<Placement>(*this, hub_.weak_from_this(), id);
    if (p->NeedsLoad()) p->Load();
  }
}

void VexelSdk::AddListener(VexelAdsListener* listener) {
  hub_.Record(AdNetwork::Vexel, "AddListener");
  // There is one slot, so a new listener replaces the former one.
  listener_ = listener;
}

void VexelSdk::RemoveListener(VexelAdsListener* listener) {
  // The comparison protects a newer listener: if A is added, then B, removing A leaves B in place.
  if (listener_ == listener) listener_ = nullptr;
}

void VexelSdk::SetMetaData(const std::string& category, const std::string& key,
                           const std::string& value) {
  hub_.Record(AdNetwork::Vexel, "SetMetaData(" + category + ", " + key + "=" + value + ")");
}

// Returns null for an unknown id and adds nothing to the map, which keeps ownership of the
// placement.
VexelSdk::Placement* VexelSdk::Find(const std::string& placementId) {
  auto it = placements_.find(placementId);
  return it == placements_.end() ? nullptr : it->second.get();
}

bool VexelSdk::IsReady(const std::string& placementId) {
  Placement* p = Find(placementId);
  return hub_.RecordAnswer(AdNetwork::Vexel, "IsReady(" + placementId + ")",
                           initialised_ && p && p->Ready());
}

bool VexelSdk::IsReady() {
  return IsReady(kDefaultPlacement);
}

void VexelSdk::Show(const std::string& placementId) {
  hub_.Record(AdNetwork::Vexel, "Show(" + placementId + ")");
  Placement* p = Find(placementId);
  // Only a show that really started reports a start. Otherwise the listener gets an error and then
  // a finish with Failed, so code waiting for the finish still hears one.
  if (p && p->Ready() && p->Show()) {
    Tell([placementId](VexelAdsListener& l) { l.OnVexelAdsDidStart(placementId); });
    return;
  }
  Tell([placementId](VexelAdsListener& l) {
    l.OnVexelAdsDidError("Placement " + placementId + " is not ready");
  });
  Tell([placementId](VexelAdsListener& l) {
    l.OnVexelAdsDidFinish(placementId, VexelShowResult::Failed);
  });
}

void VexelSdk::SetBannerPosition(const std::string& position) {
  hub_.Record(AdNetwork::Vexel, "Banner.SetPosition(" + position + ")");
  // Only stored; a banner already on screen stays put until the next ShowBanner passes the new
  // position on.
  bannerPosition_ = position;
}

void VexelSdk::ShowBanner(const std::string& placementId) {
  hub_.Record(AdNetwork::Vexel, "Banner.Show(" + placementId + ")");
  Placement* p = Find(placementId);
  // A full-screen placement is refused here even when it is ready.
  if (!p || !p->Ready() || KindOf(placementId) != AdKind::Banner) return;
  p->Take();
  bannerLoaded_ = true;
  hub_.SetBanner(AdNetwork::Vexel, this, true, bannerPosition_);
}

void VexelSdk::ShowBanner() {
  hub_.Record(AdNetwork::Vexel, "Banner.Show");
  // Brings back a banner hidden with destroy=false. After destroy=true it does nothing until a
  // loaded banner placement is shown by id again.
  if (bannerLoaded_) hub_.SetBanner(AdNetwork::Vexel, this, true, bannerPosition_);
}

bool VexelSdk::IsBannerLoaded() {
  return hub_.RecordAnswer(AdNetwork::Vexel, "Banner.IsLoaded", bannerLoaded_);
}

void VexelSdk::HideBanner(bool destroy) {
  hub_.Record(AdNetwork::Vexel, std::string("Banner.Hide(destroy=") + BoolText(destroy) + ")");
  hub_.SetBanner(AdNetwork::Vexel, this, false);
  if (destroy) bannerLoaded_ = false;
}

void VexelSdk::Tell(std::function<void(VexelAdsListener&)> event) {
  // Looked up when the event is handed out: a listener that went away in between hears nothing.
  hub_.After(0, [this, event = std::move(event)] {
    // The event goes to whoever is registered now, so a listener added after it was queued
    // receives it too.
    if (listener_) event(*listener_);
  });
}

}  // namespace tw
