#pragma once
// AppLovin's receiver, on a scene object named "ApplovinCustomEvents" beside the manager: each
// event text goes through two independent tests, one for interstitials and one for rewarded
// videos. A hidden ad makes AppLovin load the next one, also while the log is off.

#include <string>

#include "platform/ads/applovin.h"
#include "platform/core/type_registry.h"

class ApplovinCustomEvents : public tw::Behaviour, public tw::AppLovinEventReceiver {
 public:
  static void Declare(tw::TypeBuilder<ApplovinCustomEvents>& t);
  void onAppLovinEventReceived(const std::string& ev) override;

 private:
  void InterstitialEvent(const std::string& ev);
  void RewardedEvent(const std::string& ev);
};
