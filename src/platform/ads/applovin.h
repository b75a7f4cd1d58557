#pragma once
// AppLovin's stand-in. It holds one interstitial and one rewarded interstitial itself and reports
// each event as a text ("LOADEDINTER", "HIDDENREWARDED", ...) to the scene object named as its
// receiver, whose behaviour implements AppLovinEventReceiver.

#include <memory>
#include <string>

#include "platform/ads/ad_object.h"

namespace tw {

class AdNetworks;

class AppLovinEventReceiver {
 public:
  virtual ~AppLovinEventReceiver() = default;
  virtual void onAppLovinEventReceived(const std::string& ev) = 0;
};

class AppLovinSdk {
 public:
  explicit AppLovinSdk(AdNetworks& hub);
  ~AppLovinSdk();

  void SetTestAds(const std::string& on);  // "true" or "false"
  void SetHasUserConsent(const std::string& consent);
  void InitializeSdk();
  void SetUnityAdListener(const std::string& receiverObjectName);
  void PreloadInterstitial();
  bool HasPreloadedInterstitial();
  void ShowInterstitial();
  void LoadRewardedInterstitial();
  bool IsIncentInterstitialReady();
  void ShowRewardedInterstitial();
  // An event as the SDK sends one, for tests and play scripts: "HIDDENINTER", ...
  void Report(const std::string& ev) { Send(ev); }

 private:
  void Send(const std::string& ev);
  void Load(std::shared_ptr<HeldAd>& ad, AdKind kind, const char* loaded, const char* failed);

  AdNetworks& hub_;
  bool initialised_ = false;
  std::string receiver_;
  std::shared_ptr<HeldAd> interstitial_;
  std::shared_ptr<HeldAd> rewarded_;
};

}  // namespace tw
