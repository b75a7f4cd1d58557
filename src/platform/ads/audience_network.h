#pragma once
// The Audience Network's stand-in: banner views, interstitials and rewarded videos, each
// registered with the scene object that owns it, with callbacks the game sets before it loads.

#include <functional>
#include <memory>
#include <string>

#include "platform/ads/ad_object.h"

namespace tw {

class AdNetworks;
class GameObject;

class AudienceAd : public AdObject {
 public:
  using AdObject::AdObject;
  void RegisterForImpressionTracking(const GameObject& owner);
  void LoadAd();
  void Dispose();  // for good; safe to call twice

 protected:
  virtual void Answered(bool filled, const std::string& error) = 0;
};

class AudienceAdView : public AudienceAd {
 public:
  // `height` in points: 50 is the standard banner.
  AudienceAdView(std::weak_ptr<AdNetworks> hub, std::string placement, int height);
  std::function<void()> AdViewDidLoad;
  std::function<void(const std::string& error)> AdViewDidFailWithError;
  std::function<void()> AdViewWillLogImpression;
  std::function<void()> AdViewDidClick;
  void Show(const std::string& position);

 private:
  void Answered(bool filled, const std::string& error) override;
  void ClearHandlers() override;
};

class AudienceInterstitialAd : public AudienceAd {
 public:
  AudienceInterstitialAd(std::weak_ptr<AdNetworks> hub, std::string placement);
  std::function<void()> InterstitialAdDidLoad;
  std::function<void(const std::string& error)> InterstitialAdDidFailWithError;
  std::function<void()> InterstitialAdWillLogImpression;
  std::function<void()> InterstitialAdDidClick;
  std::function<void()> InterstitialAdDidClose;
  std::function<void()> InterstitialAdActivityDestroyed;
  bool Show();

 private:
  void Answered(bool filled, const std::string& error) override;
  void ClearHandlers() override;
};

class AudienceRewardedVideoAd : public AudienceAd {
 public:
  AudienceRewardedVideoAd(std::weak_ptr<AdNetworks> hub, std::string placement);
  std::function<void()> RewardedVideoAdDidLoad;
  std::function<void(const std::string& error)> RewardedVideoAdDidFailWithError;
  std::function<void()> RewardedVideoAdWillLogImpression;
  std::function<void()> RewardedVideoAdDidClick;
  std::function<void()> RewardedVideoAdDidSucceed;  // the network's server validated the reward
  std::function<void()> RewardedVideoAdDidFail;     // it did not, or did not answer
  std::function<void()> RewardedVideoAdDidClose;
  std::function<void()> RewardedVideoAdActivityDestroyed;
  bool IsValid() const;
  bool Show();

 private:
  void Answered(bool filled, const std::string& error) override;
  void ClearHandlers() override;
};

class AudienceSdk {
 public:
  explicit AudienceSdk(AdNetworks& hub) : hub_(hub) {}
  std::shared_ptr<AudienceAdView> CreateAdView(const std::string& placement, int height);
  std::shared_ptr<AudienceInterstitialAd> CreateInterstitialAd(const std::string& placement);
  // No reward data: the game grants its own rewards.
  std::shared_ptr<AudienceRewardedVideoAd> CreateRewardedVideoAd(const std::string& placement);

 private:
  AdNetworks& hub_;
};

}  // namespace tw
