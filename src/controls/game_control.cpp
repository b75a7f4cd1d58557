/*
 * Answers the buttons and keys of a level: pausing, leaving or repeating it, the crash offer, the
 * choice of controls, the flight buttons and the car's signals. Pausing rests on two things kept
 * in step, the pause dialog's active state and the engine's time scale, and handlers that load a
 * scene set the scale back to 1 first. Yaw and air brakes are only stored on the aircraft's
 * control, which reads them in its own physics step, so setDefaultControls has to name that
 * aircraft beforehand. The signal buttons share the isactive toggle and one blinking routine.
 */
#include "controls/game_control.h"

#include "ads/ad_calls.h"
#include "controls/aeroplane_user_control_4axis.h"
#include "level/game_complete_script.h"
#include "level/level_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/os/screen.h"
#include "presentation/sound_manager.h"
#include "state/constants.h"
#include "state/play_breaks.h"
#include "state/progress_keys.h"
#include "state/replay_session.h"

using tw::GameObject;

namespace {

// A build index, as LeaveLevelTo expects, so it has to follow the scene order of the build; the
// mode selection is loaded by name instead.
constexpr int kMainMenuScene = 1;
constexpr const char* kModeSelectionScene = "ModeSelection";

void SetActive(const tw::Ref<GameObject>& object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

void GameControl::Declare(tw::TypeBuilder<GameControl>& t) {
  t.Field("sound", &GameControl::sound)
      .Field("pauseDialoge", &GameControl::pauseDialoge)
      .Field("CrashedDialoge", &GameControl::CrashedDialoge)
      .Field("noVideoNote", &GameControl::noVideoNote)
      .Field("gamecond", &GameControl::gamecond)
      .Field("HeliSound", &GameControl::HeliSound)
      .Field("ObjectiveDialoge", &GameControl::ObjectiveDialoge)
      .Field("controldialoge", &GameControl::controldialoge)
      .Field("steercontrols", &GameControl::steercontrols)
      .Field("heliControls", &GameControl::heliControls)
      .Field("gearDrive", &GameControl::gearDrive)
      .Field("gearReverse", &GameControl::gearReverse)
      .Field("carsignals", &GameControl::carsignals)
      .Field("leftSignalActiveBtn", &GameControl::leftSignalActiveBtn)
      .Field("rightSignalActiveBtn", &GameControl::rightSignalActiveBtn)
      .Field("parkingSignalActiveBtn", &GameControl::parkingSignalActiveBtn)
      .Operation("PauseButtonClicked", &GameControl::PauseButtonClicked)
      .Operation("ResumeButtonClicked", &GameControl::ResumeButtonClicked)
      .Operation("RestartButtonClicked", &GameControl::RestartButtonClicked)
      .Operation("LevelCompleteRestartButtonClicked",
                 &GameControl::LevelCompleteRestartButtonClicked)
      .Operation("MainMenuClicked", &GameControl::MainMenuClicked)
      .Operation("NextLevelButtonClicked", &GameControl::NextLevelButtonClicked)
      .Operation("WatchVideo", &GameControl::WatchVideo)
      .Operation("Cancel", &GameControl::Cancel)
      .Operation("RateUsIlikeIt", &GameControl::RateUsIlikeIt)
      .Operation("RateUsNotNow", &GameControl::RateUsNotNow)
      .Operation("ConratsOk", &GameControl::ConratsOk)
      .Operation("objectiveok", &GameControl::objectiveok)
      .Operation("TiltControl", &GameControl::TiltControl)
      .Operation("ButtonControl", &GameControl::ButtonControl)
      .Operation("VerticalTiltAdjustment", &GameControl::VerticalTiltAdjustment)
      .Operation("TiltAdjustmentDialoge", &GameControl::TiltAdjustmentDialoge)
      .Operation("setDefaultControls", &GameControl::setDefaultControls)
      .Operation("GearPress", &GameControl::GearPress)
      .Operation("LiftUp", &GameControl::LiftUp)
      .Operation("LiftUnPressed", &GameControl::LiftUnPressed)
      .Operation("BreakButtonPressed", &GameControl::BreakButtonPressed)
      .Operation("BreakButtonReleased", &GameControl::BreakButtonReleased)
      .Operation("LeftButtonPressed", &GameControl::LeftButtonPressed)
      .Operation("LeftButtonReleased", &GameControl::LeftButtonReleased)
      .Operation("RightButtonPressed", &GameControl::RightButtonPressed)
      .Operation("RightButtonReleased", &GameControl::RightButtonReleased)
      .Operation("CameraSwitchPressed", &GameControl::CameraSwitchPressed)
      .Operation("CameraSwitchReleased", &GameControl::CameraSwitchReleased)
      .Operation("ButtonReleased", &GameControl::ButtonReleased)
      .Operation("RaceButtonPressed", &GameControl::RaceButtonPressed)
      .Operation("RaceButtonReleased", &GameControl::RaceButtonReleased)
      .Operation("NosButtonPressed", &GameControl::NosButtonPressed)
      .Operation("NosButtonReleased", &GameControl::NosButtonReleased)
      .Operation("leftSignal", &GameControl::leftSignal)
      .Operation("rightSignal", &GameControl::rightSignal)
      .Operation("ParkingSignal", &GameControl::ParkingSignal)
      .Operation("ResetSignalLights", &GameControl::ResetSignalLights)
      .Operation("HornBtnClick", &GameControl::HornBtnClick)
      .Operation("HornBtnOff", &GameControl::HornBtnOff)
      .Operation("radiobtn", &GameControl::radiobtn);
}

void GameControl::Start() {
  WithAds([](AdsManager& ads) { ads.HideBanner(); });
  tw::SetSleepTimeout(tw::kNeverSleep);
  PlayBreaks::Answer(this, [this] { return AtBreakInPlay(); });
}

void GameControl::OnDestroy() {
  // The callback registered in Start captures this object, so it has to be withdrawn before the
  // object is gone.
  PlayBreaks::Withdraw(this);
}

// Paused, still setting up (time frozen) or completed. A flight under way is no break, a crash
// included (also the crashed dialog's offer), and a lost level is none until the player has left
// it: they read why first.
bool GameControl::AtBreakInPlay() const {
  if (Paused()) return true;
  // Has to come before the time scale test at the end: with time frozen behind the crash offer,
  // that test would call it a break.
  if (CrashedDialoge && CrashedDialoge->ActiveSelf()) return false;
  // Once the outcome is settled, only a completed level counts, so a lost one gives false even
  // when time stands still.
  if (gamecond && !gamecond->OutcomeOpen()) return gamecond->Completed();
  return GetEngine().GetTime().timeScale == 0.0;
}

// The pause key (P, a gamepad's Start) works as the Back key does in a level: it pauses, and
// resumes from the pause dialog.
bool GameControl::PauseKeyDown() {
  // Reports only the step from released to held, so a key kept down pauses once rather than
  // toggling on every frame.
  const bool held = GetEngine().Input().ActionHeld(tw::Action::Pause);
  const bool down = held && !pauseKeyHeld_;
  pauseKeyHeld_ = held;
  return down;
}

void GameControl::Update() {
  // Read before any early return and outside the condition below, so that pauseKeyHeld_ stays
  // current on every update. Behind the || it would be skipped whenever the Back key came first,
  // and a key still held could later pass for a new press.
  const bool pauseKey = PauseKeyDown();
  if (!(GetEngine().Input().BackKeyDown() || pauseKey) || Constants::gameOver) return;
  // In a replay the Back key leaves the replay (the replay panel's), and nothing pauses.
  if (ReplaySession::Current().Playing()) return;
  if (Paused())
    ResumeButtonClicked(nullptr);
  else
    PauseButtonClicked(nullptr);
}

// Only losing the focus acts; gaining it back leaves the dialog up until the player resumes. A
// level already paused is left alone, which avoids a second click sound.
void GameControl::OnApplicationFocus(bool hasFocus) {
  // Coming back to a level that ran on unseen would be unfair: it waits, paused.
  // No interstitial here: the player is away, and one would greet them on their return.
  if (!hasFocus && !Constants::gameOver && !Paused() && !ReplaySession::Current().Playing())
    Pause(false);
}

// The dialog's own state is the pause flag; there is no separate one. Whatever hides the dialog
// therefore ends the pause as far as Update and AtBreakInPlay can tell, whether or not time runs
// again.
bool GameControl::Paused() const {
  return pauseDialoge && pauseDialoge->ActiveSelf();
}

void GameControl::Click() {
  if (sound) sound->ButtonClickSound();
}

// Pause, restart and level navigation.

void GameControl::PauseButtonClicked(GameObject*) {
  Pause(true);
}

void GameControl::Pause(bool withInterstitial) {
  Click();
  SetActive(pauseDialoge, true);
  if (withInterstitial) WithAds([](AdsManager& ads) { ads.ShowChartBoost(); });
  GetEngine().GetTime().timeScale = 0.0;
}

// Sets the scale to 1 rather than restoring the value from before the pause.
void GameControl::ResumeButtonClicked(GameObject*) {
  Click();
  GetEngine().GetTime().timeScale = 1.0;
  SetActive(pauseDialoge, false);
}

void GameControl::RestartButtonClicked(GameObject* obj) {
  tw::ShowPressed(obj);
  Click();
  LeaveLevelTo(GetEngine().Scenes().ActiveIndex());
}

void GameControl::LevelCompleteRestartButtonClicked(GameObject* obj) {
  // Completing the level already moved "levelno" on: replay the one set up here.
  GetEngine().GetPrefs().SetInt(keys::kLevelNo, LevelManager::currentlevelNumber);
  RestartButtonClicked(obj);
}

void GameControl::MainMenuClicked(GameObject* obj) {
  tw::ShowPressed(obj);
  Click();
  LeaveLevelTo(kMainMenuScene);
}

void GameControl::NextLevelButtonClicked(GameObject* obj) {
  tw::ShowPressed(obj);
  Click();
  GetEngine().GetTime().timeScale = 1.0;
  // Both tests are needed, since a level outside training may carry the same number as the last
  // lesson. In every other case the active scene is loaded again without a level number being
  // written here: completing the level has already moved it on.
  const bool trainingDone = LevelManager::currentlevelNumber == keys::kLastLesson &&
                            GetEngine().GetPrefs().GetInt(keys::kMode) == keys::kTraining;
  if (trainingDone)
    GetEngine().Scenes().LoadScene(kModeSelectionScene);
  else
    GetEngine().Scenes().LoadScene(GetEngine().Scenes().ActiveIndex());
}

void GameControl::LeaveLevelTo(int buildIndex) {
  // The time scale outlives the scene: the next one must not start frozen.
  GetEngine().GetTime().timeScale = 1.0;
  GetEngine().Scenes().LoadScene(buildIndex);
}

void GameControl::WatchVideo() {
  Click();
  // A replay shows no ad: it goes on where the flight it replays was let go on.
  ReplaySession& run = ReplaySession::Current();
  // A replay asks what happened at this step of the recorded flight, not whether a video is
  // available now, so it takes the same branch as the flight did.
  const bool video = run.Playing() ? run.RecordedVideo(GetTime().steps) : RewardedVideoAvailable();
  if (!video) {
    // With no video the offer is replaced by the note and the level is failed at once; time scale
    // and sound are left as they are.
    SetActive(CrashedDialoge, false);
    SetActive(noVideoNote, true);
    if (gamecond) gamecond->LevelFail();
    return;
  }
  // Marked with the same step count that RecordedVideo is asked about above, so a replay can find
  // the decision at its step.
  run.NoteMark(ReplaySession::Mark::kVideo, GetTime().steps);
  WithAds([](AdsManager& ads) { ads.ShowRewardedVideo(); });
  SetActive(HeliSound, true);
  SetActive(CrashedDialoge, false);
  GetEngine().GetTime().timeScale = 1.0;
}

void GameControl::Cancel() {
  Click();
  SetActive(CrashedDialoge, false);
  if (gamecond) gamecond->LevelFail();
}

void GameControl::RateUsIlikeIt(GameObject* temp) {
  Click();
  if (temp) temp->SetActive(false);
  // Of the two answers only this one writes the count; RateUsNotNow leaves it as it was.
  GetEngine().GetPrefs().SetInt(keys::kRateUsCount, -1);
  WithAds([](AdsManager& ads) { ads.RateUs(); });
}

void GameControl::RateUsNotNow(GameObject* temp) {
  Click();
  if (temp) temp->SetActive(false);
}

void GameControl::ConratsOk(GameObject* obj) {
  Click();
  if (obj) obj->SetActive(false);
  // The level is completed only when the player closes the congratulations, not when they appear.
  if (gamecond) gamecond->LevelComplete();
}

// Control set-up and the flight controls.

void GameControl::objectiveok() {
  Click();
  SetActive(ObjectiveDialoge, false);
  SetActive(controldialoge, true);
}

void GameControl::TiltControl(GameObject* obj) {
  ChooseSteering(obj, false);
}

void GameControl::ButtonControl(GameObject* obj) {
  ChooseSteering(obj, true);
}

// The last stage of the set-up: objectiveok opens the control dialog, and either choice there ends
// here. The choices differ only in whether the steering buttons are shown. The time scale is not
// touched; only starttime is set.
void GameControl::ChooseSteering(GameObject* obj, bool showSteerButtons) {
  tw::ShowPressed(obj);
  Click();
  Click();
  Constants::starttime = true;
  SetActive(controldialoge, false);
  SetActive(steercontrols, showSteerButtons);
}

void GameControl::VerticalTiltAdjustment(GameObject* temp) {
  if (temp) temp->SetActive(false);
  GetEngine().GetTime().timeScale = 1.0;
  Constants::starttime = true;
  // Takes the raw reading, not the adjusted one, because the new calibration replaces the old
  // instead of adding to it. The pose held at this moment becomes neutral for the bus as well,
  // which steers through the same matrix. A zero reading keeps the previous calibration.
  AeroplaneUserControl4Axis::Calibrate(GetEngine().Input().Acceleration());
}

// Hides the pause dialog but leaves the time scale alone, so after a pause Paused() is false while
// time still stands. VerticalTiltAdjustment is what starts time again, once the player has settled
// on a pose.
void GameControl::TiltAdjustmentDialoge(GameObject* temp) {
  Click();
  if (temp) temp->SetActive(true);
  SetActive(pauseDialoge, false);
}

void GameControl::setDefaultControls(GameObject* obj) {
  // A null object or one without the control clears airControls, and SetYaw and SetAirBrakes then
  // do nothing.
  airControls = obj ? obj->GetComponent<AeroplaneUserControl4Axis>() : nullptr;
  if (!airControls)
    tw::LogError("data error: " + (obj ? "\"" + obj->Path() + "\"" : std::string("no aircraft")) +
                 ": no AeroplaneUserControl4Axis for the control panel to drive");
}

void GameControl::GearPress() {
  Click();
  // Alternates between 0, drive, and 1, reverse: 0 becomes 1, and 1 goes back to 0. Exactly one of
  // the two gear pictures is shown after each press.
  gearNo = gearNo == 1 ? 0 : gearNo + 1;
  const bool reverse = gearNo == 1;
  if (reverse) tw::Log("1");
  SetActive(gearDrive, !reverse);
  SetActive(gearReverse, reverse);
}

void GameControl::LiftUnPressed() {
  if (heliControls) heliControls->SetValue(0.0f);
}

void GameControl::BreakButtonPressed() {
  SetAirBrakes(true);
}

void GameControl::BreakButtonReleased() {
  SetAirBrakes(false);
}

void GameControl::LeftButtonPressed(GameObject* obj) {
  tw::ShowPressed(obj);
  // The value stays in force for every physics step until a release writes 0, so a press needs no
  // repeating while the button is held.
  SetYaw(-1.0f);
}

void GameControl::LeftButtonReleased(GameObject* obj) {
  tw::ShowReleased(obj);
  SetYaw(0.0f);
}

void GameControl::RightButtonPressed(GameObject* obj) {
  tw::ShowPressed(obj);
  SetYaw(1.0f);
}

void GameControl::RightButtonReleased(GameObject* obj) {
  tw::ShowReleased(obj);
  SetYaw(0.0f);
}

void GameControl::CameraSwitchPressed(GameObject* obj) {
  tw::ShowPressed(obj);
}

void GameControl::CameraSwitchReleased(GameObject* obj) {
  tw::ShowReleased(obj);
}

void GameControl::ButtonReleased(GameObject* obj) {
  tw::ShowReleased(obj);
}

void GameControl::SetYaw(float yaw) {
  if (airControls) airControls->m_Yaw = yaw;
}

void GameControl::SetAirBrakes(bool on) {
  // Stored only; the control picks it up in its next physics step, where it passes through the
  // flight's recording. In a replay the recorded brake is used instead.
  if (airControls) airControls->m_AirBrakes = on;
}

// Indicators, hazard lights, horn and radio. The three signal buttons share one toggle: every
// press stops the blinking, and starts its own only when nothing was blinking before.

void GameControl::leftSignal(GameObject*) {
  ResetSignalLights();
  Click();
  if (!isactive || !carsignals) return;
  // The parent may have been left inactive by the hazard lights, stopped in the dark half of a
  // blink, and a child of an inactive parent does not show.
  carsignals->SetActive(true);
  StartBlinking(carsignals->Child(1), leftSignalActiveBtn);
}

void GameControl::rightSignal(GameObject*) {
  Click();
  ResetSignalLights();
  if (!isactive || !carsignals) return;
  carsignals->SetActive(true);
  StartBlinking(carsignals->Child(0), rightSignalActiveBtn);
}

void GameControl::ParkingSignal(GameObject*) {
  Click();
  ResetSignalLights();
  if (!isactive || !carsignals) return;
  if (GameObject* right = carsignals->Child(0)) right->SetActive(true);
  if (GameObject* left = carsignals->Child(1)) left->SetActive(true);
  // Both lights are switched on beneath the parent, and the parent is what blinks. One routine
  // thus keeps left and right in step.
  carsignals->SetActive(false);
  StartBlinking(carsignals.get(), parkingSignalActiveBtn);
}

// Flips isactive on every call, so callers must test it afterwards. Starting from false, a press
// on left makes it true and left blinks; a press on right makes it false and everything stops; a
// second press on right starts the right light. StopAllRoutines ends every routine of this object,
// so one added for another purpose would be cut off by a signal button too.
void GameControl::ResetSignalLights() {
  StopAllRoutines();
  isactive = !isactive;
  if (carsignals) {
    if (GameObject* right = carsignals->Child(0)) right->SetActive(false);
    if (GameObject* left = carsignals->Child(1)) left->SetActive(false);
  }
  SetActive(leftSignalActiveBtn, false);
  SetActive(rightSignalActiveBtn, false);
  SetActive(parkingSignalActiveBtn, false);
}

void GameControl::StartBlinking(GameObject* temp, const tw::Ref<GameObject>& signalbtn) {
  // Only a missing child can arrive here as null, since the hazard lights pass the parent they
  // have already checked. All three callers have also tested carsignals, which the message relies
  // on.
  if (!temp) {
    tw::LogError("data error: " + carsignals->Path() +
                 ": GameControl.carsignals needs the right light as child 0 and the left as "
                 "child 1");
    return;
  }
  StartRoutine(Signalactivated(temp, signalbtn));
}

// The references are taken by value because the routine outlives the call that starts it, and both
// objects are used again after each wait.
tw::Routine GameControl::Signalactivated(tw::Ref<GameObject> temp, tw::Ref<GameObject> signalbtn) {
  // Timed from each blink's start, so the tick keeps its 0.8 s beat however the frames fall.
  double due = GetTime().time;
  while (temp) {
    temp->SetActive(true);
    SetActive(signalbtn, true);
    if (sound) sound->signalBlinkSounds();
    // Adds to the planned time, not to the current one. If a frame wakes the routine 0.03 s late,
    // the next wait is 0.03 s shorter, and the delay does not build up over many blinks.
    due += kSignalLitSeconds;
    co_await tw::WaitSeconds{due - GetTime().time};
    // The light can be destroyed during the wait, for instance with its scene, so it is tested
    // again before use.
    if (!temp) break;
    temp->SetActive(false);
    SetActive(signalbtn, false);
    due += kSignalDarkSeconds;
    co_await tw::WaitSeconds{due - GetTime().time};
  }
}

void GameControl::HornBtnClick(GameObject* obj) {
  tw::ShowPressed(obj);
  if (sound) sound->HornSound();
}

// The horn is switched off by the release, not by a timer, so the button has to send both events.
void GameControl::HornBtnOff(GameObject* obj) {
  tw::ShowReleased(obj);
  if (sound) sound->HornSoundoff();
}

void GameControl::radiobtn() {
  Click();
  if (sound) sound->RadioSounds();
}
