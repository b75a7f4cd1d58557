#pragma once
// The one table of keys and gamepad buttons. The README and the F1 help overlay list it; the
// window's input reads it; nothing else names a key.

#include <SDL.h>

#include <array>
#include <span>
#include <string>

#include "platform/core/actions.h"

namespace tw {

struct ActionBinding {
  Action action;
  const char* what;  // for the help overlay
  std::array<SDL_Scancode, 2> keys;
  std::array<SDL_GameControllerButton, 2> buttons;
  // A gamepad trigger that pushes the action as far as it is pressed.
  SDL_GameControllerAxis trigger = SDL_CONTROLLER_AXIS_INVALID;
};

std::span<const ActionBinding> ActionBindings();
// Null when the key or button is bound to no action.
const ActionBinding* ActionForKey(SDL_Scancode key);
const ActionBinding* ActionForButton(SDL_GameControllerButton button);

// The keys and buttons that move the focus over the on-screen buttons and press the focused one
// (ui_focus.h). Those the flight uses too (IsFlightKey, IsFlightButton) work the buttons only
// while UiFocus::TakesFlightKeys().
struct FocusBinding {
  FocusCommand command;
  const char* what;
  std::array<SDL_Scancode, 2> keys;
  std::array<SDL_GameControllerButton, 2> buttons;
  bool withShift = false;  // the keys count only with Shift held; otherwise Shift is ignored
};

std::span<const FocusBinding> FocusBindings();
// Null when the key (with Shift held or not) or button moves no focus.
const FocusBinding* FocusForKey(SDL_Scancode key, bool shift);
const FocusBinding* FocusForButton(SDL_GameControllerButton button);

// The keys that tilt the virtual accelerometer.
struct TiltKeys {
  std::array<SDL_Scancode, 2> rollLeft, rollRight, pitchDown, pitchUp;
};
const TiltKeys& TiltKeyBindings();

// Bound to an action or a tilt.
bool IsFlightKey(SDL_Scancode key);
bool IsFlightButton(SDL_GameControllerButton button);

// The first key or button of a binding, as a player is told to press it ("Space", "A"); empty
// when it has none.
std::string FirstKeyName(const ActionBinding& binding);
std::string NoseUpKeyName();  // the first key that lifts the nose
std::string FirstButtonName(const ActionBinding& binding);

// "Page Up, R", "RB, D-pad up, RT": for the help overlay.
std::string KeyNames(const ActionBinding& binding);
std::string ButtonNames(const ActionBinding& binding);
std::string KeyNames(const FocusBinding& binding);
std::string ButtonNames(const FocusBinding& binding);

}  // namespace tw
