/*
 * Weighs the moment an interstitial is asked for against the pacing settings and returns the first
 * reason to hold it back as log text, or reads from stored progress whether any level was ever
 * completed.
 */
#include "ads/ad_pacing.h"

#include <cmath>

#include "platform/core/prefs.h"
#include "state/progress_keys.h"

namespace {

// Rounds down, so 59.9 of a 60 second gap is logged as "59 s", not as a gap already over.
std::string Seconds(double seconds) {
  return std::to_string(static_cast<long long>(std::floor(seconds))) + " s";
}

}  // namespace

std::string WhyInterstitialHeldBack(const tw::AdPacingSettings& pacing,
                                    const InterstitialMoment& now) {
  if (pacing.breaks && !now.atBreakInPlay) return "play is under way";
  if (now.sinceStart < pacing.start)
    return "the first " + Seconds(pacing.start) + " of the game, " + Seconds(now.sinceStart) +
           " so far";
  if (pacing.firstLevel && !now.levelCompleted) return "no level completed yet";
  if (now.sinceLast < pacing.gap)
    return Seconds(now.sinceLast) + " since the last interstitial, " + Seconds(pacing.gap) +
           " between two";
  return "";
}

bool AnyLevelCompleted(const tw::Prefs& prefs) {
  for (int mode : {keys::kTraining, keys::kClassic, keys::kChallenge})
    if (prefs.GetInt(keys::UnlockKey(mode)) > 1) return true;
  return prefs.GetInt(keys::kRank, keys::kNoRank) > keys::kNoRank;
}
