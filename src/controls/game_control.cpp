#include "controls/game_control.h"

#include "controls/aeroplane_user_control_4axis.h"
#include "level/game_complete_script.h"
#include "presentation/sound_manager.h"

using tw::GameObject;

void GameControl::Declare(tw::TypeBuilder<GameControl>& t) {
  t.Field("sound", &GameControl::sound)
      .Field("pauseDialoge", &GameControl::pauseDialoge)
      .Field("CrashedDialoge", &GameControl::CrashedDialoge)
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
      .Operation("NosButtonReleased", &GameControl::NosButtonReleased);
}

void GameControl::Start() {}
void GameControl::Update() {}
void GameControl::OnApplicationFocus(bool) {}
void GameControl::PauseButtonClicked(GameObject*) {}
void GameControl::ResumeButtonClicked(GameObject*) {}
void GameControl::RestartButtonClicked(GameObject*) {}
void GameControl::LevelCompleteRestartButtonClicked(GameObject*) {}
void GameControl::MainMenuClicked(GameObject*) {}
void GameControl::NextLevelButtonClicked(GameObject*) {}
void GameControl::WatchVideo() {}
void GameControl::Cancel() {}
void GameControl::RateUsIlikeIt(GameObject*) {}
void GameControl::RateUsNotNow(GameObject*) {}
void GameControl::ConratsOk(GameObject*) {}
void GameControl::objectiveok() {}
void GameControl::TiltControl(GameObject*) {}
void GameControl::ButtonControl(GameObject*) {}
void GameControl::VerticalTiltAdjustment(GameObject*) {}
void GameControl::TiltAdjustmentDialoge(GameObject*) {}
void GameControl::setDefaultControls(GameObject*) {}
void GameControl::GearPress() {}
void GameControl::LiftUnPressed() {}
void GameControl::BreakButtonPressed() {}
void GameControl::BreakButtonReleased() {}
void GameControl::LeftButtonPressed(GameObject*) {}
void GameControl::LeftButtonReleased(GameObject*) {}
void GameControl::RightButtonPressed(GameObject*) {}
void GameControl::RightButtonReleased(GameObject*) {}
void GameControl::CameraSwitchPressed(GameObject*) {}
void GameControl::CameraSwitchReleased(GameObject*) {}
void GameControl::ButtonReleased(GameObject*) {}
