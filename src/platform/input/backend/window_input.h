#pragma once
// Turns the window's events and the held keys, mouse and gamepads into the engine's device
// input, the UI's pointer and the window's own requests (quit, help, fullscreen, screenshot).

#include <SDL.h>

#include <span>

#include "platform/input/backend/gamepads.h"
#include "platform/input/virtual_accelerometer.h"

namespace tw {

class Engine;
class UiRenderer;
class Window;

class WindowInput {
 public:
  WindowInput(Window& window, UiRenderer& ui) : window_(window), ui_(ui) {}

  // Handles every pending event, then sets the held actions and the accelerometer for the
  // next frame, `seconds` after the last call.
  void Poll(Engine& engine, double seconds);

  bool QuitRequested() const { return quit_; }
  bool HelpShown() const { return help_; }
  // True once per F12 press.
  bool TakeScreenshotRequest();

 private:
  void Handle(Engine& engine, const SDL_Event& event);
  bool FocusKeyDown(const SDL_KeyboardEvent& key);
  bool FocusButtonDown(Uint8 button);
  // A key both the flight and the focus use goes to one of them, as UiFocus::TakesFlightKeys says.
  bool TakenByFlight(SDL_Scancode key) const;
  bool TakenByFlight(SDL_GameControllerButton button) const;
  bool TakenByUi(SDL_Scancode key) const;
  bool TakenByUi(SDL_GameControllerButton button) const;
  void PressAction(Engine& engine, int action);
  // What the player last played with, and the names of the actions on it (DeviceInput).
  enum class Device { None, Screen, Keyboard, Gamepad };
  void PlayingWith(Engine& engine, Device device);
  void UpdateHeld(Engine& engine);
  float KeyAxis(std::span<const SDL_Scancode> minus, std::span<const SDL_Scancode> plus) const;
  TiltSources Tilt() const;

  Window& window_;
  UiRenderer& ui_;
  Gamepads gamepads_;
  VirtualAccelerometer accelerometer_;
  bool quit_ = false;
  bool help_ = false;
  bool screenshot_ = false;
  bool coveredByAd_ = false;  // a full-screen ad: the game behind it is neither pressed nor steered
  Device device_ = Device::None;
};

}  // namespace tw
