#pragma once
// Vexel Ads' listener, on a scene object named "VexelAdsEventListener" beside the manager, which
// registers it with the SDK when it starts the networks. A finished show, however it ended,
// starts Vexel Ads again so that its placements reload.

#include <string>

#include "platform/ads/vexel_ads.h"
#include "platform/core/type_registry.h"

class VexelAdsEventListener : public tw::Behaviour, public tw::VexelAdsListener {
 public:
  static void Declare(tw::TypeBuilder<VexelAdsEventListener>& t);

  void OnVexelAdsReady(const std::string& placementId) override;
  void OnVexelAdsDidFinish(const std::string& placementId, tw::VexelShowResult result) override;
  void OnVexelAdsDidError(const std::string& message) override;
  void OnVexelAdsDidStart(const std::string& placementId) override;

 private:
  void OnDestroy() override;
};
