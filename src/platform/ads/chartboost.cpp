/*
 * Keeps one held interstitial per location and takes it through caching, the readiness check and
 * showing. Loads, shows and closes report through Tell, which queues the event on the hub, so no
 * listener runs inside the call that caused it. Nothing is cached until CreateWithAppId has run,
 * and a show needs an ad that is ready both when asked for and when its queued turn comes.
 */
#include "platform/ads/chartboost.h"

#include <algorithm>

#include "platform/ads/ad_networks.h"

namespace tw {

const char* CBImpressionErrorName(CBImpressionError error) {
  switch (error) {
    case CBImpressionError::NO_AD_FOUND:
      return "NO_AD_FOUND";
    case CBImpressionError::INTERNAL:
      return "INTERNAL";
    case CBImpressionError::SESSION_NOT_STARTED:
      return "SESSION_NOT_STARTED";
    case CBImpressionError::INTERNET_UNAVAILABLE:
      break;
  }
  return "INTERNET_UNAVAILABLE";
}

ChartboostSdk::ChartboostSdk(AdNetworks& hub) : hub_(hub) {}

ChartboostSdk::~ChartboostSdk() {
  // The load and close callbacks given to these ads capture `this`, and the ads are shared, so one
  // could outlast the SDK.
  for (auto& [location, ad] : interstitials_) ad->Forget();
}

template <class F>
void ChartboostSdk::Tell(F event) {
  // Listeners are read when the event is handed out: one that unsubscribed meanwhile hears none.
  hub_.After(0, [this, event] {
    // The loop runs over a copy because a listener may subscribe or unsubscribe while handling the
    // event. The search in the live list skips one removed by an earlier listener; one added
    // meanwhile waits for the next event.
    const std::vector<ChartboostListener*> listeners = listeners_;
    for (ChartboostListener* l : listeners)
      if (std::find(listeners_.begin(), listeners_.end(), l) != listeners_.end()) event(*l);
  });
}

void ChartboostSdk::Report(std::function<void(ChartboostListener&)> event) {
  Tell(std::move(event));
}

void ChartboostSdk::CreateWithAppId(const std::string& appId, const std::string& signature) {
  hub_.Record(AdNetwork::Chartboost, "CreateWithAppId(" + appId + ", " + signature + ")");
  // Set at once, while didInitialize is queued, so a cache request made right after this call is
  // accepted.
  started_ = true;
  Tell([](ChartboostListener& l) { l.didInitialize(true); });
}

void ChartboostSdk::AddDataUseConsent(bool behavioural) {
  hub_.Record(AdNetwork::Chartboost, std::string("AddDataUseConsent(") +
                                         (behavioural ? "Behavioral" : "NoBehavioral") + ")");
}

void ChartboostSdk::Subscribe(ChartboostListener* listener) {
  if (std::find(listeners_.begin(), listeners_.end(), listener) == listeners_.end())
    listeners_.push_back(listener);
}

void ChartboostSdk::Unsubscribe(ChartboostListener* listener) {
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), listener), listeners_.end());
}

void ChartboostSdk::CacheInterstitial(const std::string& location) {
  hub_.Record(AdNetwork::Chartboost, "CacheInterstitial(" + location + ")");
  Cache(location);
}

void ChartboostSdk::Cache(const std::string& location) {
  if (!started_) return;
  // A new location gets a null entry here, filled just below, so the lookups elsewhere can use
  // `it->second` without a null check.
  std::shared_ptr<HeldAd>& ad = interstitials_[location];
  // An ad still busy or ready is kept and no event is sent; otherwise a fresh one takes its place.
  if (ad && (ad->Busy() || ad->Ready())) return;
  ad = std::make_shared<HeldAd>(hub_.weak_from_this(), AdNetwork::Chartboost, AdKind::Interstitial,
                                location);
  ad->StartLoad([this, location](bool filled, const std::string& error) {
    if (filled) {
      Tell([location](ChartboostListener& l) { l.didCacheInterstitial(location); });
      return;
    }
    // The error text decides the code: exactly "No fill" becomes NO_AD_FOUND, and any other
    // message becomes INTERNAL.
    const CBImpressionError e =
        error == "No fill" ? CBImpressionError::NO_AD_FOUND : CBImpressionError::INTERNAL;
    Tell([location, e](ChartboostListener& l) { l.didFailToLoadInterstitial(location, e); });
  });
}

void ChartboostSdk::SetAutoCacheAds(bool on) {
  hub_.Record(AdNetwork::Chartboost, std::string("SetAutoCacheAds(") + BoolText(on) + ")");
  autoCache_ = on;
}

bool ChartboostSdk::HasInterstitial(const std::string& location) {
  auto it = interstitials_.find(location);
  return hub_.RecordAnswer(AdNetwork::Chartboost, "HasInterstitial(" + location + ")",
                           it != interstitials_.end() && it->second->Ready());
}

void ChartboostSdk::ShowInterstitial(const std::string& location) {
  hub_.Record(AdNetwork::Chartboost, "ShowInterstitial(" + location + ")");
  auto it = interstitials_.find(location);
  if (it == interstitials_.end() || !it->second->Ready()) return;
  // Held weakly so that a queued show does not keep alive an ad replaced in the meantime.
  std::weak_ptr<HeldAd> cached = it->second;
  // Every listener may hold the ad back; they are asked between frames, before it shows.
  hub_.After(0, [this, location, cached] {
    std::shared_ptr<HeldAd> ad = cached.lock();
    if (!ad || !ad->Ready()) return;
    // The first refusal ends the show without an event, and later listeners are not asked. The ad
    // stays cached for another try.
    for (ChartboostListener* l : listeners_)
      if (!l->shouldDisplayInterstitial(location)) return;
    const bool shown = ad->ShowFullScreen([this, location](bool) {
      Tell([location](ChartboostListener& l) {
        l.didCloseInterstitial(location);
        l.didDismissInterstitial(location);
      });
      // Queued rather than called here, because Cache may replace the very ad whose close callback
      // is still running.
      if (autoCache_) hub_.After(0, [this, location] { Cache(location); });
    });
    if (shown) Tell([location](ChartboostListener& l) { l.didDisplayInterstitial(location); });
  });
}

}  // namespace tw
