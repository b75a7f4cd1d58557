#pragma once
// The ad manager exists only once the splash scene has run; a level started on its own (tests,
// the --scene option) has none, and every ad the game asks for then simply does not happen.

#include "ads/ads_manager.h"

template <class Call>
void WithAds(Call call) {
  if (AdsManager::instance) call(*AdsManager::instance);
}

inline bool RewardedVideoAvailable() {
  return AdsManager::instance && AdsManager::instance->CheckRewardedVideoIsAvailable();
}
