/*
 * Takes an ad from loading to loaded or failed, then showing, closed and disposed, using the hub's
 * queue for each delayed step. Queued loads and posts hold the object weakly, so one the game
 * drops gets no answer, and they check its state again when they run. Objects must be owned by a
 * shared_ptr, or shared_from_this throws when the ad is shown.
 */
#include "platform/ads/ad_object.h"

#include "platform/ads/ad_networks.h"

namespace tw {

AdObject::AdObject(std::weak_ptr<AdNetworks> hub, AdNetwork network, AdKind kind, std::string unit)
    : hub_(std::move(hub)), network_(network), kind_(kind), unit_(std::move(unit)) {}

// The lock taken here ends on return, so use the pointer within the call and do not store it.
AdNetworks* AdObject::Hub() const {
  if (state_ == AdState::Disposed) return nullptr;
  std::shared_ptr<AdNetworks> hub = hub_.lock();
  return hub.get();  // the engine keeps it alive for as long as the call lasts
}

void AdObject::Record(const std::string& call) const {
  if (std::shared_ptr<AdNetworks> hub = hub_.lock()) hub->Record(network_, className_ + "." + call);
}

bool AdObject::RecordAnswer(const std::string& question, bool answer) const {
  Record(question + "=" + BoolText(answer));
  return answer;
}

void AdObject::StartLoad(std::function<void(bool, const std::string&)> answer) {
  AdNetworks* hub = Hub();
  if (!hub) return;
  state_ = AdState::Loading;
  std::weak_ptr<AdObject> self = weak_from_this();
  const double latency = hub->Settings().Of(network_, kind_).latency;
  hub->After(latency, [self, answer = std::move(answer)] {
    std::shared_ptr<AdObject> ad = self.lock();
    if (!ad || ad->state_ != AdState::Loading) return;
    AdNetworks* h = ad->Hub();
    if (!h) return;
    std::string error;
    const bool filled = h->DrawFill(ad->network_, ad->kind_, error);
    // Set before the answer runs, so a handler told of a fill can show the ad at once.
    ad->state_ = filled ? AdState::Loaded : AdState::Failed;
    answer(filled, error);
  });
}

bool AdObject::ShowFullScreen(std::function<void(bool)> closed) {
  AdNetworks* hub = Hub();
  if (!hub || state_ != AdState::Loaded) return false;
  FullScreenAd ad;
  ad.network = network_;
  ad.kind = kind_;
  // The screen holds the ad while it shows, even when the game has let go of it.
  ad.closed = [self = shared_from_this(), closed = std::move(closed)](bool finished) {
    if (self->state_ == AdState::Disposed) return;
    self->state_ = AdState::Closed;
    closed(finished);
    if (!self->retireWhenClosed_) return;
    // Queued rather than done here, so that events posted by the closed handler run first; the
    // strong self keeps the object alive until then.
    if (AdNetworks* hub = self->Hub()) hub->After(0, [self] { self->Dispose(); });
  };
  if (!hub->ShowFullScreen(std::move(ad))) return false;
  state_ = AdState::Showing;
  return true;
}

void AdObject::Post(std::function<void()> event) {
  AdNetworks* hub = Hub();
  if (!hub) return;
  std::weak_ptr<AdObject> self = weak_from_this();
  hub->After(0, [self, event = std::move(event)] {
    std::shared_ptr<AdObject> ad = self.lock();
    if (ad && ad->state_ != AdState::Disposed) event();
  });
}

void AdObject::Retire() {
  // Recorded before Dispose below changes the state.
  if (std::shared_ptr<AdNetworks> hub = hub_.lock())
    hub->RecordRetired({network_, className_ + "(" + unit_ + ")", state_, weak_from_this()});
  if (state_ == AdState::Showing)
    retireWhenClosed_ = true;
  else
    Dispose();
}

void AdObject::Dispose() {
  if (state_ == AdState::Disposed) return;
  // Must run before the state becomes Disposed, after which Hub gives null. Closing the screen
  // calls the closed handler immediately, which is why the handlers are cleared last.
  if (AdNetworks* hub = Hub()) {
    if (state_ == AdState::Showing && hub->FullScreen() && hub->FullScreen()->network == network_)
      hub->CloseFullScreen(false);
    if (kind_ == AdKind::Banner) hub->SetBanner(network_, this, false);
  }
  state_ = AdState::Disposed;
  ClearHandlers();
}

}  // namespace tw
