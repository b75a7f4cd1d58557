#pragma once
// The settings screen, from the main menu and from the pause dialog: a row per setting (its
// value and a lower and a raise button), each change stored at once and applied at once: the
// tilt is read afresh every physics step, the volumes and the camera view are set here.
//
// The rows are the children of `rows` named after the settings ("tiltSensitivity", ...), each
// with a Text child "Value".

#include "platform/core/type_registry.h"
#include "platform/render/follow_camera.h"
#include "presentation/sound_manager.h"
#include "state/sound_volumes.h"

class SettingsScreen : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<SettingsScreen>& t);

  tw::Ref<tw::GameObject> dialog;
  tw::Ref<tw::GameObject> rows;      // the dialog's panel
  tw::Ref<tw::GameObject> returnTo;  // shown again on close (the pause dialog); may be null
  tw::Ref<tw::FollowCamera> cam;     // the level's chase camera; null in the menus
  tw::Ref<SoundVolumes> volumes;
  tw::Ref<SoundManager> sound;

  void Open();
  void Close();
  void Raise(const std::string& name);
  void Lower(const std::string& name);

  void Start() override;

 private:
  void Change(const std::string& name, int steps);
  void ApplyCamera();
  void ShowValues();
  void Click();
};

// How a setting's stored value reads on the screen: "1.25x", "10%", "On", "View 2".
std::string SettingText(const std::string& name, int value);
