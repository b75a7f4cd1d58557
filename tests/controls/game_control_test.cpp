/*
 * Presses a level control panel's buttons and keys in a small engine and checks what the player
 * would notice: which dialog shows, whether time runs, which scene loads, what is stored and how
 * many clicks sound. Each test builds its own Panel, then either calls a handler on `control`
 * directly or sends a key through the engine's input and runs a frame. Game over, the current
 * level number and the tilt calibration are static and outlive a panel, so tests set the ones they
 * depend on after building it, and the panel's destructor puts the calibration back.
 */
#include "controls/game_control.h"

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "controls/aeroplane_user_control_4axis.h"
#include "level/aeroplane_controller.h"
#include "level/level_dialogs.h"
#include "level/level_manager.h"
#include "platform/ads/ad_networks.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/os/screen.h"
#include "platform/physics/rigid_body.h"
#include "presentation/sound_manager.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// The first scenes of the build list, all empty, with the level scene active, so the panel's
// scene loads can be seen to happen.
void LoadLevelScene(tw::EngineHost& engine) {
  std::vector<tw::SceneEntry> scenes;
  // The order matters, since scenes are loaded by their place in this list. All four share one
  // empty file, so only the active scene's name tells them apart.
  for (const char* name : {"Splash", "MainMenu", "ModeSelection", "Level"})
    scenes.push_back({name, "empty.json"});
  engine.Scenes().SetBuildList(scenes, TILTWING_TEST_DATA "/scenes");
  // Places count from 0: Splash 0, MainMenu 1, ModeSelection 2, Level 3. A scene added before
  // Level must move this number too.
  engine.Scenes().LoadNow(engine, 3);
}

// A level's control panel with its dialogs, the sound board, the outcome and a bound aircraft.
struct Panel : LevelDialogs {
  explicit Panel(int mode = keys::kClassic, int levelno = 2)
      : LevelDialogs(mode, levelno, LoadLevelScene) {
    // An empty physics step keeps the aircraft where it is, however many frames a test runs.
    engine.SetPhysicsStep([](double) {});
    effects = engine.Find("SoundManager/Effects")->GetComponent<tw::AudioSource>();
    button = &engine.CreateObject("Button", panel);
    GameObject& aircraft = engine.CreateObject("Aircraft");
    aircraft.AddComponent<tw::RigidBody>();
    aircraft.AddComponent<AeroplaneController>();
    input = &aircraft.AddComponent<AeroplaneUserControl4Axis>();
    // Binds the flight buttons to this aircraft. The object passed must carry an
    // AeroplaneUserControl4Axis, or the panel logs a data error and its buttons drive nothing.
    control->setDefaultControls(&aircraft);
    // A frame of no length takes the new objects through their first update without any game time
    // passing.
    engine.Frame(0.0);
  }
  // The calibration matrix is static: without this reset, a pose calibrated in one test would skew
  // the tilt read in the next.
  ~Panel() { AeroplaneUserControl4Axis::baseMatrix = glm::mat4(1.0f); }
  int Clicks() const { return effects->OneShotsStarted(); }
  double TimeScale() { return engine.GetTime().timeScale; }
  void BackKey() {
    engine.Input().PressBack();
    engine.Frame(1.0 / 60);
  }
  // P or a gamepad's Start: held for a frame, then let go.
  void PauseKey() {
    // The second frame, with the key up, matters as much as the first: a panel that acted on the
    // release as well would toggle twice and end where it began.
    engine.Input().SetActionHeld(tw::Action::Pause, true);
    engine.Frame(1.0 / 60);
    engine.Input().SetActionHeld(tw::Action::Pause, false);
    engine.Frame(1.0 / 60);
  }

  tw::AudioSource* effects;
  GameObject* button;
  AeroplaneUserControl4Axis* input;
};

TEST(GameControl, LevelStartKeepsTheScreenAwake) {
  // A value other than the expected one goes in first, so that a pass cannot come from a setting
  // left by an earlier test.
  tw::SetSleepTimeout(30);
  Panel p;
  EXPECT_EQ(tw::SleepTimeout(), tw::kNeverSleep);
}

struct BackKeyCase {
  bool gameOver;
  bool pausedBefore;
  bool pausedAfter;
  double timeScaleAfter;
};

class BackKey : public ::testing::TestWithParam<BackKeyCase> {};

// The pause key does in a level what the Back key does.
TEST_P(BackKey, PausesOrResumesUntilTheLevelIsOver) {
  const BackKeyCase& c = GetParam();
  for (const bool pauseKey : {false, true}) {
    SCOPED_TRACE(pauseKey ? "the pause key" : "the Back key");
    // A new panel for each key, so that the second key does not start from the state the first one
    // left.
    Panel p;
    p.engine.GetTime().timeScale = 0.5;  // neither value the key sets
    p.Dialog("PauseDialog")->SetActive(c.pausedBefore);
    // Set only once the panel is built, so that nothing done during its set-up can overwrite it.
    Constants::gameOver = c.gameOver;
    if (pauseKey)
      p.PauseKey();
    else
      p.BackKey();
    EXPECT_EQ(p.Showing("PauseDialog"), c.pausedAfter);
    EXPECT_EQ(p.TimeScale(), c.timeScaleAfter);
  }
}

// Resuming sets time to 1 rather than back to the 0.5 it had before. Once the level is over the
// key touches neither the dialog nor the time, so 0.5 stays.
INSTANTIATE_TEST_SUITE_P(Table, BackKey,
                         ::testing::Values(BackKeyCase{false, false, true, 0.0},
                                           BackKeyCase{false, true, false, 1.0},
                                           BackKeyCase{true, false, false, 0.5},
                                           BackKeyCase{true, true, true, 0.5}));

// Resuming does not remember that time was frozen before the pause: it goes from 0 to 1 even
// though the objective dialog is still up.
TEST(GameControl, BackKeyOverTheSetUpDialogsResumesTimeAtOnce) {
  Panel p;
  p.engine.GetTime().timeScale = 0.0;  // the objective dialog is up, time frozen
  p.Dialog("ObjectiveDialog")->SetActive(true);
  p.BackKey();
  EXPECT_TRUE(p.Showing("PauseDialog"));
  p.BackKey();
  EXPECT_FALSE(p.Showing("PauseDialog"));
  EXPECT_EQ(p.TimeScale(), 1.0);
  EXPECT_TRUE(p.Showing("ObjectiveDialog"));
}

struct FocusCase {
  bool gameOver;
  bool pausedBefore;
  bool pausedAfter;
};

class FocusLost : public ::testing::TestWithParam<FocusCase> {};

TEST_P(FocusLost, PausesARunningLevel) {
  const FocusCase& c = GetParam();
  Panel p;
  p.Dialog("PauseDialog")->SetActive(c.pausedBefore);
  Constants::gameOver = c.gameOver;
  const int clicks = p.Clicks();
  p.control->OnApplicationFocus(false);
  EXPECT_EQ(p.Showing("PauseDialog"), c.pausedAfter);
  // Only a pause that the lost focus itself opens freezes time and clicks. In the row false, true,
  // true the dialog was switched on directly, which leaves time at 1, so 1 and no click are
  // expected.
  EXPECT_EQ(p.TimeScale(), c.pausedAfter && !c.pausedBefore ? 0.0 : 1.0);
  p.control->OnApplicationFocus(true);  // coming back does not resume by itself
  EXPECT_EQ(p.Showing("PauseDialog"), c.pausedAfter);
  EXPECT_EQ(p.Clicks() - clicks, c.pausedAfter && !c.pausedBefore ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, FocusLost,
                         ::testing::Values(FocusCase{false, false, true},
                                           FocusCase{false, true, true},
                                           FocusCase{true, false, false}));

enum class Leave { Restart, RestartAfterCompletion, MainMenu, Next };

// levelSetUp is the level being played and levelnoBefore the number stored in the preferences. The
// two differ once completing a level has moved the stored number on.
struct LeaveCase {
  Leave button;
  int mode;
  int levelSetUp;  // currentlevelNumber
  int levelnoBefore;
  const char* scene;
  int levelnoAfter;
};

class LeaveLevel : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeaveLevel, LoadsTheRightSceneWithTimeRunning) {
  const LeaveCase& c = GetParam();
  Panel p(c.mode, c.levelnoBefore);
  LevelManager::currentlevelNumber = c.levelSetUp;
  // Frozen first, as under a dialog, so that the check for 1 shows the handler started time again.
  p.engine.GetTime().timeScale = 0.0;
  GameObject* b = p.button;
  switch (c.button) {
    case Leave::Restart:
      p.control->RestartButtonClicked(b);
      break;
    case Leave::RestartAfterCompletion:
      p.control->LevelCompleteRestartButtonClicked(b);
      break;
    case Leave::MainMenu:
      p.control->MainMenuClicked(b);
      break;
    case Leave::Next:
      p.control->NextLevelButtonClicked(b);
      break;
  }
  EXPECT_EQ(b->GetTransform().LocalScale(), glm::vec3(0.8f));
  EXPECT_EQ(p.TimeScale(), 1.0);
  // The handler only asks for the scene; the load is looked for after a frame has run.
  p.engine.Frame(1.0 / 60);
  EXPECT_EQ(p.engine.Scenes().ActiveName(), c.scene);
  EXPECT_EQ(p.Pref(keys::kLevelNo), c.levelnoAfter);
}

// A restart after completion stores the level played: with 15 played and 1 stored, 15 is written
// back. Next leaves the stored number alone, so 6 played and 7 stored loads Level with 7. Training
// level 6 is the exception, as Next leads from it to the mode selection.
INSTANTIATE_TEST_SUITE_P(
    Table, LeaveLevel,
    ::testing::Values(LeaveCase{Leave::Restart, keys::kClassic, 4, 4, "Level", 4},
                      LeaveCase{Leave::RestartAfterCompletion, keys::kTraining, 6, 6, "Level", 6},
                      LeaveCase{Leave::RestartAfterCompletion, keys::kClassic, 15, 1, "Level", 15},
                      LeaveCase{Leave::RestartAfterCompletion, keys::kChallenge, 3, 4, "Level", 3},
                      LeaveCase{Leave::MainMenu, keys::kClassic, 3, 4, "MainMenu", 4},
                      LeaveCase{Leave::Next, keys::kTraining, 6, 6, "ModeSelection", 6},
                      LeaveCase{Leave::Next, keys::kTraining, 3, 4, "Level", 4},
                      LeaveCase{Leave::Next, keys::kClassic, 6, 7, "Level", 7},
                      LeaveCase{Leave::Next, keys::kClassic, 15, 1, "Level", 1}));

TEST(GameControl, CrashedDialogWithoutAVideoFailsTheLevel) {
  for (bool watch : {true, false}) {
    Panel p;
    p.outcome->Crashed();
    if (watch)
      p.control->WatchVideo();  // there is no ad manager, so no video either
    else
      p.control->Cancel();
    EXPECT_FALSE(p.Showing("CrashedDialog"));
    EXPECT_TRUE(p.Showing("LevelFailDialog"));
    // Only a watch that found no video has that to explain.
    EXPECT_EQ(p.Dialog("LevelFailDialog/NoVideo")->ActiveSelf(), watch);
    // This is the total since the panel was built, not a difference: set-up, crash and button
    // together may start just one sound.
    EXPECT_EQ(p.Clicks(), 1);
  }
}

TEST(GameControl, CrashedDialogWithAVideoReadyShowsItAndGoesOnWhereTheLevelStopped) {
  Panel p;
  p.engine.GetPrefs().SetInt(keys::kGdprPolicy, 1);
  p.engine.CreateObject("AdsManager").AddComponent<AdsManager>();
  RunSeconds(p.engine, 2);  // Vexel Ads has its rewarded video ready by now
  p.outcome->Crashed();
  p.control->WatchVideo();
  EXPECT_FALSE(p.Showing("CrashedDialog"));
  EXPECT_FALSE(p.Showing("LevelFailDialog"));
  EXPECT_TRUE(p.engine.Find("Gameplay/EngineSound")->ActiveSelf());
  EXPECT_EQ(p.TimeScale(), 1.0);
  ASSERT_TRUE(p.engine.Ads().FullScreenShowing());
  EXPECT_EQ(p.engine.Ads().FullScreen()->network, tw::AdNetwork::Vexel);
}

TEST(GameControl, LosingTheFocusPausesWithNoInterstitialThePauseButtonAsksForOne) {
  Panel p;
  p.engine.GetPrefs().SetInt(keys::kGdprPolicy, 1);
  p.engine.CreateObject("AdsManager").AddComponent<AdsManager>();
  RunSeconds(p.engine, 2);  // Chartboost has one cached
  p.control->OnApplicationFocus(false);
  // Gives an interstitial the same time to appear as the pause button's gets below, so that its
  // absence here means something.
  RunSeconds(p.engine, 0.1);
  EXPECT_TRUE(p.Showing("PauseDialog"));
  EXPECT_FALSE(p.engine.Ads().FullScreenShowing());
  // The pause has to be closed first for the button to open a new one. Both handlers must accept
  // null in place of a button to shrink.
  p.control->ResumeButtonClicked(nullptr);
  p.control->PauseButtonClicked(nullptr);
  RunSeconds(p.engine, 0.1);
  ASSERT_TRUE(p.engine.Ads().FullScreenShowing());
  EXPECT_EQ(p.engine.Ads().FullScreen()->network, tw::AdNetwork::Chartboost);
}

TEST(GameControl, RateUsApprovalStopsThePromptForGood) {
  Panel p;
  p.prefs().SetInt(keys::kRateUsCount, 1);
  p.Dialog("RateUsDialog")->SetActive(true);
  p.control->RateUsNotNow(p.Dialog("RateUsDialog"));
  EXPECT_FALSE(p.Showing("RateUsDialog"));
  EXPECT_EQ(p.Pref(keys::kRateUsCount), 1);
  p.Dialog("RateUsDialog")->SetActive(true);
  p.control->RateUsIlikeIt(p.Dialog("RateUsDialog"));
  EXPECT_FALSE(p.Showing("RateUsDialog"));
  // Not now leaves the count at 1, so the prompt can return; approval overwrites it with -1.
  EXPECT_EQ(p.Pref(keys::kRateUsCount), -1);
}

TEST(GameControl, CongratulationsConfirmEndsInTheLevelCompleteDialog) {
  Panel p(keys::kTraining, 2);
  p.outcome->RankUp();
  p.control->ConratsOk(p.Dialog("CongratsDialog"));
  EXPECT_FALSE(p.Showing("CongratsDialog"));
  EXPECT_TRUE(p.Showing("LevelCompleteDialog"));
}

// Walks the set-up in the player's order: objective, choice of controls, calibration. The choice
// sets starttime, yet the time scale must stay 0 until the calibration is confirmed, whichever
// controls were chosen.
TEST(ControlSetUp, OnlyTheCalibrationConfirmStartsTime) {
  for (bool buttons : {false, true}) {
    SCOPED_TRACE(buttons);
    Panel p;
    p.engine.GetTime().timeScale = 0.0;
    p.Dialog("ObjectiveDialog")->SetActive(true);
    p.control->objectiveok();
    EXPECT_FALSE(p.Showing("ObjectiveDialog"));
    EXPECT_TRUE(p.Showing("ControlDialog"));
    const int clicks = p.Clicks();
    if (buttons)
      p.control->ButtonControl(p.button);
    else
      p.control->TiltControl(p.button);
    EXPECT_EQ(p.Clicks() - clicks, 2);
    EXPECT_EQ(p.button->GetTransform().LocalScale(), glm::vec3(0.8f));
    EXPECT_FALSE(p.Showing("ControlDialog"));
    EXPECT_EQ(p.Showing("Panel/Steer"), buttons);
    EXPECT_TRUE(Constants::starttime);
    EXPECT_EQ(p.TimeScale(), 0.0);

    p.Dialog("CalibrationDialog")->SetActive(true);
    // This reading has length 1 (0.36 + 0.64), so once calibrated the same pose reads as about (0,
    // 0, -1) and its y as 0.
    p.engine.Input().SetAcceleration({0, -0.6f, -0.8f});
    p.control->VerticalTiltAdjustment(p.Dialog("CalibrationDialog"));
    EXPECT_FALSE(p.Showing("CalibrationDialog"));
    EXPECT_EQ(p.TimeScale(), 1.0);
    const glm::vec3 neutral = AeroplaneUserControl4Axis::AdjustedAccelerometer({0, -0.6f, -0.8f});
    EXPECT_NEAR(neutral.y, 0.0f, 1e-5f);
  }
}

TEST(ControlSetUp, RecalibratingFromThePauseKeepsTimeFrozenUntilConfirmed) {
  Panel p;
  p.control->PauseButtonClicked(nullptr);
  p.control->TiltAdjustmentDialoge(p.Dialog("CalibrationDialog"));
  EXPECT_TRUE(p.Showing("CalibrationDialog"));
  EXPECT_FALSE(p.Showing("PauseDialog"));
  EXPECT_EQ(p.TimeScale(), 0.0);
  p.control->VerticalTiltAdjustment(p.Dialog("CalibrationDialog"));
  // Confirming sets time running directly, without a return to the pause dialog that the
  // calibration replaced.
  EXPECT_EQ(p.TimeScale(), 1.0);
}

TEST(FlightButtons, YawFollowsTheLastPressAndAnyReleaseStopsIt) {
  Panel p;
  GameObject& left = p.engine.CreateObject("Left", p.panel);
  GameObject& right = p.engine.CreateObject("Right", p.panel);
  p.control->LeftButtonPressed(&left);
  EXPECT_EQ(p.input->m_Yaw, -1.0f);
  p.control->RightButtonPressed(&right);
  EXPECT_EQ(p.input->m_Yaw, 1.0f);
  // Yaw is one shared value, not a count of held buttons: letting go of left zeroes it although
  // right is still down. Only the released button regains its size, so right stays at 0.8.
  p.control->LeftButtonReleased(&left);
  EXPECT_EQ(p.input->m_Yaw, 0.0f);
  EXPECT_EQ(left.GetTransform().LocalScale(), glm::vec3(1.0f));
  EXPECT_EQ(right.GetTransform().LocalScale(), glm::vec3(0.8f));
  p.control->BreakButtonPressed();
  EXPECT_TRUE(p.input->m_AirBrakes);
  p.control->BreakButtonReleased();
  EXPECT_FALSE(p.input->m_AirBrakes);
  p.control->heliControls->SetValue(0.7f);
  p.control->LiftUnPressed();
  EXPECT_EQ(p.control->heliControls->Value(), 0.0f);
}

TEST(FlightButtons, GearAlternatesTheIndicators) {
  // Declared before the panel, so a line logged during set-up would be caught too and break the
  // exact match below.
  LogCapture log;
  Panel p;
  p.control->GearPress();
  EXPECT_TRUE(p.Showing("Panel/Gear/GearReverse"));
  EXPECT_FALSE(p.Showing("Panel/Gear/GearDrive"));
  EXPECT_EQ(log.lines, std::vector<std::string>{"1"});
  p.control->GearPress();
  EXPECT_FALSE(p.Showing("Panel/Gear/GearReverse"));
  EXPECT_TRUE(p.Showing("Panel/Gear/GearDrive"));
  EXPECT_EQ(p.control->GearNo(), 0);
  EXPECT_EQ(p.Clicks(), 2);
}

TEST(FlightButtons, WithNoAircraftBoundTheyChangeNothing) {
  LogCapture log;
  Panel p;
  // Binding an object without the input component also drops the earlier aircraft. `p.input` still
  // points to that aircraft's input, which is how the test sees that the buttons no longer reach
  // it.
  p.control->setDefaultControls(p.panel);
  EXPECT_TRUE(log.Contains("data error: \"Canvas/Panel\": no AeroplaneUserControl4Axis"));
  p.control->LeftButtonPressed(p.button);
  p.control->BreakButtonPressed();
  EXPECT_EQ(p.input->m_Yaw, 0.0f);
  EXPECT_FALSE(p.input->m_AirBrakes);
}

}  // namespace
