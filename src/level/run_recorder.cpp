/*
 * Opens a recording when the scene starts and stores it when the run ends. Start notes the cash,
 * gives the session the state the run begins from and listens to the buttons, whose presses
 * ButtonWorked adds to the session. Update, WatchReplay and OnDestroy can each end the run through
 * Finish, which hands the flight to Keep if the session returns one.
 */
#include "level/run_recorder.h"

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/input/action_controls.h"
#include "state/counters.h"
#include "state/progress_keys.h"
#include "state/replay_session.h"

void RunRecorder::Declare(tw::TypeBuilder<RunRecorder>& t) {
  t.Field("levels", &RunRecorder::levels).Operation("WatchReplay", &RunRecorder::WatchReplay);
}

void RunRecorder::Start() {
  // Read before the run can earn anything: Finish subtracts it, so 500 now and 650 at the end make
  // 150 earned.
  cashAtStart_ = GetEngine().GetPrefs().GetInt(keys::kCash);
  ReplaySession::Current().SceneStarted(GetTime().steps, StartOf());
  // The callback holds `this`, so OnDestroy has to replace it with an empty one.
  GetEngine().WatchButtons(
      [this](tw::GameObject& button, bool pressed) { ButtonWorked(button, pressed); });
}

Recording RunRecorder::StartOf() const {
  const tw::Prefs& prefs = GetEngine().GetPrefs();
  Recording start;
  start.version = GameVersion();
  start.scene = GetEngine().Scenes().ActiveName();
  // Mode and level must be filled in before the progress loop below, which uses them to pick the
  // best-run keys that belong to this level.
  if (levels) {
    start.mode = prefs.GetInt(keys::kMode);
    start.level = prefs.GetInt(keys::kLevelNo);
  }
  start.vehicle = prefs.GetInt(keys::kVehicle);
  // Everything the run may read, but the other levels' bests: they cannot change this one.
  for (const auto& [key, value] : prefs.All())
    if (!key.starts_with("best.") || keys::IsBestKeyOf(key, start.mode, start.level))
      start.progress[key] = value;
  return start;
}

// The flight's own controls (worked by actions: the throttle, yaw, brake and pause) are in the
// recorded inputs; a press that leaves the scene ends the run, and is no part of it.
void RunRecorder::ButtonWorked(tw::GameObject& button, bool pressed) {
  ReplaySession& session = ReplaySession::Current();
  if (!session.RecordsNow() || button.GetComponent<tw::ActionButton>()) return;
  if (GetEngine().Scenes().HasPendingLoad()) return;
  session.NotePress(GetTime().steps, button.Path(), pressed, GetEngine().Input().Acceleration());
}

void RunRecorder::Update() {
  const ReplaySession& session = ReplaySession::Current();
  // A decided outcome is not enough: recording goes on until game time stands still.
  if (session.RecordsNow() && session.Live().outcome != RunOutcome::kUnfinished &&
      GetTime().timeScale == 0.0)
    Finish(true);
}

void RunRecorder::OnDestroy() {
  Finish(false);
  GetEngine().WatchButtons({});
}

void RunRecorder::WatchReplay() {
  // The current run is closed first, so that the test for a finished flight can find it.
  Finish(false);
  ReplaySession& session = ReplaySession::Current();
  if (session.Finished() && !session.Playing()) session.Ask(ReplaySession::Request::kWatch);
}

void RunRecorder::Finish(bool askForCrashReplay) {
  ReplaySession& session = ReplaySession::Current();
  const int earned = counters::Subtract(GetEngine().GetPrefs().GetInt(keys::kCash), cashAtStart_);
  const Recording* flight = session.Finish(earned, GetTime().steps);
  if (!flight) return;
  Keep(*flight);
  // A failure with no crash step above zero goes without the instant replay.
  if (askForCrashReplay && flight->outcome == RunOutcome::kFailed && flight->crashStep > 0)
    session.Ask(ReplaySession::Request::kCrashReplay);
}

void RunRecorder::Keep(const Recording& flight) {
  if (flight.steps <= 0) return;  // left before it flew
  tw::Prefs& prefs = GetEngine().GetPrefs();
  // Works on a copy, because the original still needs its ghost if it becomes the best run below.
  Recording last = flight;
  last.ghost.clear();  // only a best run is raced
  prefs.KeepRecording(RecordingName("last", flight.mode, flight.level), last.Serialize());
  if (flight.outcome != RunOutcome::kCompleted) return;
  const std::string bestName = RecordingName("best", flight.mode, flight.level);
  const std::optional<Recording> best = FindRecordedFlight(prefs, bestName);
  // A tie keeps the older best: against a finish at step 3000, 2999 replaces it and 3000 does not.
  if (!best || flight.finishStep < best->finishStep)
    prefs.KeepRecording(bestName, flight.Serialize());
}
