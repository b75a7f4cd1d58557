#include "platform/ads/ad_networks.h"

#include <algorithm>

#include "platform/ads/admob.h"
#include "platform/ads/applovin.h"
#include "platform/ads/audience_network.h"
#include "platform/ads/chartboost.h"
#include "platform/ads/vexel_ads.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace tw {

namespace {

// So far back that a network's first interstitial passes any realistic frequency cap, yet finite,
// so differences with it stay ordinary numbers.
constexpr double kNever = -1e300;

}  // namespace

AdNetworks::AdNetworks(Engine& engine)
    : engine_(engine),
      admob_(std::make_unique<AdmobSdk>(*this)),
      audience_(std::make_unique<AudienceSdk>(*this)),
      vexel_(std::make_unique<VexelSdk>(*this)),
      applovin_(std::make_unique<AppLovinSdk>(*this)),
      chartboost_(std::make_unique<ChartboostSdk>(*this)) {
  std::fill(std::begin(lastInterstitial_), std::end(lastInterstitial_), kNever);
  lastAnyInterstitial_ = kNever;
}

AdNetworks::~AdNetworks() = default;

void AdNetworks::ForceOutcome(AdNetwork network, AdKind kind, AdOutcome outcome,
                              std::string message) {
  forced_[static_cast<int>(network)][static_cast<int>(kind)] = {outcome, std::move(message)};
}

double AdNetworks::Now() const {
  return engine_.GetTime().realTime;
}

void AdNetworks::After(double seconds, std::function<void()> event) {
  pending_.push_back({Now() + std::max(seconds, 0.0), std::move(event)});
}

void AdNetworks::Deliver() {
  if (pending_.empty() && !fullScreen_) return;
  const double now = Now();
  if (fullScreen_ && !fullScreen_->closeButtonTold && now >= fullScreen_->closeAt) {
    fullScreen_->closeButtonTold = true;
    Log(std::string("ads: ") + AdNetworkName(fullScreen_->network) + " " +
        AdKindName(fullScreen_->kind) + " close button shown");
  }
  if (fullScreen_ && endsByItself_ && now >= fullScreen_->endsAt) CloseFullScreen(true);
  // Events posted while these run wait for the next frame: one answer never races another.
  // Both lists keep their storage, so a frame with events waiting allocates nothing.
  due_.clear();
  // Compacts the waiting events in place. With due times 1, 5, 2 and now at 2, the first and third
  // move to due_ and 5 slides to slot 0. Due events therefore run in the order posted, not by due
  // time.
  size_t kept = 0;
  for (Pending& p : pending_) {
    if (p.dueAt <= now)
      due_.push_back(std::move(p));
    else if (&pending_[kept++] != &p)
      pending_[kept - 1] = std::move(p);
  }
  // Must precede the loop below, since an event may call After and append to pending_.
  pending_.resize(kept);
  for (Pending& p : due_) p.event();
  due_.clear();
}

// A forced outcome returns before the generator is touched, so forcing one load shifts the draws
// of later ones.
bool AdNetworks::DrawFill(AdNetwork network, AdKind kind, std::string& error) {
  const Forced& forced = forced_[static_cast<int>(network)][static_cast<int>(kind)];
  const AdKindSettings& s = settings_.Of(network, kind);
  switch (forced.outcome) {
    case AdOutcome::Ready:
      return true;
    case AdOutcome::NoFill:
      error = "No fill";
      return false;
    case AdOutcome::Fail:
      error = forced.message.empty() ? s.fail : forced.message;
      return false;
    case AdOutcome::Drawn:
      break;
  }
  // Drawn even at fill 1 or 0, so that changing one network's fill leaves the others' draws.
  const double draw = std::uniform_real_distribution<double>(0.0, 1.0)(random_);
  if (draw < s.fill) return true;
  error = s.noFill ? "No fill" : s.fail;
  return false;
}

void AdNetworks::Record(AdNetwork network, std::string text) {
  calls_.push_back({network, std::move(text)});
}

bool AdNetworks::RecordAnswer(AdNetwork network, const std::string& question, bool answer) {
  Record(network, question + "=" + BoolText(answer));
  return answer;
}

bool AdNetworks::ShowFullScreen(FullScreenAd ad) {
  if (fullScreen_) return false;
  const int n = static_cast<int>(ad.network);
  if (ad.kind == AdKind::Interstitial) {
    const double cap = settings_.Of(ad.network).frequencyCap;
    // With a cap of 30 and the last one at 100, a request at 120 is refused and one at 130 passes.
    // A refusal changes no time or count and never calls closed.
    if (cap > 0 && Now() - lastInterstitial_[n] < cap) return false;
    lastInterstitial_[n] = Now();
    lastAnyInterstitial_ = Now();
    ++interstitialsShown_;
  }
  const AdKindSettings& s = settings_.Of(ad.network, ad.kind);
  ad.shownAt = Now();
  ad.endsAt = ad.shownAt + s.duration;
  // A video's close button comes at its end; an interstitial's after a short wait.
  ad.closeAt = ad.kind == AdKind::Rewarded ? ad.endsAt : ad.shownAt + s.closeDelay;
  // What is on screen is said in the log, for whoever waits on it (the tests of a real window).
  Log(std::string("ads: ") + AdNetworkName(ad.network) + " " + AdKindName(ad.kind) + " on screen");
  fullScreen_ = std::move(ad);
  return true;
}

bool AdNetworks::CloseButtonShown() const {
  return fullScreen_ && Now() >= fullScreen_->closeAt;
}

void AdNetworks::CloseFullScreen(bool finish) {
  if (!fullScreen_) return;
  // Emptying the slot before calling closed lets that handler put up another ad.
  FullScreenAd ad = std::move(*fullScreen_);
  fullScreen_.reset();
  Log(std::string("ads: ") + AdNetworkName(ad.network) + " " + AdKindName(ad.kind) + " closed");
  // A rewarded video's close button appears at endsAt, so closing by it counts as finished; an
  // earlier close does not, unless finish is set.
  const bool finished = finish || Now() >= ad.endsAt;
  if (ad.closed) ad.closed(finished);
}

void AdNetworks::SetBanner(AdNetwork network, const void* owner, bool shown,
                           const std::string& position) {
  BannerOnScreen& b = banners_[static_cast<int>(network)];
  // The last object to show owns the strip, and stays its owner after hiding it.
  if (!shown && b.owner != owner) return;
  b.owner = owner;
  b.shown = shown;
  if (shown) b.position = position;
}

}  // namespace tw
