#pragma once
// The ad manager exists only once the splash scene has run; a level started on its own (tests,
// the --scene option) has none, and every ad the game asks for then simply does not happen. Nor
// does any during a replay: watching a flight again shows no interstitial and earns no reward.

#include "ads/ads_manager.h"
#include "state/replay_session.h"

template <class Call>
void WithAds(Call call) {
  if (AdsManager::instance && !ReplaySession::Current().Playing()) call(*AdsManager::instance);
}

inline bool RewardedVideoAvailable() {
  return AdsManager::instance && !ReplaySession::Current().Playing() &&
         AdsManager::instance->CheckRewardedVideoIsAvailable();
}
