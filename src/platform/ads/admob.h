#pragma once
// AdMob's stand-in: banner views, interstitials and rewarded ads, each loaded with a request that
// carries extras ("npa": "1" asks for non-personalised ads). Handlers are plain callables set by
// the game; they run between frames.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ads/ad_object.h"

namespace tw {

class AdNetworks;

struct AdmobRequest {
  std::map<std::string, std::string> extras;
  AdmobRequest& AddExtra(const std::string& key, const std::string& value) {
    extras[key] = value;
    return *this;
  }
};

// The handlers every AdMob ad has.
class AdmobAd : public AdObject {
 public:
  using AdObject::AdObject;
  std::function<void()> OnAdLoaded;
  std::function<void(const std::string& message)> OnAdFailedToLoad;
  std::function<void()> OnAdOpening;
  std::function<void()> OnAdClosed;
  std::function<void()> OnAdLeavingApplication;

  void LoadAd(const AdmobRequest& request);
  bool IsLoaded() const;
  void Destroy();  // for good; its handlers are dropped with it

 protected:
  void ClearHandlers() override;
  virtual void Loaded() {}
};

class AdmobBannerView : public AdmobAd {
 public:
  AdmobBannerView(std::weak_ptr<AdNetworks> hub, std::string unit, std::string position);
  void Show();  // shown as soon as it has loaded
  void Hide();

 private:
  void Loaded() override;
  std::string position_;
  bool wanted_ = false;
};

class AdmobInterstitial : public AdmobAd {
 public:
  AdmobInterstitial(std::weak_ptr<AdNetworks> hub, std::string unit);
  void Show();
};

class AdmobRewardedAd : public AdmobAd {
 public:
  AdmobRewardedAd(std::weak_ptr<AdNetworks> hub, std::string unit);
  std::function<void(const std::string& message)> OnAdFailedToShow;
  std::function<void(double amount, const std::string& type)> OnUserEarnedReward;
  void Show();

 private:
  void ClearHandlers() override;
};

class AdmobSdk {
 public:
  explicit AdmobSdk(AdNetworks& hub) : hub_(hub) {}
  void Initialize(const std::string& appId);
  // The smart-banner size: the screen's full width.
  std::shared_ptr<AdmobBannerView> CreateBannerView(const std::string& unit,
                                                    const std::string& position);
  std::shared_ptr<AdmobInterstitial> CreateInterstitial(const std::string& unit);
  std::shared_ptr<AdmobRewardedAd> CreateRewardedAd(const std::string& unit);

  // The network's test units, for test mode: they always serve test ads.
  static constexpr const char* kTestBannerUnit = "admob-test-banner";
  static constexpr const char* kTestInterstitialUnit = "admob-test-interstitial";
  static constexpr const char* kTestRewardedUnit = "admob-test-rewarded";

 private:
  AdNetworks& hub_;
};

}  // namespace tw
