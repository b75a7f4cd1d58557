#pragma once
// The player's own settings: how the tilt steers, the chase camera's view and the volumes. Each
// is a whole number in the progress store under a key of its own ("settings.tiltSensitivity"),
// read afresh wherever it is used, so a change applies at once. A missing key is the default, and
// the defaults are the game as it plays with no settings at all.

#include <array>
#include <glm/vec2.hpp>
#include <string>

namespace tw {
class Prefs;
}

struct SettingLimits {
  const char* name;  // "tiltSensitivity": the key is "settings." + name
  int minValue, maxValue, step, fallback;
};

// In the order the settings screen lists them.
inline constexpr std::array<SettingLimits, 8> kSettings{{
    {"tiltSensitivity", 50, 200, 25, 100},  // percent of the tilt that steers
    {"deadZone", 0, 30, 5, 0},              // percent of a full tilt that reads as none
    {"invertPitch", 0, 1, 1, 0},            // 1: tilting back dives
    {"smoothing", 0, 90, 10, 0},            // percent of the last reading kept each step
    {"cameraView", 0, 2, 1, 0},             // the chase camera's view at the start of a flight
    {"ghost", 0, 1, 1, 1},                  // 1: the best run's ghost flies along
    {"soundVolume", 0, 100, 10, 100},       // percent
    {"musicVolume", 0, 100, 10, 100},       // percent, the radio
}};

std::string SettingKey(const SettingLimits& setting);
const SettingLimits* FindSetting(const std::string& name);  // null for an unknown name
// The stored value, held to the setting's range: a damaged store cannot push it outside.
int ReadSetting(const tw::Prefs& prefs, const SettingLimits& setting);
int ReadSetting(const tw::Prefs& prefs, const std::string& name);

struct PlayerSettings {
  float tiltSensitivity = 1.0f;
  float deadZone = 0.0f;
  bool invertPitch = false;
  float smoothing = 0.0f;
  int cameraView = 0;
  float soundVolume = 1.0f;
  float musicVolume = 1.0f;
};
PlayerSettings LoadSettings(const tw::Prefs& prefs);

// The calibrated tilt's bank and pitch parts as the settings shape them (smoothing aside, which
// needs the last reading): the dead zone first, then sensitivity and inversion.
glm::vec2 ShapeTilt(const PlayerSettings& settings, glm::vec2 tilt);
