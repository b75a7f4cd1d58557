/*
 * Declares the scene component that receives Chartboost's callbacks for interstitials and rewarded
 * videos. The engine drives it through the private lifecycle overrides, and the SDK calls the
 * public ones between enable and disable.
 */
#pragma once
// Chartboost's listener: subscribed to the SDK while it is enabled. Its handlers only write the
// debug log; the two should-display questions always answer yes.

#include <string>

#include "platform/ads/chartboost.h"
#include "platform/core/type_registry.h"

// One object plays both roles: the engine owns its lifetime as a Behaviour, while the SDK knows it
// as a ChartboostListener. The lifecycle overrides have to keep the two in step.
class ChartboostEvent : public tw::Behaviour, public tw::ChartboostListener {
 public:
  static void Declare(tw::TypeBuilder<ChartboostEvent>& t);
  // Null before the first OnCreate and again after that listener's OnDestroy, so test it before
  // use. A second listener that is still alive does not take over.
  static ChartboostEvent* instance;  // the first listener, until it goes

  void didInitialize(bool status) override;
  void didFailToLoadInterstitial(const std::string& location, tw::CBImpressionError error) override;
  void didDismissInterstitial(const std::string& location) override;
  void didCloseInterstitial(const std::string& location) override;
  void didClickInterstitial(const std::string& location) override;
  void didCacheInterstitial(const std::string& location) override;
  bool shouldDisplayInterstitial(const std::string& location) override;
  void didDisplayInterstitial(const std::string& location) override;
  void didFailToRecordClick(const std::string& location, tw::CBImpressionError error) override;
  void didFailToLoadRewardedVideo(const std::string& location,
                                  tw::CBImpressionError error) override;
  void didDismissRewardedVideo(const std::string& location) override;
  void didCloseRewardedVideo(const std::string& location) override;
  void didClickRewardedVideo(const std::string& location) override;
  void didCacheRewardedVideo(const std::string& location) override;
  bool shouldDisplayRewardedVideo(const std::string& location) override;
  // The reward arrives as a plain number that the handler only logs.
  void didCompleteRewardedVideo(const std::string& location, int reward) override;
  void didDisplayRewardedVideo(const std::string& location) override;
  void didPauseClickForConfirmation() override;
  void willDisplayVideo(const std::string& location) override;

 private:
  // Private here, since the calls come from the engine through the base class.
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};
