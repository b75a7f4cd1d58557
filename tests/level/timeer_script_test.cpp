/*
 * Checks the level countdown by running frames of chosen length and reading the label, the dialogs
 * and the game-over flag. Countdown gives level 1 its allowance, enables the timer, arms it with a
 * frame of zero length and only then sets starttime, so the whole allowance is left when a test
 * begins. Two table-driven suites cover when time runs out and how the rest is displayed. The
 * other tests cover waiting, pausing, completion, the time-up step and an incomplete allowance.
 */
#include "level/timeer_script.h"

#include <gtest/gtest.h>

#include "level_dialogs.h"
#include "test_support.h"

namespace {

// A Challenge level 1 with its countdown armed and the control set-up done.
struct Countdown : LevelDialogs {
  Countdown(int minutes, float seconds) : LevelDialogs(keys::kChallenge, 1) {
    timer->levelMin = {minutes};
    timer->levelSec = {seconds};
    // A marker text: as long as it can be read, the countdown has not written to its label.
    timer->time->GetComponent<tw::Text>()->text = "scene";
    timer->SetEnabled(true);
    engine.Frame(0.0);  // starts: the countdown is armed
    Constants::starttime = true;
  }
  std::string Shown() { return Text("Panel/Timer"); }
  // Frames of `step` seconds until time is up; the play that took.
  double PlayUntilTimeUp(double step) {
    double played = 0.0;
    // The 10000 s limit ends the loop if time never runs out; the play returned then fails the
    // upper bound in RunsOut.
    while (!timer->TimedOut() && played < 10000.0) {
      engine.Frame(step);
      played += step;
    }
    return played;
  }
};

struct Allowance {
  int minutes;
  float seconds;
  double step;
};

class RunsOut : public ::testing::TestWithParam<Allowance> {};

TEST_P(RunsOut, AfterExactlyTheTimeAllowedWhateverTheFrameSteps) {
  const Allowance& a = GetParam();
  Countdown c(a.minutes, a.seconds);
  const double allowed = 60.0 * a.minutes + a.seconds;
  const double played = c.PlayUntilTimeUp(a.step);
  EXPECT_GE(played, allowed - 1e-6);
  // For 5 s allowed and steps of 7 s, play ends at 7, inside the range from 5 to 12. The 1e-6
  // margin absorbs the rounding of many added steps and still rejects a countdown that ends one
  // frame late.
  EXPECT_LT(played, allowed + a.step - 1e-6);  // on the first frame that reaches it
  EXPECT_TRUE(c.Showing("TimeUpDialog"));
  EXPECT_EQ(c.Shown(), "00 : 00");
}

// In the row with steps of 61 s, play reaches 61, 122 and then 183 s, so the third frame is the
// first to pass the 180 allowed.
INSTANTIATE_TEST_SUITE_P(Table, RunsOut,
                         ::testing::Values(Allowance{2, 30.0f, 1.0 / 60},  // 150 s, not 145
                                           Allowance{0, 0.5f, 1.0 / 60},   // not at once
                                           Allowance{1, 0.0f, 0.25},       // a bare minute
                                           Allowance{0, 5.0f, 7.0},        // one long stall
                                           Allowance{3, 0.0f, 61.0},       // steps over minutes
                                           Allowance{1, 1.0f, 1.0}));      // ends on 0 exactly

struct Reading {
  int minutes;
  float seconds;
  double played;
  const char* shown;
};

class Display : public ::testing::TestWithParam<Reading> {};

TEST_P(Display, ShowsMinutesAndWholeSeconds) {
  const Reading& r = GetParam();
  Countdown c(r.minutes, r.seconds);
  // The whole play passes in a single frame, so the text depends on one subtraction.
  c.engine.Frame(r.played);
  EXPECT_EQ(c.Shown(), r.shown);
}

// Part seconds are dropped: 2:30 less 0.3 s leaves 2:29.7, shown as 29. Minutes get a leading 0
// even with two digits, hence "012".
INSTANTIATE_TEST_SUITE_P(Table, Display,
                         ::testing::Values(Reading{2, 30.0f, 0.3, "02 : 29"},
                                           Reading{0, 6.0f, 0.6, "00 : 05"},
                                           Reading{12, 30.0f, 0.5, "012 : 29"},
                                           Reading{1, 1.0f, 1.5, "00 : 59"},  // minute rolled
                                           Reading{1, 1.0f, 0.5, "01 : 00"},  // not yet
                                           Reading{0, 11.0f, 0.5, "00 : 10"}));

TEST(Countdown, WaitsForTheSetUpAndStandsStillWhilePausedOrCompleted) {
  Countdown c(1, 0.0f);
  Constants::starttime = false;
  RunSeconds(c.engine, 5.0);
  EXPECT_EQ(c.Shown(), "scene");
  Constants::starttime = true;
  c.engine.Frame(0.5);
  EXPECT_EQ(c.Shown(), "00 : 59");
  c.engine.GetTime().timeScale = 0.0;
  RunSeconds(c.engine, 100.0);
  EXPECT_EQ(c.Shown(), "00 : 59");
  c.engine.GetTime().timeScale = 1.0;
  c.engine.Frame(10.0);
  // 60 - 0.5 - 10 leaves 49.5 s, shown as 49; the 100 s run at time scale 0 took nothing off.
  EXPECT_EQ(c.Shown(), "00 : 49");
  c.outcome->LevelComplete();  // clears starttime: the outcome reads the clock as it stopped
  RunSeconds(c.engine, 100.0);
  EXPECT_EQ(c.timer->min, 0);
  EXPECT_NEAR(c.timer->sec, 49.5f, 1e-4);
  EXPECT_FALSE(c.Showing("TimeUpDialog"));
}

TEST(Countdown, TimeUpHidesTheControlsOnceAndThenChangesNothing) {
  Countdown c(0, 2.0f);
  c.engine.Frame(2.5);
  EXPECT_FALSE(c.panel->ActiveSelf());
  EXPECT_TRUE(c.Showing("TimeUpDialog"));
  EXPECT_TRUE(Constants::gameOver);
  // Dialog and panel are put back by hand, so a second time-up during the next 5 s would be seen.
  c.Dialog("TimeUpDialog")->SetActive(false);
  c.panel->SetActive(true);
  RunSeconds(c.engine, 5.0);
  EXPECT_FALSE(c.Showing("TimeUpDialog"));
  EXPECT_TRUE(c.panel->ActiveSelf());
  EXPECT_EQ(c.Shown(), "00 : 00");
}

TEST(Countdown, MissingAllowanceIsADataErrorAndNeverEndsTheLevel) {
  LogCapture log;
  LevelDialogs f(keys::kChallenge, 4);
  // Level 4 reads the fourth entry of both lists, and levelSec has only two.
  f.timer->levelMin = {1, 1, 1, 1};
  f.timer->levelSec = {0.0f, 0.0f};
  f.timer->SetEnabled(true);
  Constants::starttime = true;
  // Longer than the one minute levelMin gives, so a countdown running on the minutes alone would
  // show the dialog.
  RunSeconds(f.engine, 100.0);
  EXPECT_FALSE(f.Showing("TimeUpDialog"));
  EXPECT_TRUE(log.Contains(
      "data error: Gameplay: TimeerScript has no time for level 4 (levelMin has 4 entries, "
      "levelSec 2)"));
}

}  // namespace
