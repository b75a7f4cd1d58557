/*
 * Checks the rule that decides whether an interstitial may show, by comparing the text it returns
 * with an exact expected one, which is empty when the ad may show. A table starts from one moment
 * that passes and changes it row by row under the shipped settings. Two further tests cover
 * settings with no pacing and the reading of stored progress as "a level was completed".
 */
#include "ads/ad_pacing.h"

#include <gtest/gtest.h>

#include "platform/core/prefs.h"
#include "state/progress_keys.h"

namespace {

// The expected texts below quote 180 and 150, so a change of either number must be made in the
// table too.
const tw::AdPacingSettings kShipped{.start = 180, .gap = 150, .firstLevel = true, .breaks = true};

// A moment every shipped rule lets through; each case changes one thing.
InterstitialMoment Open() {
  return {.sinceStart = 600, .sinceLast = 1e300, .levelCompleted = true, .atBreakInPlay = true};
}

struct PacingCase {
  const char* name;
  InterstitialMoment moment;
  const char* heldBackFor;  // "" when it shows
};

void PrintTo(const PacingCase& c, std::ostream* out) {
  *out << c.name;
}

// A plain function pointer takes only lambdas that capture nothing; each call changes a fresh copy
// of Open().
InterstitialMoment With(void (*change)(InterstitialMoment&)) {
  InterstitialMoment m = Open();
  change(m);
  return m;
}

class ShippedPacing : public ::testing::TestWithParam<PacingCase> {};

// Limits are inclusive: 180 and 150 pass. Seconds in the text are cut, not rounded, so 179.9 reads
// 179 and 149.5 reads 149.
TEST_P(ShippedPacing, HoldsBackForTheFirstRuleThatApplies) {
  EXPECT_EQ(WhyInterstitialHeldBack(kShipped, GetParam().moment), GetParam().heldBackFor);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ShippedPacing,
    ::testing::Values(
        PacingCase{"open", Open(), ""},
        PacingCase{"in play", With([](auto& m) { m.atBreakInPlay = false; }), "play is under way"},
        // Play under way is the reason given first, also in the first minutes of the game.
        PacingCase{"in play early", With([](auto& m) {
                     m.atBreakInPlay = false;
                     m.sinceStart = 5;
                   }),
                   "play is under way"},
        PacingCase{"early", With([](auto& m) { m.sinceStart = 179.9; }),
                   "the first 180 s of the game, 179 s so far"},
        PacingCase{"just late enough", With([](auto& m) { m.sinceStart = 180; }), ""},
        PacingCase{"no level yet", With([](auto& m) { m.levelCompleted = false; }),
                   "no level completed yet"},
        PacingCase{"too soon", With([](auto& m) { m.sinceLast = 149.5; }),
                   "149 s since the last interstitial, 150 s between two"},
        PacingCase{"gap kept", With([](auto& m) { m.sinceLast = 150; }), ""}),
    [](const auto& info) {
      // GoogleTest wants unique names of letters, digits and underscores, so "gap kept" becomes
      // gap_kept.
      std::string name = info.param.name;
      for (char& c : name)
        if (c == ' ') c = '_';
      return name;
    });

TEST(AdPacing, NoPacingLetsEveryMomentThrough) {
  InterstitialMoment worst{
      .sinceStart = 0, .sinceLast = 0, .levelCompleted = false, .atBreakInPlay = false};
  EXPECT_EQ(WhyInterstitialHeldBack(tw::AdPacingSettings(), worst), "");
}

TEST(AdPacing, ALevelCountsAsCompletedOnceAModeOpensItsSecondOrALessonEarnsARank) {
  // Rank 0 counts as completed while a missing rank does not, so the two must be told apart.
  const std::vector<std::pair<std::map<std::string, int>, bool>> stores = {
      {{}, false},  // a fresh store: no rank key, which would read 0
      {{{keys::kRank, -1}, {keys::UnlockKey(1), 1}, {keys::UnlockKey(2), 1}}, false},
      {{{keys::kRank, 0}}, true},  // lesson 1 passed, its result not yet confirmed
      {{{keys::UnlockKey(1), 2}}, true},
      {{{keys::UnlockKey(2), 5}}, true},
      {{{keys::UnlockKey(3), 2}}, true},
  };
  for (const auto& [values, completed] : stores) {
    tw::MemoryPrefs prefs;
    for (const auto& [key, value] : values) prefs.SetInt(key, value);
    EXPECT_EQ(AnyLevelCompleted(prefs), completed) << ::testing::PrintToString(values);
  }
}

}  // namespace
