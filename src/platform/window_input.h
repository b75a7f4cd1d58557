#pragma once
// Turns the window's events and the held keys, mouse and gamepads into the engine's device
// input, the UI's pointer and the window's own requests (quit, help, fullscreen, screenshot).

#include <SDL.h>

#include "platform/gamepads.h"
#include "platform/virtual_accelerometer.h"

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
  void PressAction(Engine& engine, int action);
  void UpdateHeld(Engine& engine);
  TiltSources Tilt() const;

  Window& window_;
  UiRenderer& ui_;
  Gamepads gamepads_;
  VirtualAccelerometer accelerometer_;
  bool quit_ = false;
  bool help_ = false;
  bool screenshot_ = false;
};

}  // namespace tw
