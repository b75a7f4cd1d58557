#pragma once
// AdMob's listener: the manager hooks it to every AdMob ad it creates. Its handlers only write
// the debug log, except a failed banner, which starts the Vexel Ads banner poll on this
// behaviour. It lives beside the manager and survives scene loads with it.

#include <string>

#include "platform/core/type_registry.h"

class AdmobEvent : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<AdmobEvent>& t);
  static AdmobEvent* instance;  // the first listener, until it goes

  void RegisterAdmobBannerEvent();
  void RegisterAdmob_InterstitialEvent();
  void RegisterAdmob_RewardAdEvent();

  void HandleOnAdLoaded();
  void HandleOnAdFailedToLoad(const std::string& message);
  void HandleOnAdOpened();
  void HandleOnAdClosed();
  void HandleOnAdLeavingApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardedAdLoaded();
  void HandleRewardedAdFailedToLoad(const std::string& message);
  void HandleRewardedAdOpening();
  void HandleRewardedAdFailedToShow(const std::string& message);
  void HandleUserEarnedReward(double amount, const std::string& type);
  void HandleRewardedAdClosed();

 private:
  void OnCreate() override;
  void OnDestroy() override;
};
