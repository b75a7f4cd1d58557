#pragma once
// The replay panel: while a flight is watched again it stands in front of the level's dialogs
// (a dialog on top of them), with Back, the camera (chase, tower, pilot), x1 or x2, pause, and a
// bar along the flight to jump to any moment of it. The flight's own controls take no press
// meanwhile. A crash's instant replay shows only a caption.
//
// What the viewer chooses goes to state/replay_session.h; the replay's host acts on it.

#include <vector>

#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

class ReplayControls : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ReplayControls>& t);

  tw::Ref<tw::GameObject> panel;
  tw::Ref<tw::GameObject> instantCaption;  // "Replay", during a crash's instant replay
  tw::Ref<tw::Slider> bar;                 // 0 to 1 along the flight
  tw::Ref<tw::Text> clock;                 // "0:42 / 1:42"
  tw::Ref<tw::Text> cameraLabel;
  tw::Ref<tw::Text> speedLabel;
  tw::Ref<tw::Text> pauseLabel;
  tw::Ref<tw::GameObject> flightControls;  // the level's flight panel

  void NextCamera();
  void ToggleSpeed();
  void TogglePause();
  void Back();

  void Start() override;
  void Update() override;

 private:
  void Show(bool playing, bool instant);
  void FollowBar();
  void ShowLabels();
  void HoldFlightControls(bool held);

  bool shown_ = false;
  float barSet_ = -1.0f;  // what the bar was last set to: anything else is the viewer's drag
  std::vector<tw::Ref<tw::Button>> held_;  // flight buttons made unpressable for the replay
};

// "1:42" for 102 seconds.
std::string MinutesAndSeconds(double seconds);
