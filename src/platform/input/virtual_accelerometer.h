#pragma once
// The accelerometer of a desktop: the window's x to the right and y to the top, like a phone
// held in front of the player. Keys, the mouse and a gamepad stick tilt it; a gamepad with a
// motion sensor replaces it with real readings.

#include <glm/vec3.hpp>
#include <optional>

namespace tw {

// Reading of a device whose right edge is lowered by `rollDegrees` and whose top edge is lowered
// by `pitchDegrees`, starting from lying flat and face up (0, 0, -1). Length 1 (g).
glm::vec3 TiltReading(float rollDegrees, float pitchDegrees);

struct TiltSources {
  float keyRoll = 0.0f;   // -1, 0 or 1: left / right keys
  float keyPitch = 0.0f;  // -1, 0 or 1: back (down keys) / forward (up keys)
  std::optional<float> pointerRoll, pointerPitch;  // -1 to 1 while the mouse steers
  float stickRoll = 0.0f, stickPitch = 0.0f;       // -1 to 1, dead zone applied
  std::optional<glm::vec3> sensor;                 // a gamepad's own reading, in g
};

class VirtualAccelerometer {
 public:
  static constexpr float kMaxTiltDegrees = 45.0f;
  static constexpr float kKeyTiltDegrees = 30.0f;
  static constexpr float kKeyRateDegrees = 90.0f;  // per second, toward and back from a key tilt

  // Keys ease the tilt in and out; pointer, stick and sensor set it at once.
  glm::vec3 Update(const TiltSources& in, double seconds);

 private:
  float keyRoll_ = 0.0f, keyPitch_ = 0.0f;
};

}  // namespace tw
