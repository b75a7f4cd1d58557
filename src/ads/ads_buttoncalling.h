#pragma once
// The ad test screen: a button for every ad of every network, toggles that switch a network on
// and off for this run only, and steps through the build list. It calls the networks' own
// operations, so their fallbacks apply, but it grants no reward.

#include "platform/core/type_registry.h"

class AdsButtoncalling : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<AdsButtoncalling>& t);

  void ShowBanner();
  void HideBanner();
  void ShowFBBanner();
  void ShowAdmobBanner();
  void ShowVexelBanner();
  void ShowInterstitial();
  void showfbinterstitial();
  void ShowApplovin();
  void ShowChartBoost();
  void ShowVexelAd();
  void ShowPriorityInterstitial();  // the priority order has no button in the game
  void ShowRewardeAd();
  void ShowApplovinRewardeAd();
  void ShowVexelRewardeAd();
  void ShowFB_RewardedVideo();
  void OnAdmobToggle();
  void OnVexelToggle();
  void OnApplovinToggle();
  void OnChartboostToggle();
  void OnFacebookToggle();
  void NextScene();
  void PrevScene();

 private:
  void StepScene(int step);
};
