#pragma once
// The one ad manager the game talks to. The splash scene creates it and it survives every scene
// load; a second manager (the splash loaded again) removes itself at creation.
//
// Until the ad networks are wired in, every operation does nothing and no rewarded video is
// ever available, so callers that offer a reward grant nothing.

#include "platform/type_registry.h"

class AdsManager : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<AdsManager>& t);

  static AdsManager* instance;  // the first manager, for the rest of the process

  void ShowBanner() {}
  void HideBanner() {}
  void ShowInterstitial_FB() {}
  void ShowAppLovin() {}
  void ShowChartBoost() {}
  void ShowVexelAd() {}
  void Show_Priority_InterStitialAd() {}
  bool CheckRewardedVideoIsAvailable() { return false; }
  void ShowRewardedVideo() {}
  void RateUs() {}
  void MoreApps() {}
  void PrivacyPolicy() {}

 private:
  void OnCreate() override;
  void OnDestroy() override;
};
