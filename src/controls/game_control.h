#pragma once
// The control panel of a level: pausing and resuming (also by the Back key and when the game
// loses focus), restarting, going on or back to the menus, the result dialogs' buttons, the
// control set-up before play, and the on-screen flight controls of the bound aircraft.

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

class SoundManager;
class GameCompleteScript;
class AeroplaneUserControl4Axis;

class GameControl : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<GameControl>& t);

  tw::Ref<SoundManager> sound;
  tw::Ref<tw::GameObject> pauseDialoge;
  tw::Ref<tw::GameObject> CrashedDialoge;
  // On the failed dialog: why watching a video did not fly on (no video was ready).
  tw::Ref<tw::GameObject> noVideoNote;
  tw::Ref<GameCompleteScript> gamecond;
  tw::Ref<tw::GameObject> HeliSound;
  tw::Ref<tw::GameObject> ObjectiveDialoge;
  tw::Ref<tw::GameObject> controldialoge;
  tw::Ref<tw::GameObject> steercontrols;
  tw::Ref<tw::Slider> heliControls;
  tw::Ref<tw::GameObject> gearDrive;
  tw::Ref<tw::GameObject> gearReverse;
  tw::Ref<tw::GameObject> carsignals;  // child 0 the right light, child 1 the left
  tw::Ref<tw::GameObject> leftSignalActiveBtn;
  tw::Ref<tw::GameObject> rightSignalActiveBtn;
  tw::Ref<tw::GameObject> parkingSignalActiveBtn;

  // Pause, restart and level navigation.
  void PauseButtonClicked(tw::GameObject* obj);
  void ResumeButtonClicked(tw::GameObject* obj);
  void RestartButtonClicked(tw::GameObject* obj);
  void LevelCompleteRestartButtonClicked(tw::GameObject* obj);
  void MainMenuClicked(tw::GameObject* obj);
  void NextLevelButtonClicked(tw::GameObject* obj);
  void WatchVideo();
  void Cancel();
  void RateUsIlikeIt(tw::GameObject* temp);
  void RateUsNotNow(tw::GameObject* temp);
  void ConratsOk(tw::GameObject* obj);

  // Control set-up and the flight controls.
  void objectiveok();
  void TiltControl(tw::GameObject* obj);
  void ButtonControl(tw::GameObject* obj);
  void VerticalTiltAdjustment(tw::GameObject* temp);
  void TiltAdjustmentDialoge(tw::GameObject* temp);
  void setDefaultControls(tw::GameObject* obj);
  void GearPress();
  void LiftUp(bool) {}
  void LiftUnPressed();
  void BreakButtonPressed();
  void BreakButtonReleased();
  void LeftButtonPressed(tw::GameObject* obj);
  void LeftButtonReleased(tw::GameObject* obj);
  void RightButtonPressed(tw::GameObject* obj);
  void RightButtonReleased(tw::GameObject* obj);
  void CameraSwitchPressed(tw::GameObject* obj);
  void CameraSwitchReleased(tw::GameObject* obj);
  void ButtonReleased(tw::GameObject* obj);
  void RaceButtonPressed() {}
  void RaceButtonReleased() {}
  void NosButtonPressed() {}
  void NosButtonReleased() {}

  // Indicators, hazard lights, horn and radio (a road vehicle's panel).
  void leftSignal(tw::GameObject* btn);
  void rightSignal(tw::GameObject* btn);
  void ParkingSignal(tw::GameObject* btn);
  void ResetSignalLights();
  void HornBtnClick(tw::GameObject* obj);
  void HornBtnOff(tw::GameObject* obj);
  void radiobtn();

  static constexpr double kSignalLitSeconds = 0.3;
  static constexpr double kSignalDarkSeconds = 0.5;

  AeroplaneUserControl4Axis* AirControls() const { return airControls.get(); }
  int GearNo() const { return gearNo; }

  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;
  void OnDestroy() override;

 private:
  void Click();
  bool AtBreakInPlay() const;
  void ChooseSteering(tw::GameObject* obj, bool showSteerButtons);
  void SetYaw(float yaw);
  void SetAirBrakes(bool on);
  void LeaveLevelTo(int buildIndex);
  bool Paused() const;
  bool PauseKeyDown();
  tw::Routine Signalactivated(tw::Ref<tw::GameObject> temp, tw::Ref<tw::GameObject> signalbtn);
  void StartBlinking(tw::GameObject* temp, const tw::Ref<tw::GameObject>& signalbtn);
  void Pause(bool withInterstitial);

  int gearNo = 0;
  bool pauseKeyHeld_ = false;
  tw::Ref<AeroplaneUserControl4Axis> airControls;
  bool isactive = false;
};
