/*
 * Splits the service into calls the game makes on ChartboostSdk and events it gets back through
 * ChartboostListener. CreateWithAppId comes first, then caching, asking and showing, all keyed by
 * the same location string, which the interstitial events carry back. Results of loading and
 * showing arrive as events; only HasInterstitial answers directly.
 */
#pragma once
// Chartboost's stand-in: interstitials cached per location, and its events reported to every
// subscribed listener. A listener that goes away must unsubscribe.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/ad_object.h"

namespace tw {

class AdNetworks;

enum class CBImpressionError { NO_AD_FOUND, INTERNAL, SESSION_NOT_STARTED, INTERNET_UNAVAILABLE };
const char* CBImpressionErrorName(CBImpressionError error);

// Every method is pure virtual, so an implementer must define them all. The SDK itself raises only
// the initialise event and the interstitial ones for load, show and close; the rest arrive through
// Report.
class ChartboostListener {
 public:
  virtual ~ChartboostListener() = default;
  virtual void didInitialize(bool status) = 0;
  virtual void didFailToLoadInterstitial(const std::string& location, CBImpressionError error) = 0;
  virtual void didDismissInterstitial(const std::string& location) = 0;
  virtual void didCloseInterstitial(const std::string& location) = 0;
  virtual void didClickInterstitial(const std::string& location) = 0;
  virtual void didCacheInterstitial(const std::string& location) = 0;
  // Asked just before a requested ad shows; false from any listener holds it back.
  virtual bool shouldDisplayInterstitial(const std::string& location) = 0;
  virtual void didDisplayInterstitial(const std::string& location) = 0;
  virtual void didFailToRecordClick(const std::string& location, CBImpressionError error) = 0;
  virtual void didFailToLoadRewardedVideo(const std::string& location, CBImpressionError error) = 0;
  virtual void didDismissRewardedVideo(const std::string& location) = 0;
  virtual void didCloseRewardedVideo(const std::string& location) = 0;
  virtual void didClickRewardedVideo(const std::string& location) = 0;
  virtual void didCacheRewardedVideo(const std::string& location) = 0;
  virtual bool shouldDisplayRewardedVideo(const std::string& location) = 0;
  virtual void didCompleteRewardedVideo(const std::string& location, int reward) = 0;
  virtual void didDisplayRewardedVideo(const std::string& location) = 0;
  virtual void didPauseClickForConfirmation() = 0;
  virtual void willDisplayVideo(const std::string& location) = 0;
};

class ChartboostSdk {
 public:
  static constexpr const char* kDefaultLocation = "Default";

  explicit ChartboostSdk(AdNetworks& hub);
  ~ChartboostSdk();

  void CreateWithAppId(const std::string& appId, const std::string& signature);
  // Personal data use for behavioural advertising: given or not.
  void AddDataUseConsent(bool behavioural);
  void Subscribe(ChartboostListener* listener);
  void Unsubscribe(ChartboostListener* listener);
  void CacheInterstitial(const std::string& location);
  // Acts only after an interstitial closes, reloading that location. It neither loads the first ad
  // nor retries a failed load.
  void SetAutoCacheAds(bool on);
  bool HasInterstitial(const std::string& location);
  void ShowInterstitial(const std::string& location);
  // An event as the SDK sends one to its listeners, for tests and play scripts.
  void Report(std::function<void(ChartboostListener&)> event);

 private:
  void Cache(const std::string& location);
  // Defined in the .cpp, so only code there can use it; outside callers go through Report.
  template <class F>
  void Tell(F event);

  AdNetworks& hub_;
  bool started_ = false;
  bool autoCache_ = false;
  // Not owned, without duplicates, and called in the order they subscribed.
  std::vector<ChartboostListener*> listeners_;
  // An entry appears at a location's first accepted cache request and is never removed, only given
  // a new ad.
  std::map<std::string, std::shared_ptr<HeldAd>> interstitials_;
};

}  // namespace tw
