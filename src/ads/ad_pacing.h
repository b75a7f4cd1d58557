#pragma once
// The ad manager's pacing of interstitials: none while play is under way, none in the first
// minutes of the game or before the player has completed a level, and a least gap between two,
// counted from the last interstitial any network showed. Rewarded videos are not paced: the
// player asks for those.

#include <string>

#include "platform/ads/ad_settings.h"

namespace tw {
class Prefs;
}

// What the pacing weighs when an interstitial is asked for.
struct InterstitialMoment {
  double sinceStart = 0;        // real seconds since the game started
  double sinceLast = 0;         // real seconds since the last interstitial was shown
  bool levelCompleted = false;  // the player has ever completed a level or a lesson
  bool atBreakInPlay = true;    // see PlayBreaks
};

// Empty when an interstitial may show now; otherwise why not, for the debug log.
std::string WhyInterstitialHeldBack(const tw::AdPacingSettings& pacing,
                                    const InterstitialMoment& now);

// From the store, so that it holds across runs: a mode's second level is open (its first was
// completed), or a lesson has earned a rank (passed, its result not yet confirmed).
bool AnyLevelCompleted(const tw::Prefs& prefs);
