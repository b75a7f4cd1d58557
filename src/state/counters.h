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
// and written at the first completion whatever it earned.
inline void RecordBestCash(tw::Prefs& prefs, int mode, int level, int cash) {
  const std::string key = keys::BestCashKey(mode, level);
  if (!prefs.HasKey(key) || cash > prefs.GetInt(key)) prefs.SetInt(key, std::max(cash, 0));
}

}  // namespace counters
