/*
 * Keeps the connected controllers open and blends them into one player's input: a button is held
 * if any pad holds it, sticks add up, the deepest trigger wins, and the tilt comes from the first
 * pad whose sensor can be read. HandleEvent alone fills and empties pads_, and the const readers
 * walk that list, asking SDL for the current state on every call.
 */
#include "platform/input/backend/gamepads.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <string>

#include "platform/core/log.h"

namespace tw {

namespace {

constexpr float kDeadZone = 0.15f;
constexpr float kStandardGravity = 9.80665f;

// The dead zone is subtracted before rescaling, so the output grows from 0 at its edge instead of
// jumping: 0.5 gives (0.5 - 0.15) / 0.85 = 0.41. The clamp catches a raw -32768, which divides to
// just under -1.
float Axis(SDL_GameController* c, SDL_GameControllerAxis axis) {
  float v = static_cast<float>(SDL_GameControllerGetAxis(c, axis)) / 32767.0f;
  if (std::abs(v) < kDeadZone) return 0.0f;
  return std::clamp((v - std::copysign(kDeadZone, v)) / (1.0f - kDeadZone), -1.0f, 1.0f);
}

}  // namespace

Gamepads::~Gamepads() {
  for (const Pad& p : pads_) SDL_GameControllerClose(p.controller);
}

void Gamepads::HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    SDL_GameController* c = SDL_GameControllerOpen(event.cdevice.which);
    if (!c) return;
    // An added event carries a device index, a removed one an instance id, so the id is stored for
    // matching the removal.
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
    if (std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) { return p.id == id; })) {
      SDL_GameControllerClose(c);  // the same device reported twice
      return;
    }
    bool sensor = SDL_GameControllerHasSensor(c, SDL_SENSOR_ACCEL) &&
                  SDL_GameControllerSetSensorEnabled(c, SDL_SENSOR_ACCEL, SDL_TRUE) == 0;
    pads_.push_back({c, id, sensor});
    const char* name = SDL_GameControllerName(c);
    Log(std::string("gamepad connected: ") + (name ? name : "unnamed") +
        (sensor ? " (motion sensor on)" : ""));
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    auto it = std::find_if(pads_.begin(), pads_.end(),
                           [&](const Pad& p) { return p.id == event.cdevice.which; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(it->controller);
    pads_.erase(it);
    Log("gamepad disconnected");
  }
}

bool Gamepads::ButtonHeld(SDL_GameControllerButton button) const {
  if (button == SDL_CONTROLLER_BUTTON_INVALID) return false;
  return std::any_of(pads_.begin(), pads_.end(), [&](const Pad& p) {
    return SDL_GameControllerGetButton(p.controller, button) != 0;
  });
}

glm::vec2 Gamepads::LeftStick() const {
  glm::vec2 sum(0.0f);
  for (const Pad& p : pads_)
    sum += glm::vec2(Axis(p.controller, SDL_CONTROLLER_AXIS_LEFTX),
                     -Axis(p.controller, SDL_CONTROLLER_AXIS_LEFTY));
  // Two sticks pushed fully right add up to 2, which this brings back to 1.
  return glm::clamp(sum, -1.0f, 1.0f);
}

float Gamepads::Trigger(SDL_GameControllerAxis trigger) const {
  if (trigger == SDL_CONTROLLER_AXIS_INVALID) return 0.0f;
  float most = 0.0f;
  for (const Pad& p : pads_) most = std::max(most, Axis(p.controller, trigger));
  return most;
}

std::optional<glm::vec3> Gamepads::Accelerometer() const {
  for (const Pad& p : pads_) {
    if (!p.hasSensor) continue;
    float a[3] = {};
    // A pad whose read fails is passed over for the next. Lying flat and face up, SDL's (0, 9.8,
    // 0) becomes (0, 0, -1).
    if (SDL_GameControllerGetSensorData(p.controller, SDL_SENSOR_ACCEL, a, 3) != 0) continue;
    // SDL: x right, y up out of the controller's face, z toward the player, and it reports the
    // push that holds the pad up. The game's reading points along gravity, with z out of the
    // face and y away from the player.
    return glm::vec3(-a[0], a[2], -a[1]) / kStandardGravity;
  }
  return std::nullopt;
}

}  // namespace tw
