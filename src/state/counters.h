#pragma once
// Arithmetic on stored progress. Counters stop at the int limits instead of wrapping: a store
// seeded with cash near the largest int keeps the largest int after an award, never a negative
// balance it did not hold.

#include <algorithm>
#include <climits>

#include "platform/core/prefs.h"
#include "state/progress_keys.h"

namespace counters {

inline int Clamped(long long value) {
  return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
inline int Add(int a, int b) {
  return Clamped(static_cast<long long>(a) + b);
}
inline int Subtract(int a, int b) {
  return Clamped(static_cast<long long>(a) - b);
}
inline int Multiply(int a, int b) {
  return Clamped(static_cast<long long>(a) * b);
}

// "cash" := "cash" + amount, at once (read, add, write). An award never takes cash away, even
// one worked out from a level number that bad data made negative.
inline void AwardCash(tw::Prefs& prefs, int amount) {
  prefs.SetInt(keys::kCash, Add(prefs.GetInt(keys::kCash), std::max(amount, 0)));
}

// A completion of `level` of `mode` that earned `cash`: its best is raised to it, never lowered,
// and written at the first completion whatever it earned. True when it was written.
inline bool RecordBestCash(tw::Prefs& prefs, int mode, int level, int cash) {
  const std::string key = keys::BestCashKey(mode, level);
  if (prefs.HasKey(key) && cash <= prefs.GetInt(key)) return false;
  prefs.SetInt(key, std::max(cash, 0));
  return true;
}

// A completion that took `steps` physics steps of flight: the best time is lowered to it, never
// raised, and written at the first completion. True when it was written.
inline bool RecordBestTime(tw::Prefs& prefs, int mode, int level, long steps) {
  const std::string key = keys::BestTimeKey(mode, level);
  // Two hundredths a step; a flight longer than the largest int counts as the largest.
  const int hundredths = Clamped(2LL * std::max(steps, 0L));
  if (prefs.HasKey(key) && hundredths >= prefs.GetInt(key)) return false;
  prefs.SetInt(key, hundredths);
  return true;
}

// A completion that showed rank `rank`: the best rank is raised to it, never lowered. Before the
// first lesson there is no rank, and nothing is written. True when it was written.
inline bool RecordBestRank(tw::Prefs& prefs, int mode, int level, int rank) {
  const std::string key = keys::BestRankKey(mode, level);
  if (rank < 0 || (prefs.HasKey(key) && rank <= prefs.GetInt(key))) return false;
  prefs.SetInt(key, rank);
  return true;
}

}  // namespace counters
