/*
 * Turns stored whole numbers into the values the game plays with. A name is looked up in
 * `kSettings`, the stored number is clamped to that row's range, and `LoadSettings` scales
 * percentages to fractions. `ShapeTilt` works on the resulting struct and reads no store itself.
 */
#include "state/player_settings.h"

#include <algorithm>
#include <cmath>

#include "platform/core/prefs.h"

std::string SettingKey(const SettingLimits& setting) {
  return std::string("settings.") + setting.name;
}

const SettingLimits* FindSetting(const std::string& name) {
  for (const SettingLimits& setting : kSettings)
    if (name == setting.name) return &setting;
  return nullptr;
}

int ReadSetting(const tw::Prefs& prefs, const SettingLimits& setting) {
  return std::clamp(prefs.GetInt(SettingKey(setting), setting.fallback), setting.minValue,
                    setting.maxValue);
}

int ReadSetting(const tw::Prefs& prefs, const std::string& name) {
  const SettingLimits* setting = FindSetting(name);
  // An unknown name reads 0, not a default, so the names in `LoadSettings` must match the table
  // exactly.
  return setting ? ReadSetting(prefs, *setting) : 0;
}

PlayerSettings LoadSettings(const tw::Prefs& prefs) {
  auto percent = [&](const char* name) { return ReadSetting(prefs, name) / 100.0f; };
  PlayerSettings s;
  s.tiltSensitivity = percent("tiltSensitivity");
  s.deadZone = percent("deadZone");
  s.invertPitch = ReadSetting(prefs, "invertPitch") != 0;
  s.smoothing = percent("smoothing");
  s.cameraView = ReadSetting(prefs, "cameraView");
  s.soundVolume = percent("soundVolume");
  s.musicVolume = percent("musicVolume");
  return s;
}

namespace {

// Inside the dead zone nothing; beyond it the tilt ramps up from zero, so there is no jump.
float OutsideDeadZone(float value, float deadZone) {
  if (deadZone <= 0.0f) return value;
  // Dividing by the remaining range keeps a full tilt at 1: with a dead zone of 0.3, a tilt of
  // 0.65 gives 0.35 / 0.7 = 0.5. The setting's limit of 30 percent keeps the divisor well above
  // zero.
  const float beyond = std::max(0.0f, std::abs(value) - deadZone) / (1.0f - deadZone);
  return std::copysign(beyond, value);
}

}  // namespace

glm::vec2 ShapeTilt(const PlayerSettings& settings, glm::vec2 tilt) {
  glm::vec2 shaped(OutsideDeadZone(tilt.x, settings.deadZone),
                   OutsideDeadZone(tilt.y, settings.deadZone));
  // Scaled after the dead zone, so sensitivity does not change how wide that zone is.
  shaped *= settings.tiltSensitivity;
  if (settings.invertPitch) shaped.y = -shaped.y;
  return shaped;
}
