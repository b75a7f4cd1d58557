#pragma once
// Ends a level: the lesson-passed, level-complete, failed, timed-out and crashed dialogs, the
// freeze behind them, the lesson bonus and rank, unlocking and advancing levels, the one-time
// announcements, the rate-us count and the interstitial after a result.

#include <string>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

class TimeerScript;

class GameCompleteScript : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<GameCompleteScript>& t);

  tw::Ref<tw::GameObject> LevelCompDialog;
  tw::Ref<tw::GameObject> LevelFailDialog;
  tw::Ref<tw::GameObject> TimeUpDialog;
  tw::Ref<tw::GameObject> RateUsDialoge;
  tw::Ref<tw::GameObject> CrashedDialoge;
  tw::Ref<tw::GameObject> CongratsDialoge;
  tw::Ref<tw::GameObject> ClassicModeUnlocked;
  tw::Ref<tw::Text> totalCash;
  tw::Ref<tw::Text> levelCash;
  tw::Ref<tw::Text> Rank;
  tw::Ref<tw::Text> congratsText;
  tw::Ref<tw::GameObject> planeUiControls;
  std::vector<std::string> totalRanks;  // entry i is the title of rank i
  tw::Ref<tw::Text> flightTime;
  tw::Ref<TimeerScript> timer;
  // The level-complete dialog's message, and what it says instead when a lesson was passed in
  // the air (a take-off, poles): the dialog's own text is about landing.
  tw::Ref<tw::Text> resultMessage;
  std::string passedInFlightMessage;
  // What ended a failed level, as the failed dialog's message names it; a failure with no cause
  // named (or an empty text) keeps the dialog's own message.
  enum class FailCause { kUnnamed, kHitBuilding, kNoTakeOff, kHitCar };
  tw::Ref<tw::Text> failMessage;
  std::string hitBuildingMessage;
  std::string noTakeOffMessage;  // rolled off the runway's end without lifting off
  std::string hitCarMessage;     // a road vehicle ran into a service car (CrashedInto)
  // Shown on the level-complete dialog when the completion beat one of the level's bests (or
  // set the first ones).
  tw::Ref<tw::GameObject> newBest;

  void RankUp();
  void RankUpInFlight();  // a lesson passed in the air: the result does not speak of landing
  void LevelComplete();
  void LevelFail();  // for the crash the crashed dialog showed, if it showed
  void LevelFail(FailCause cause);
  void TimeUp();
  void Crashed();  // a building
  // A road vehicle's crash into `cause`: the crashed dialog, and the failure it may end in names
  // it.
  void CrashedInto(FailCause cause);
  void gameFail();  // fails the level 1.2 s from now

  // Whether the level may still end in a result: nothing has completed, failed or timed it out.
  bool OutcomeOpen() const { return !decided_; }
  // Decided as completed (not failed or timed out).
  bool Completed() const { return completed_; }

  void Start() override;

 private:
  void CheckRateUs();
  void DelayPause();
  tw::Routine FailAfter(double seconds);

  void WriteMissingKeys();
  void ShowResultOrChallengeNews(int mode);
  void ShowFigures();
  void ShowFlightTime();
  bool RecordBests(int mode);
  void UnlockAndAdvance();
  std::string RankTitle(int rank) const;

  bool done = false;  // a result dialog has been shown
  // Completed, failed or timed out, whichever dialog shows; set whenever `done` is, and also while
  // the Challenge announcement waits for its confirm.
  bool decided_ = false;
  bool completed_ = false;
  bool lessonPassed_ = false;
  bool passedInFlight_ = false;
  bool challengeAnnounced_ = false;  // the congratulations for Challenge showed in this level
  bool newBest_ = false;             // this completion beat a best of the level
  long stepsAtStart_ = 0;            // the engine's physics steps when the level started
  FailCause crashed_ = FailCause::kUnnamed;  // what the crashed dialog is about
  int totalTime = 0;
  int min = 0;
  int sec = 0;
};
