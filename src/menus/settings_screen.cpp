/*
 * Shows the stored settings and changes them one step at a time. Raise and Lower both go through
 * Change, which looks the setting up by name, stores the clamped result and then has the volumes,
 * the camera and the rows brought up to date. This class keeps no copy of a value, so each display
 * reads the preferences anew. Start brings the camera view and the rows into line with them once.
 */
#include "menus/settings_screen.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "state/player_settings.h"

// Formats by name: a stored tiltSensitivity of 125 reads "1.25x" and a cameraView of 0 reads "View
// 1"; a name without a case of its own is shown as a percentage.
std::string SettingText(const std::string& name, int value) {
  char text[32];
  if (name == "tiltSensitivity")
    std::snprintf(text, sizeof text, "%.2fx", value / 100.0);
  else if (name == "invertPitch" || name == "ghost")
    return value ? "On" : "Off";
  else if (name == "cameraView")
    std::snprintf(text, sizeof text, "View %d", value + 1);
  else
    std::snprintf(text, sizeof text, "%d%%", value);
  return text;
}

void SettingsScreen::Declare(tw::TypeBuilder<SettingsScreen>& t) {
  t.Field("dialog", &SettingsScreen::dialog)
      .Field("rows", &SettingsScreen::rows)
      .Field("returnTo", &SettingsScreen::returnTo)
      .Field("cam", &SettingsScreen::cam)
      .Field("volumes", &SettingsScreen::volumes)
      .Field("sound", &SettingsScreen::sound)
      .Operation("Open", &SettingsScreen::Open)
      .Operation("Close", &SettingsScreen::Close)
      .Operation("Raise", &SettingsScreen::Raise)
      .Operation("Lower", &SettingsScreen::Lower);
}

void SettingsScreen::Start() {
  ApplyCamera();
  ShowValues();
}

void SettingsScreen::Open() {
  Click();
  ShowValues();
  if (returnTo) returnTo->SetActive(false);
  if (dialog) dialog->SetActive(true);
}

void SettingsScreen::Close() {
  Click();
  if (dialog) dialog->SetActive(false);
  if (returnTo) returnTo->SetActive(true);
}

void SettingsScreen::Raise(const std::string& name) {
  Change(name, 1);
}

void SettingsScreen::Lower(const std::string& name) {
  Change(name, -1);
}

void SettingsScreen::Change(const std::string& name, int steps) {
  Click();
  const SettingLimits* setting = FindSetting(name);
  if (!setting) {
    tw::LogError("data error: SettingsScreen on \"" + Object().Path() + "\": no setting \"" + name +
                 "\"");
    return;
  }
  tw::Prefs& prefs = GetEngine().GetPrefs();
  // A step past either end stays at the limit, so a further press stores the same value again.
  const int value = std::clamp(ReadSetting(prefs, *setting) + steps * setting->step,
                               setting->minValue, setting->maxValue);
  // Stored before anything is applied, because ApplyCamera and ShowValues read the value back from
  // the preferences.
  prefs.SetInt(SettingKey(*setting), value);
  if (volumes) volumes->Apply();
  if (name == "cameraView") ApplyCamera();
  ShowValues();
}

// Only a view other than the one showing is a cut: with the default the camera is left alone.
void SettingsScreen::ApplyCamera() {
  if (!cam) return;
  const int view = ReadSetting(GetEngine().GetPrefs(), "cameraView");
  if (static_cast<size_t>(view) != cam->View()) cam->SetView(static_cast<size_t>(view));
}

void SettingsScreen::ShowValues() {
  if (!rows) return;
  const tw::Prefs& prefs = GetEngine().GetPrefs();
  for (const SettingLimits& setting : kSettings) {
    // A setting without a row, or a row without a "Value" text, is passed over.
    tw::GameObject* row = rows->Find(std::string(setting.name) + "/Value");
    tw::Text* text = row ? row->GetComponent<tw::Text>() : nullptr;
    if (text) text->text = SettingText(setting.name, ReadSetting(prefs, setting));
  }
}

void SettingsScreen::Click() {
  if (sound) sound->ButtonClickSound();
}
