/*
 * Builds a level with LevelDialogs, brings it to an end by calling the outcome object directly,
 * and checks the dialogs, labels, stored progress and time scale that result. A test writes its
 * preferences first, runs one frame so that the level starts from them, and then makes the calls.
 * Their order matters, because the call that ends the level shuts out later ones. A lesson ends in
 * two steps: RankUp pays the bonus, then LevelComplete stores the progress and shows the result.
 * TotalLevelCash is static and zeroed by the LevelDialogs constructor, so a test sets it after
 * building the level.
 */
#include "level/game_complete_script.h"

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "level_dialogs.h"
#include "test_support.h"

namespace {

struct Lesson {
  int levelno;
  int rankBefore;
  int earnedBefore;  // checkpoint awards of the lesson, already in the stored cash
  int rankAfter;
  int cashAfter;  // from 10000 before the lesson's awards
  // The congratulation names the stored rank after the pass, while the result dialog names the
  // rank that belongs to the lesson flown. The two differ when a lesson is replayed or flown out
  // of order.
  const char* congratsTitle;
  const char* lessonTitle;
};

// The parameterised tests run under the name Table/LessonPassed, so the plain tests further down
// can share the suite name without clashing with this fixture.
class LessonPassed : public ::testing::TestWithParam<Lesson> {};

TEST_P(LessonPassed, AddsOnlyTheBonusAndRaisesTheRankInOrder) {
  const Lesson& l = GetParam();
  LevelDialogs f(keys::kTraining, l.levelno);
  f.prefs().SetInt(keys::kRank, l.rankBefore);
  f.prefs().SetInt(keys::kCash, 10000 + l.earnedBefore);
  // The awards are in both the stored cash and the level's total, as they are after real
  // checkpoints. If RankUp paid the whole level total instead of the bonus alone, the awards would
  // be counted twice and the cash check would fail.
  AirCraftWorking::TotalLevelCash = l.earnedBefore;
  f.engine.Frame(1.0 / 60);
  f.outcome->RankUp();
  EXPECT_TRUE(f.Showing("CongratsDialog"));
  EXPECT_EQ(f.Pref(keys::kRank), l.rankAfter);
  EXPECT_EQ(f.Pref(keys::kCash), l.cashAfter);
  EXPECT_EQ(AirCraftWorking::TotalLevelCash, l.earnedBefore + l.levelno * 500);
  EXPECT_EQ(f.Text("CongratsDialog/RankTitle"), l.congratsTitle);
  EXPECT_EQ(f.Text("LevelCompleteDialog/Rank"), l.lessonTitle);
}

// The rank becomes levelno - 1 only when that is one above the stored rank: lesson 4 lifts 2 to 3,
// but lesson 3 leaves rank 0 alone. The bonus of 500 times the lesson number is paid either way,
// so the second row ends at 10000 + 1500 + 4 * 500 = 13500.
INSTANTIATE_TEST_SUITE_P(
    Table, LessonPassed,
    ::testing::Values(Lesson{1, -1, 0, 0, 10500, "Cadet", "Cadet"},  // fresh install
                      Lesson{4, 2, 1500, 3, 13500, "Flight Officer",
                             "Flight Officer"},                               // poles paid already
                      Lesson{1, 3, 0, 3, 10500, "Flight Officer", "Cadet"},   // a replay
                      Lesson{3, 0, 2500, 0, 14000, "Cadet", "Private Pilot"}  // out of order
                      ));

TEST(LessonPassed, AtMostOnceAndNeverAfterTheLevelIsLost) {
  for (const char* loss : {"none", "fail", "timeup"}) {
    SCOPED_TRACE(loss);
    LevelDialogs f(keys::kTraining, 2);
    f.engine.Frame(1.0 / 60);
    if (std::string(loss) == "fail") f.outcome->LevelFail();
    if (std::string(loss) == "timeup") f.outcome->TimeUp();
    f.outcome->RankUp();
    // Hidden by hand so that a second announcement would be noticed; left open, the dialog would
    // look the same whether or not RankUp ran again.
    f.Dialog("CongratsDialog")->SetActive(false);
    f.outcome->RankUp();
    EXPECT_FALSE(f.Showing("CongratsDialog"));
    // Lesson 2 pays 2 * 500 = 1000 once, even though RankUp is called twice. After a loss neither
    // call pays.
    EXPECT_EQ(f.Pref(keys::kCash), std::string(loss) == "none" ? 1000 : 0);
  }
}

TEST(LessonPassed, FreshInstallThroughTheConfirmToTheLevelCompleteDialog) {
  LevelDialogs f(keys::kTraining, 1);
  f.prefs().SetInt(keys::UnlockKey(keys::kTraining), 1);
  f.engine.Frame(1.0 / 60);
  EXPECT_EQ(f.Pref(keys::kRank), -1);  // written when the level started
  EXPECT_EQ(f.Pref(keys::kRateUsCount), 0);
  f.outcome->RankUp();
  RunSeconds(f.engine, 1.1);
  EXPECT_EQ(f.engine.GetTime().timeScale, 0.0);  // frozen 1 s after the pass

  f.Dialog("CongratsDialog")->SetActive(false);  // its confirm button
  f.outcome->LevelComplete();
  EXPECT_TRUE(f.Showing("LevelCompleteDialog"));
  // RankUp leaves opening the next lesson to this second step, which moves both the highest open
  // lesson and the selected one from 1 to 2.
  EXPECT_EQ(f.Pref(keys::UnlockKey(keys::kTraining)), 2);
  EXPECT_EQ(f.Pref(keys::kLevelNo), 2);
  EXPECT_EQ(f.Pref(keys::kRateUsCount), 1);
  EXPECT_EQ(f.Text("LevelCompleteDialog/LevelCash"), "500");
  EXPECT_EQ(f.Text("LevelCompleteDialog/TotalCash"), "500");
  EXPECT_EQ(f.Text("LevelCompleteDialog/Rank"), "Cadet");
  EXPECT_FALSE(f.panel->ActiveSelf());
  EXPECT_TRUE(Constants::gameOver);
}

TEST(LessonPassed, LastLessonAnnouncesClassicOnce) {
  LevelDialogs f(keys::kTraining, 6);
  f.engine.Frame(1.0 / 60);
  f.outcome->RankUp();
  EXPECT_TRUE(f.Showing("ClassicUnlockedDialog"));
  EXPECT_EQ(f.Pref(keys::kUnlockClassic), 1);

  // A second level with the unlock already stored stands for a later pass of the same lesson. The
  // flag must be written before the frame and the call, since it alone decides that the
  // announcement stays away.
  LevelDialogs again(keys::kTraining, 6);
  again.prefs().SetInt(keys::kUnlockClassic, 1);
  again.engine.Frame(1.0 / 60);
  again.outcome->RankUp();
  EXPECT_FALSE(again.Showing("ClassicUnlockedDialog"));
}

// The level number selects what is flown next, and the unlock value is the highest open level of
// that mode. They are separate because replaying an early level moves the first and not the
// second.
struct Completion {
  int mode;
  int levelno;
  int unlockBefore;
  int levelnoAfter;
  int unlockAfter;
};

class LevelCompleted : public ::testing::TestWithParam<Completion> {};

TEST_P(LevelCompleted, AdvancesAndUnlocksOnlyFromTheHighestOpenLevel) {
  const Completion& c = GetParam();
  LevelDialogs f(c.mode, c.levelno);
  f.prefs().SetInt(keys::UnlockKey(c.mode), c.unlockBefore);
  // Without this, completing a Classic level could open the Challenge announcement in place of the
  // result dialog that the test expects.
  f.prefs().SetInt(keys::kUnlockChallenge, 1);  // the announcement is not under test here
  f.engine.Frame(1.0 / 60);
  f.outcome->LevelComplete();
  EXPECT_TRUE(f.Showing("LevelCompleteDialog"));
  EXPECT_EQ(f.Pref(keys::kLevelNo), c.levelnoAfter);
  EXPECT_EQ(f.Pref(keys::UnlockKey(c.mode)), c.unlockAfter);
  // 2.9 s and then 0.2 s bracket the freeze, which comes 3 s after completion: time still runs at
  // 2.9 s and has stopped by 3.1 s.
  RunSeconds(f.engine, 2.9);
  EXPECT_EQ(f.engine.GetTime().timeScale, 1.0);
  RunSeconds(f.engine, 0.2);
  EXPECT_EQ(f.engine.GetTime().timeScale, 0.0);
}

// The last level has no successor: lesson 6 stays selected, while Classic 15 goes back to level 1,
// and the unlock value stays put in both. Classic 3 with 7 open selects 4 and keeps 7, so a replay
// never lowers the unlock.
INSTANTIATE_TEST_SUITE_P(Table, LevelCompleted,
                         ::testing::Values(Completion{keys::kTraining, 5, 5, 6, 6},
                                           Completion{keys::kTraining, 6, 6, 6, 6},
                                           Completion{keys::kClassic, 15, 15, 1, 15},
                                           Completion{keys::kClassic, 3, 7, 4, 7},
                                           Completion{keys::kChallenge, 2, 2, 3, 3}));

TEST(LevelCompleted, FirstClassicLevelFiveAnnouncesChallengeThenShowsTheResultOnce) {
  LevelDialogs f(keys::kClassic, 5);
  f.prefs().SetInt(keys::UnlockKey(keys::kClassic), 5);
  f.prefs().SetInt(keys::kCash, 7000);
  AirCraftWorking::TotalLevelCash = 3000;
  f.engine.Frame(1.0 / 60);
  // The first call stores all the progress but shows only the announcement. The second call, after
  // the confirm, shows the result and must not advance the level, the unlock or the prompt count
  // again.
  f.outcome->LevelComplete();
  EXPECT_TRUE(f.Showing("CongratsDialog"));
  EXPECT_FALSE(f.Showing("LevelCompleteDialog"));
  EXPECT_EQ(f.Pref(keys::kUnlockChallenge), 1);
  EXPECT_EQ(f.Pref(keys::kLevelNo), 6);
  EXPECT_EQ(f.Pref(keys::UnlockKey(keys::kClassic)), 6);
  EXPECT_EQ(f.Pref(keys::kRateUsCount), 1);

  f.Dialog("CongratsDialog")->SetActive(false);  // its confirm button
  f.outcome->LevelComplete();
  EXPECT_TRUE(f.Showing("LevelCompleteDialog"));
  EXPECT_EQ(f.Text("LevelCompleteDialog/LevelCash"), "3000");
  // The 3000 earned in the level are already part of the stored 7000, so the total is shown as it
  // stands and not as 10000.
  EXPECT_EQ(f.Text("LevelCompleteDialog/TotalCash"), "7000");
  EXPECT_EQ(f.Pref(keys::kLevelNo), 6);
  EXPECT_EQ(f.Pref(keys::UnlockKey(keys::kClassic)), 6);
  EXPECT_EQ(f.Pref(keys::kRateUsCount), 1);
  EXPECT_FALSE(f.Showing("RateUsDialog"));

  f.outcome->LevelFail();  // nothing ends a completed level again
  f.outcome->LevelComplete();
  EXPECT_FALSE(f.Showing("LevelFailDialog"));
  EXPECT_EQ(f.Pref(keys::kLevelNo), 6);
}

TEST(LevelCompleted, AFailureDuringTheChallengeAnnouncementShowsNothing) {
  LevelDialogs f(keys::kClassic, 5);
  f.engine.Frame(1.0 / 60);
  f.outcome->LevelComplete();
  // The level counts as completed from the first LevelComplete call, although its result dialog is
  // still to come. A crash or an expired countdown in that gap must not turn it into a loss.
  f.outcome->LevelFail();
  f.outcome->TimeUp();
  EXPECT_FALSE(f.Showing("LevelFailDialog"));
  EXPECT_FALSE(f.Showing("TimeUpDialog"));
}

TEST(LevelCompleted, RateUsPromptEverySecondCompletionUntilRated) {
  std::vector<bool> shown;
  int rateus = 0;
  for (int completion = 1; completion <= 6; ++completion) {
    LevelDialogs f(keys::kClassic, 2);
    // Each round builds a new level, so the count is carried over by hand. Round 5 stores -1, the
    // mark for "rated"; round 6 carries on from what round 5 left, which shows that a completion
    // keeps the -1 instead of counting up from it.
    f.prefs().SetInt(keys::kRateUsCount, completion == 5 ? -1 : rateus);
    f.engine.Frame(1.0 / 60);
    f.outcome->LevelComplete();
    shown.push_back(f.Showing("RateUsDialog"));
    rateus = f.Pref(keys::kRateUsCount);
  }
  EXPECT_EQ(shown, (std::vector<bool>{false, true, false, true, false, false}));
  EXPECT_EQ(rateus, -1);
}

TEST(LevelOutcome, FailFreezesAtOnceTimeUpAfterThreeSecondsAndOnlyTheFirstShows) {
  LevelDialogs f(keys::kChallenge, 4);
  f.engine.Frame(1.0 / 60);
  f.outcome->TimeUp();
  EXPECT_TRUE(f.Showing("TimeUpDialog"));
  EXPECT_TRUE(Constants::gameOver);
  f.outcome->LevelFail();
  f.outcome->LevelComplete();
  EXPECT_FALSE(f.Showing("LevelFailDialog"));
  EXPECT_FALSE(f.Showing("LevelCompleteDialog"));
  EXPECT_EQ(f.Pref(keys::kLevelNo), 4);
  // Time runs on behind the dialog at first, so the freeze can be told apart from the immediate
  // one that LevelFail makes below.
  EXPECT_EQ(f.engine.GetTime().timeScale, 1.0);
  RunSeconds(f.engine, 3.1);
  EXPECT_EQ(f.engine.GetTime().timeScale, 0.0);

  LevelDialogs g(keys::kClassic, 4);
  g.engine.Frame(1.0 / 60);
  g.outcome->LevelFail();
  EXPECT_TRUE(g.Showing("LevelFailDialog"));
  EXPECT_EQ(g.engine.GetTime().timeScale, 0.0);
  EXPECT_FALSE(g.outcome->OutcomeOpen());
}

TEST(LevelOutcome, CrashedFreezesWithoutEndingTheLevel) {
  LevelDialogs f(keys::kClassic, 1);
  f.engine.Frame(1.0 / 60);
  f.outcome->Crashed();
  EXPECT_TRUE(f.Showing("CrashedDialog"));
  EXPECT_EQ(f.engine.GetTime().timeScale, 0.0);
  // A crash leaves the outcome open, so the level can still be completed, failed or timed out
  // afterwards.
  EXPECT_TRUE(f.outcome->OutcomeOpen());
  EXPECT_FALSE(Constants::gameOver);
}

TEST(LevelOutcome, WorksWithoutAnAdManager) {
  ASSERT_EQ(AdsManager::instance, nullptr);  // a level started without the splash
  LevelDialogs f(keys::kChallenge, 3);
  f.engine.Frame(1.0 / 60);
  f.outcome->LevelComplete();
  LevelDialogs g(keys::kTraining, 3);
  g.engine.Frame(1.0 / 60);
  g.outcome->LevelFail();
  LevelDialogs h(keys::kChallenge, 3);
  h.engine.Frame(1.0 / 60);
  h.outcome->TimeUp();
  EXPECT_TRUE(f.Showing("LevelCompleteDialog") && g.Showing("LevelFailDialog") &&
              h.Showing("TimeUpDialog"));
}

struct RankCase {
  int rank;
  size_t titles;
};

TEST(LevelOutcome, RankWithoutATitleShowsNoneAndSaysWhy) {
  // The three cases are a rank below the table, a rank one past its last index (6 of 6 titles),
  // and a valid-looking rank with an empty table.
  for (RankCase c : {RankCase{-1, 6}, RankCase{6, 6}, RankCase{2, 0}}) {
    SCOPED_TRACE(c.rank);
    LogCapture log;
    LevelDialogs f(keys::kClassic, 2);
    f.outcome->totalRanks.resize(c.titles);
    f.prefs().SetInt(keys::kRank, c.rank);
    f.engine.Frame(1.0 / 60);
    // The old text proves that the label is cleared and not merely left empty from the start.
    f.outcome->Rank->text = "old";
    f.outcome->LevelComplete();
    EXPECT_EQ(f.outcome->Rank->text, "");
    EXPECT_TRUE(
        log.Contains("data error: Gameplay: rank " + std::to_string(c.rank) + " has no title"));
  }
}

struct FlightTime {
  int allowedMin;
  float allowedSec;
  int leftMin;
  float leftSec;
  const char* shown;
};

class ChallengeFlightTime : public ::testing::TestWithParam<FlightTime> {};

TEST_P(ChallengeFlightTime, IsTheAllowanceLessWhatIsLeft) {
  const FlightTime& t = GetParam();
  LevelDialogs f(keys::kChallenge, 2);
  // The allowances are looked up by level number minus one, so level 2 reads the second entry. The
  // 9s in the first would give a visibly different time if the wrong entry were used.
  f.timer->levelMin = {9, t.allowedMin};
  f.timer->levelSec = {9.0f, t.allowedSec};
  f.engine.Frame(1.0 / 60);
  // The fixture keeps the countdown switched off, so these values are still in place when
  // LevelComplete reads them.
  f.timer->min = t.leftMin;
  f.timer->sec = t.leftSec;
  f.outcome->LevelComplete();
  EXPECT_EQ(f.Text("LevelCompleteDialog/FlightTime"), t.shown);
}

// A started second counts as a full one: 2:30 less 1:10.6 is 79.4 s and shows as 01 : 20, and 60
// less 59.5 s shows as 00 : 01.
INSTANTIATE_TEST_SUITE_P(Table, ChallengeFlightTime,
                         ::testing::Values(FlightTime{2, 30.0f, 1, 10.6f, "01 : 20"},
                                           FlightTime{2, 5.0f, 0, 0.0f, "02 : 05"},
                                           FlightTime{1, 0.0f, 0, 59.5f, "00 : 01"},
                                           FlightTime{12, 40.0f, 0, 10.0f, "012 : 30"}));

TEST(ChallengeFlightTimeMissing, IsADataErrorAndLeavesTheLabel) {
  LogCapture log;
  LevelDialogs f(keys::kChallenge, 3);
  // One entry covers level 1 only, so the lookup for level 3 falls past the end. The error costs
  // the label its time but must not keep the result dialog from opening.
  f.timer->levelMin = {2};
  f.timer->levelSec = {30.0f};
  f.engine.Frame(1.0 / 60);
  f.outcome->flightTime->text = "--";
  f.outcome->LevelComplete();
  EXPECT_EQ(f.Text("LevelCompleteDialog/FlightTime"), "--");
  EXPECT_TRUE(log.Contains("data error: Gameplay: TimeerScript has no time for level 3"));
  EXPECT_TRUE(f.Showing("LevelCompleteDialog"));
}

}  // namespace
