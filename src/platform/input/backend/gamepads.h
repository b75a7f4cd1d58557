#pragma once
// The connected game controllers, opened and closed as they are plugged in and out.

#include <SDL.h>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <vector>

namespace tw {

class Gamepads {
 public:
  Gamepads() = default;
  ~Gamepads();
  Gamepads(const Gamepads&) = delete;
  Gamepads& operator=(const Gamepads&) = delete;

  // Device added / removed events; SDL also reports the ones present at start-up this way.
  void HandleEvent(const SDL_Event& event);
  bool ButtonHeld(SDL_GameControllerButton button) const;
  // -1 to 1 on each axis, x right, y up, with a dead zone.
  glm::vec2 LeftStick() const;
  // 0 to 1, the furthest any controller's trigger is pressed past a dead zone.
  float Trigger(SDL_GameControllerAxis trigger) const;
  // The first controller's motion sensor in the game's accelerometer axes, in g.
  std::optional<glm::vec3> Accelerometer() const;

 private:
  struct Pad {
    SDL_GameController* controller;
    SDL_JoystickID id;
    bool hasSensor;
  };
  std::vector<Pad> pads_;
};

}  // namespace tw
