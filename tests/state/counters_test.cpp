#include "state/counters.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace {

// A level's best cash after one more completion: written at the first whatever it earned (never
// below 0), raised by a better one, never lowered.
TEST(Counters, BestCashOnlyRises) {
  struct Case {
    std::optional<int> stored;
    int earned;
    int best;
  };
  const Case cases[] = {
      {std::nullopt, 7300, 7300},  {std::nullopt, 0, 0}, {std::nullopt, -5, 0},
      {3000, 7300, 7300},          {7300, 3000, 7300},   {7300, 7300, 7300},
      {INT_MAX, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    tw::MemoryPrefs prefs;
    if (c.stored) prefs.SetInt("best.cash.2.7", *c.stored);
    counters::RecordBestCash(prefs, 2, 7, c.earned);
    EXPECT_EQ(prefs.GetInt("best.cash.2.7", -1), c.best) << c.earned;
    EXPECT_EQ(prefs.All().size(), 1u);  // that key alone
  }
}

}  // namespace
