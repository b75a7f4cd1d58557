/*
 * Turns the end of a level into a single outcome and shows, stores and freezes what belongs to it.
 * RankUp pays for a lesson without deciding the level; LevelComplete, LevelFail and TimeUp decide
 * it, and `decided_` and `done` keep a later call from deciding it again. The stored "levelno"
 * drives bonus, bests and unlocking, so it must move on only after they have read it. A crash
 * merely records its cause and stops the clock, leaving the outcome to a later LevelFail.
 */
#include "level/game_complete_script.h"

#include "ads/ad_calls.h"
#include "level/air_craft_working.h"
#include "level/timeer_script.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/constants.h"
#include "state/counters.h"
#include "state/progress_keys.h"
#include "state/replay_session.h"

namespace {

constexpr int kChallengeOpensAfter = 5;  // the Classic level whose first completion opens it
constexpr int kLessonBonus = 500;        // per lesson number

void Show(const tw::Ref<tw::GameObject>& dialog) {
  if (dialog) dialog->SetActive(true);
}

void SetText(const tw::Ref<tw::Text>& label, std::string text) {
  if (label) label->text = std::move(text);
}

}  // namespace

// LevelFail is overloaded, so the cast picks the form without arguments, which takes its cause
// from `crashed_`.
void GameCompleteScript::Declare(tw::TypeBuilder<GameCompleteScript>& t) {
  t.Field("LevelCompDialog", &GameCompleteScript::LevelCompDialog)
      .Field("LevelFailDialog", &GameCompleteScript::LevelFailDialog)
      .Field("TimeUpDialog", &GameCompleteScript::TimeUpDialog)
      .Field("RateUsDialoge", &GameCompleteScript::RateUsDialoge)
      .Field("CrashedDialoge", &GameCompleteScript::CrashedDialoge)
      .Field("CongratsDialoge", &GameCompleteScript::CongratsDialoge)
      .Field("ClassicModeUnlocked", &GameCompleteScript::ClassicModeUnlocked)
      .Field("totalCash", &GameCompleteScript::totalCash)
      .Field("levelCash", &GameCompleteScript::levelCash)
      .Field("Rank", &GameCompleteScript::Rank)
      .Field("congratsText", &GameCompleteScript::congratsText)
      .Field("planeUiControls", &GameCompleteScript::planeUiControls)
      .Field("totalRanks", &GameCompleteScript::totalRanks)
      .Field("flightTime", &GameCompleteScript::flightTime)
      .Field("timer", &GameCompleteScript::timer)
      .Field("resultMessage", &GameCompleteScript::resultMessage)
      .Field("passedInFlightMessage", &GameCompleteScript::passedInFlightMessage)
      .Field("failMessage", &GameCompleteScript::failMessage)
      .Field("hitBuildingMessage", &GameCompleteScript::hitBuildingMessage)
      .Field("noTakeOffMessage", &GameCompleteScript::noTakeOffMessage)
      .Field("hitCarMessage", &GameCompleteScript::hitCarMessage)
      .Field("newBest", &GameCompleteScript::newBest)
      .Operation("RankUp", &GameCompleteScript::RankUp)
      .Operation("LevelComplete", &GameCompleteScript::LevelComplete)
      .Operation("LevelFail",
                 static_cast<void (GameCompleteScript::*)()>(&GameCompleteScript::LevelFail))
      .Operation("TimeUp", &GameCompleteScript::TimeUp)
      .Operation("Crashed", &GameCompleteScript::Crashed)
      .Operation("gameFail", &GameCompleteScript::gameFail);
}

// The step count noted here is the zero from which RecordBests measures the flight.
void GameCompleteScript::Start() {
  done = false;
  stepsAtStart_ = GetTime().steps;
  WriteMissingKeys();
}

// Only absent keys are written, so stored progress survives. The rank starts at -1 so that lesson
// 1 passes RankUp's in-order test: 1 == -1 + 2.
void GameCompleteScript::WriteMissingKeys() {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  const std::pair<const char*, int> firstValues[] = {{keys::kRateUsCount, 0},
                                                     {keys::kRank, -1},
                                                     {keys::kUnlockClassic, 0},
                                                     {keys::kUnlockChallenge, 0}};
  for (const auto& [key, value] : firstValues)
    if (!prefs.HasKey(key)) prefs.SetInt(key, value);
}

void GameCompleteScript::RankUp() {
  // One lesson, one pass: a second take-off marker or a pass after the level was lost pays nothing.
  if (lessonPassed_ || decided_) return;
  lessonPassed_ = true;
  ReplaySession::Current().NoteMark(ReplaySession::Mark::kFinish, GetTime().steps);
  tw::Prefs& prefs = GetEngine().GetPrefs();
  tw::PrefsTransaction lesson(prefs);  // the bonus, the rank and the announcement together
  Show(CongratsDialoge);
  const int levelno = prefs.GetInt(keys::kLevelNo);
  // Lesson 3 pays 3 * 500 = 1500.
  const int bonus = counters::Multiply(levelno, kLessonBonus);
  AirCraftWorking::TotalLevelCash = counters::Add(AirCraftWorking::TotalLevelCash, bonus);
  // The checkpoint awards of the lesson went into the stored cash when they were earned.
  counters::AwardCash(prefs, bonus);
  // The rank rises only for lessons passed in order.
  const int lessonRank = counters::Subtract(levelno, 1);
  // With rank 1 stored, lesson 3 is next in order (3 == 1 + 2) and raises the rank to 2; flying
  // lesson 2 again leaves it alone.
  if (levelno == counters::Add(prefs.GetInt(keys::kRank), 2)) prefs.SetInt(keys::kRank, lessonRank);
  // The two labels can differ: repeating lesson 1 with rank 4 stored puts the title of rank 4 here
  // and that of rank 0 in `Rank`.
  SetText(congratsText, RankTitle(prefs.GetInt(keys::kRank)));
  SetText(Rank, RankTitle(lessonRank));
  Invoke([this] { DelayPause(); }, 1.0);
  // The stored flag is tested as well, so passing the last lesson again does not repeat the
  // announcement.
  if (levelno == keys::kLastLesson && prefs.GetInt(keys::kMode) == keys::kTraining &&
      prefs.GetInt(keys::kUnlockClassic) == 0) {
    prefs.SetInt(keys::kUnlockClassic, 1);
    Show(ClassicModeUnlocked);
  }
}

// The test has to come before RankUp, which sets `lessonPassed_`. It also keeps a second pass in
// the air from changing the message of a lesson already passed by landing.
void GameCompleteScript::RankUpInFlight() {
  if (!lessonPassed_ && !decided_) passedInFlight_ = true;
  RankUp();
}

// Can do its work in two calls. The first decides and stores the completion; if the Challenge
// announcement took the place of the result, `done` stays false and the second call only shows the
// result, without counting or advancing again.
void GameCompleteScript::LevelComplete() {
  if (done) return;
  if (challengeAnnounced_) {
    // The confirm of the Challenge announcement: the level was already counted and advanced.
    Show(LevelCompDialog);
    if (newBest_) Show(newBest);
    done = true;
    ShowFigures();
    return;
  }
  Constants::starttime = false;
  Constants::gameOver = true;
  decided_ = true;
  completed_ = true;
  ReplaySession::Current().NoteOutcome(RunOutcome::kCompleted, GetTime().steps);
  // The advance, the unlocks and the rate-us count reach the disk together, with the parking
  // award when the aircraft's rules opened the transaction.
  tw::PrefsTransaction completion(GetEngine().GetPrefs());
  const int mode = GetEngine().GetPrefs().GetInt(keys::kMode);
  if (passedInFlight_ && !passedInFlightMessage.empty())
    SetText(resultMessage, passedInFlightMessage);
  // This step, the flight time and the bests all read "levelno" as the level just flown, so they
  // must stay ahead of UnlockAndAdvance.
  ShowResultOrChallengeNews(mode);
  ShowFigures();
  if (mode == keys::kChallenge) ShowFlightTime();
  newBest_ = RecordBests(mode);
  // While the Challenge announcement is up `done` is still false, so the badge waits in `newBest_`
  // for the confirming call.
  if (newBest_ && done) Show(newBest);
  UnlockAndAdvance();
  CheckRateUs();
  if (planeUiControls) planeUiControls->SetActive(false);
  Invoke([this] { DelayPause(); }, 3.0);
  // Training spares its first lessons the interstitial; "levelno" has moved on already.
  const int next = GetEngine().GetPrefs().GetInt(keys::kLevelNo);
  if (mode != keys::kTraining || next == 4 || next == 5)
    WithAds([](AdsManager& ads) { ads.ShowVexelAd(); });
}

void GameCompleteScript::ShowResultOrChallengeNews(int mode) {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  if (prefs.GetInt(keys::kLevelNo) == kChallengeOpensAfter && mode == keys::kClassic &&
      prefs.GetInt(keys::kUnlockChallenge) == 0) {
    prefs.SetInt(keys::kUnlockChallenge, 1);
    Show(CongratsDialoge);
    challengeAnnounced_ = true;  // its confirm comes back here for the result dialog
  } else {
    Show(LevelCompDialog);
    done = true;
  }
}

// Only displays: the stored cash already holds the awards, so adding the level's cash here would
// count it twice.
void GameCompleteScript::ShowFigures() {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  SetText(levelCash, std::to_string(AirCraftWorking::TotalLevelCash));
  SetText(totalCash, std::to_string(prefs.GetInt(keys::kCash)));
  SetText(Rank, RankTitle(prefs.GetInt(keys::kRank)));
}

void GameCompleteScript::ShowFlightTime() {
  if (!timer) {
    tw::LogError("data error: " + Object().Path() + ": GameCompleteScript.timer is not set");
    return;
  }
  const auto allowed = timer->Allowance(GetEngine().GetPrefs().GetInt(keys::kLevelNo));
  if (!allowed) return;
  // Time used is the allowance minus what the timer still shows. With 3:00 allowed and 1:20 left:
  // 0 - 20 + 60 * (3 - 1) = 100 s, shown as 1 minute 40. The negative seconds are made up by the
  // minutes, and fractions of a second are dropped.
  totalTime = static_cast<int>(allowed->second) - static_cast<int>(timer->sec) +
              60 * (allowed->first - timer->min);
  min = totalTime / 60;
  sec = totalTime % 60;
  SetText(flightTime, ClockText(min, sec));
}

// "levelno" is still the level just flown. Every best is looked at, not only until one falls.
bool GameCompleteScript::RecordBests(int mode) {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  const int level = prefs.GetInt(keys::kLevelNo);
  bool fell = counters::RecordBestCash(prefs, mode, level, AirCraftWorking::TotalLevelCash);
  // The flight's time: its physics steps, none of which ran before the calibration.
  if (mode == keys::kClassic || mode == keys::kChallenge)
    fell = counters::RecordBestTime(prefs, mode, level, GetTime().steps - stepsAtStart_) || fell;
  // The call stands to the left of `|| fell` on purpose: the other way round, a best already
  // beaten would short-circuit it and this one would not be recorded.
  fell = counters::RecordBestRank(prefs, mode, level, prefs.GetInt(keys::kRank)) || fell;
  return fell;
}

void GameCompleteScript::UnlockAndAdvance() {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  const int level = prefs.GetInt(keys::kLevelNo);
  const int mode = prefs.GetInt(keys::kMode);
  const int last = mode == keys::kTraining ? keys::kLastLesson : keys::kLastLevel;
  // The last level returns before the unlock key is touched, so that key cannot pass the last
  // level here.
  if (level == last) {
    // Training stays on its last lesson; the other modes start over at level 1.
    if (mode != keys::kTraining) prefs.SetInt(keys::kLevelNo, 1);
    return;
  }
  const std::string unlockKey = keys::UnlockKey(mode);
  const int next = counters::Add(level, 1);
  // The unlock moves only when the level flown is the one stored. With 4 stored, completing level
  // 4 makes it 5; completing level 2 again leaves it at 4, though "levelno" still goes on to 3.
  if (prefs.GetInt(unlockKey) == level) prefs.SetInt(unlockKey, next);
  prefs.SetInt(keys::kLevelNo, next);
}

// Counts completions in pairs: from 0, the first stores 1, the second resets to 0 and shows the
// dialog. A stored -1 ends the counting for good.
void GameCompleteScript::CheckRateUs() {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  const int count = prefs.GetInt(keys::kRateUsCount);
  if (count == -1) return;  // the player has rated
  const int counted = counters::Add(count, 1);
  if (counted >= 2) {
    prefs.SetInt(keys::kRateUsCount, 0);
    Show(RateUsDialoge);
  } else {
    prefs.SetInt(keys::kRateUsCount, counted);
  }
}

void GameCompleteScript::LevelFail() {
  LevelFail(crashed_);
}

void GameCompleteScript::LevelFail(FailCause cause) {
  // Not after a completion either, even the one still showing the Challenge announcement.
  if (decided_) return;
  const std::string& named = cause == FailCause::kHitBuilding ? hitBuildingMessage
                             : cause == FailCause::kNoTakeOff ? noTakeOffMessage
                             : cause == FailCause::kHitCar    ? hitCarMessage
                                                              : std::string();
  // Without a named cause the label is left untouched, which keeps the dialog's own text.
  if (!named.empty()) SetText(failMessage, named);
  Show(LevelFailDialog);
  GetEngine().GetTime().timeScale = 0.0;
  Constants::gameOver = true;
  decided_ = true;
  ReplaySession::Current().NoteOutcome(RunOutcome::kFailed, GetTime().steps);
  tw::Prefs& prefs = GetEngine().GetPrefs();
  // A failure advances nothing, so this is the lesson just flown, unlike the number LevelComplete
  // reads for its own interstitial.
  const int levelno = prefs.GetInt(keys::kLevelNo);
  if (prefs.GetInt(keys::kMode) != keys::kTraining || levelno == 3 || levelno == 6)
    WithAds([](AdsManager& ads) { ads.ShowVexelAd(); });
  // LevelComplete tests `done` rather than `decided_`, so this is what shuts it out after a
  // failure.
  done = true;
}

// The outcome is fixed at once but the freeze follows 3 s later; the flags already block another
// result in between.
void GameCompleteScript::TimeUp() {
  if (decided_) return;
  Show(TimeUpDialog);
  Invoke([this] { DelayPause(); }, 3.0);
  Constants::gameOver = true;
  decided_ = true;
  ReplaySession::Current().NoteOutcome(RunOutcome::kTimedOut, GetTime().steps);
  WithAds([](AdsManager& ads) { ads.ShowVexelAd(); });
  done = true;
}

void GameCompleteScript::Crashed() {
  CrashedInto(FailCause::kHitBuilding);
}

// `decided_` stays false here: the level is frozen but still open until LevelFail() closes it with
// the cause kept in `crashed_`.
void GameCompleteScript::CrashedInto(FailCause cause) {
  crashed_ = cause;
  ReplaySession::Current().NoteMark(ReplaySession::Mark::kCrash, GetTime().steps);
  Show(CrashedDialoge);
  GetEngine().GetTime().timeScale = 0.0;
}

void GameCompleteScript::gameFail() {
  StartRoutine(FailAfter(1.2));
}

// If another outcome is decided during the wait, the late LevelFail() finds `decided_` set and
// does nothing.
tw::Routine GameCompleteScript::FailAfter(double seconds) {
  co_await tw::WaitSeconds{seconds};
  LevelFail();
}

void GameCompleteScript::DelayPause() {
  GetEngine().GetTime().timeScale = 0.0;
}

// Having no rank yet is normal and gives an empty label quietly; any other rank outside the list
// also gives an empty label but is logged as a data error.
std::string GameCompleteScript::RankTitle(int rank) const {
  if (rank == keys::kNoRank) return "";  // what the game itself writes before the first lesson
  if (rank >= 0 && static_cast<size_t>(rank) < totalRanks.size()) return totalRanks[rank];
  tw::LogError("data error: " + Object().Path() + ": rank " + std::to_string(rank) +
               " has no title in GameCompleteScript.totalRanks (it has " +
               std::to_string(totalRanks.size()) + ")");
  return "";
}
