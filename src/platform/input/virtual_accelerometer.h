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
  // A player who turns with a phone tilts it back a little as the turn builds, which keeps the
  // aircraft from sinking in it. A roll key held on its own does the same for them: once it has
  // been held this long (a short press to correct the heading is flown as it is), the device
  // tilts back, at the full key bank this far, and eases upright again with the bank when the
  // key is let go. A pitch key, the mouse, a stick or a sensor leave the pitch to the player.
  static constexpr double kTurnAssistAfterSeconds = 1.0;
  static constexpr float kTurnAssistDegrees = 17.0f;

  // Keys ease the tilt in and out; pointer, stick and sensor set it at once.
  glm::vec3 Update(const TiltSources& in, double seconds);

 private:
  float TurnAssistTarget(const TiltSources& in) const;

  float keyRoll_ = 0.0f, keyPitch_ = 0.0f;
  double rollHeld_ = 0.0;    // seconds the roll key tilt has leaned one way with its key down
  float turnAssist_ = 0.0f;  // degrees of back tilt for the turn, eased like a key tilt
};

}  // namespace tw
