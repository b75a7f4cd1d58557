#pragma once
// The five ad networks' stand-ins on this machine, owned by the engine. They answer the game the
// way the networks' SDKs do on a phone: asynchronously, with fills and failures drawn from their
// settings (ad_settings.h) with a seeded generator, so that a run replays exactly. Events wait in
// one queue and are handed out by the engine between frames (Deliver). Every call a stand-in
// receives is recorded in order, for tests and play scripts. What is on screen (banners, the one
// full-screen ad) is kept here for the window to draw and for input to respect: while a
// full-screen ad shows, nothing behind it takes a click, a key or a tilt.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/ads/ad_settings.h"
#include "platform/ads/ad_types.h"

namespace tw {

class Engine;
class AdmobSdk;
class AudienceSdk;
class VexelSdk;
class AppLovinSdk;
class ChartboostSdk;

struct AdCall {
  AdNetwork network;
  std::string text;  // "InterstitialAd.LoadAd(npa=1)", "HasInterstitial(Default)=false"
};

class AdObject;

// An ad object the game replaced with a new one of its kind: what it was, the state it was in
// then, and the object itself while anything still holds it (the screen, until it closes).
struct RetiredAd {
  AdNetwork network = AdNetwork::Admob;
  std::string what;  // "InterstitialAd(unit)"
  AdState stateThen = AdState::Loading;
  std::weak_ptr<const AdObject> ad;
};

struct FullScreenAd {
  AdNetwork network = AdNetwork::Admob;
  AdKind kind = AdKind::Interstitial;
  double shownAt = 0;
  double closeAt = 0;            // the close button shows from here on
  double endsAt = 0;             // a video has played to its end; headless, the ad goes by itself
  bool closeButtonTold = false;  // "close button shown" is in the log
  std::function<void(bool finished)> closed;
};

struct BannerOnScreen {
  const void* owner = nullptr;
  bool shown = false;
  std::string position;
};

class AdNetworks : public std::enable_shared_from_this<AdNetworks> {
 public:
  explicit AdNetworks(Engine& engine);
  ~AdNetworks();
  AdNetworks(const AdNetworks&) = delete;
  AdNetworks& operator=(const AdNetworks&) = delete;

  AdmobSdk& Admob() { return *admob_; }
  AudienceSdk& Audience() { return *audience_; }
  VexelSdk& Vexel() { return *vexel_; }
  AppLovinSdk& AppLovin() { return *applovin_; }
  ChartboostSdk& Chartboost() { return *chartboost_; }
  Engine& GetEngine() const { return engine_; }

  // ---- settings ----
  AdSettings& Settings() { return settings_; }
  void Seed(uint64_t seed) { random_.seed(seed); }
  // From now on every load of `network` and `kind` comes to `outcome` (Drawn: by the settings).
  void ForceOutcome(AdNetwork network, AdKind kind, AdOutcome outcome, std::string message = "");
  // Headless runs: a full-screen ad ends by itself once its time is up.
  void SetEndsByItself(bool on) { endsByItself_ = on; }

  // ---- events ----
  double Now() const;  // real seconds: ads do not stop with game time
  void After(double seconds, std::function<void()> event);
  // Called by the engine once a frame, between frames; costs nothing when nothing is due.
  void Deliver();
  size_t PendingEvents() const { return pending_.size(); }
  // Draws a load's answer: filled, or the failure's message.
  bool DrawFill(AdNetwork network, AdKind kind, std::string& error);

  // ---- the record ----
  void Record(AdNetwork network, std::string text);
  // Records "QUESTION=true" or "=false" and gives the answer back.
  bool RecordAnswer(AdNetwork network, const std::string& question, bool answer);
  const std::vector<AdCall>& Calls() const { return calls_; }
  void RecordRetired(RetiredAd retired) { retired_.push_back(std::move(retired)); }
  const std::vector<RetiredAd>& Retired() const { return retired_; }

  // ---- the screen ----
  bool ShowFullScreen(FullScreenAd ad);
  const FullScreenAd* FullScreen() const { return fullScreen_ ? &*fullScreen_ : nullptr; }
  bool FullScreenShowing() const { return fullScreen_.has_value(); }
  // The interstitials put on screen so far, by every network, and when the last one came (real
  // seconds; far in the past before the first).
  int InterstitialsShown() const { return interstitialsShown_; }
  double LastInterstitialShownAt() const { return lastAnyInterstitial_; }
  bool CloseButtonShown() const;
  // The player closes the full-screen ad (its close button once it shows), or a script does;
  // `finish` plays a video to its end first.
  void CloseFullScreen(bool finish);
  // A banner object puts itself on or off its network's strip; an older object going away
  // leaves the strip of a newer one alone.
  void SetBanner(AdNetwork network, const void* owner, bool shown,
                 const std::string& position = "");
  const BannerOnScreen& Banner(AdNetwork network) const {
    return banners_[static_cast<int>(network)];
  }

 private:
  struct Pending {
    double dueAt;
    std::function<void()> event;
  };
  Engine& engine_;
  AdSettings settings_;
  std::mt19937_64 random_{1};
  struct Forced {
    AdOutcome outcome = AdOutcome::Drawn;
    std::string message;
  } forced_[kAdNetworkCount][kAdKindCount];
  std::vector<Pending> pending_;
  std::vector<Pending> due_;  // reused by Deliver
  std::vector<AdCall> calls_;
  std::vector<RetiredAd> retired_;
  std::optional<FullScreenAd> fullScreen_;
  double lastInterstitial_[kAdNetworkCount];
  double lastAnyInterstitial_;
  int interstitialsShown_ = 0;
  BannerOnScreen banners_[kAdNetworkCount];
  bool endsByItself_ = false;
  std::unique_ptr<AdmobSdk> admob_;
  std::unique_ptr<AudienceSdk> audience_;
  std::unique_ptr<VexelSdk> vexel_;
  std::unique_ptr<AppLovinSdk> applovin_;
  std::unique_ptr<ChartboostSdk> chartboost_;
};

}  // namespace tw
