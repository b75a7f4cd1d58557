#pragma once
// The one table of keys and gamepad buttons. The README and the F1 help overlay list it; the
// window's input reads it; nothing else names a key.

#include <SDL.h>

#include <array>
#include <span>

#include "platform/actions.h"

namespace tw {

struct ActionBinding {
  Action action;
  const char* what;  // for the help overlay
  std::array<SDL_Scancode, 2> keys;
  std::array<SDL_GameControllerButton, 2> buttons;
};

std::span<const ActionBinding> ActionBindings();

// "Page Up, R", "DPad Up, RB": for the help overlay.
std::string KeyNames(const ActionBinding& binding);
std::string ButtonNames(const ActionBinding& binding);

}  // namespace tw
