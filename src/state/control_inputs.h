#pragma once
// What the player's hands give the vehicle in one physics step: the steering tilt (bank and
// pitch as the calibration and the player's settings shape them; the bus steers by the first),
// the throttle or drive lever, the yaw buttons and the brake.
//
// The vehicle flies on these values and a recording keeps exactly them. They are held in whole
// steps far finer than a hand or a phone's sensor can set them (a tilt to 1/4096th, 0.02 degrees
// of bank; the lever to 1/256th of its travel, under a pixel of its slider), so that a recording
// is a few small numbers a step and a replay flies on the very values the flight did.

#include <algorithm>
#include <cmath>
#include <cstdint>

struct ControlInputs {
  static constexpr float kTiltUnit = 1.0f / 4096.0f;
  static constexpr float kLeverUnit = 1.0f / 256.0f;

  int16_t tiltX = 0;  // bank (the bus: steering), +-4096 for a full tilt
  int16_t tiltY = 0;  // pitch
  int16_t lever = 0;  // the throttle or drive lever, +-256 for its whole travel
  int8_t yaw = 0;     // -1 left, 0 none, +1 right
  bool brake = false;

  static int16_t Tilt(float value) { return Whole(value, kTiltUnit); }
  static float Tilt(int16_t whole) { return static_cast<float>(whole) * kTiltUnit; }
  static int16_t Lever(float value) { return Whole(value, kLeverUnit); }
  static float Lever(int16_t whole) { return static_cast<float>(whole) * kLeverUnit; }
  static int8_t Yaw(float yaw) {
    return static_cast<int8_t>(std::lround(std::isfinite(yaw) ? std::clamp(yaw, -1.0f, 1.0f) : 0));
  }

  bool operator==(const ControlInputs&) const = default;

 private:
  // To the nearest whole `unit`; beyond what the int holds it is held there, as no hand or
  // setting reaches it.
  static int16_t Whole(float value, float unit) {
    if (!std::isfinite(value)) return 0;
    const float limit = 32767.0f * unit;
    return static_cast<int16_t>(std::lround(std::clamp(value, -limit, limit) / unit));
  }
};
