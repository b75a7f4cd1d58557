/*
 * Holds the table that ties each action to at most two keys and two gamepad buttons, and turns its
 * entries into text. Callers get a read-only span over static data, which stays valid for the
 * whole run. KeyNames and ButtonNames walk a binding's slots in table order, skip the empty ones
 * and join the rest with commas.
 */
#include "platform/action_bindings.h"

#include <string>

namespace tw {

namespace {

// These fill the unused slots, since every binding has exactly two places for keys and two for
// buttons.
constexpr SDL_Scancode kNoKey = SDL_SCANCODE_UNKNOWN;
constexpr SDL_GameControllerButton kNoButton = SDL_CONTROLLER_BUTTON_INVALID;

// No key or button stands under two actions, so one press has one meaning; keep that when adding a
// binding. Each entry carries its own action, and a new action needs an entry here besides its
// place in the enum and in kActionCount.
const ActionBinding kBindings[] = {
    {Action::ThrottleUp,
     "throttle up",
     {SDL_SCANCODE_R, SDL_SCANCODE_PAGEUP},
     {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP}},
    {Action::ThrottleDown,
     "throttle down",
     {SDL_SCANCODE_F, SDL_SCANCODE_PAGEDOWN},
     {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_DOWN}},
    {Action::YawLeft,
     "yaw left",
     {SDL_SCANCODE_Q, SDL_SCANCODE_COMMA},
     {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kNoButton}},
    {Action::YawRight,
     "yaw right",
     {SDL_SCANCODE_E, SDL_SCANCODE_PERIOD},
     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kNoButton}},
    {Action::AirBrake,
     "air brake",
     {SDL_SCANCODE_SPACE, SDL_SCANCODE_B},
     {SDL_CONTROLLER_BUTTON_A, kNoButton}},
    {Action::Pause, "pause", {SDL_SCANCODE_P, kNoKey}, {SDL_CONTROLLER_BUTTON_START, kNoButton}},
    {Action::Back,
     "back (pause in a level)",
     {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_AC_BACK},
     {SDL_CONTROLLER_BUTTON_B, SDL_CONTROLLER_BUTTON_BACK}},
    {Action::Help, "this help", {SDL_SCANCODE_F1, kNoKey}, {kNoButton, kNoButton}},
    {Action::Fullscreen, "fullscreen on/off", {SDL_SCANCODE_F11, kNoKey}, {kNoButton, kNoButton}},
    {Action::Screenshot,
     "screenshot (PNG in the working folder)",
     {SDL_SCANCODE_F12, kNoKey},
     {kNoButton, kNoButton}},
};

}  // namespace

std::span<const ActionBinding> ActionBindings() {
  return kBindings;
}

std::string KeyNames(const ActionBinding& binding) {
  std::string out;
  for (SDL_Scancode key : binding.keys) {
    if (key == kNoKey) continue;
    // The separator goes in front of every name but the first, so a skipped slot leaves no stray
    // comma: throttle up gives "R", then "R, PageUp".
    if (!out.empty()) out += ", ";
    // Scancodes stand for key positions, and SDL names them after the US layout.
    out += key == SDL_SCANCODE_AC_BACK ? "Android Back" : SDL_GetScancodeName(key);
  }
  return out;
}

namespace {

const char* ButtonName(SDL_GameControllerButton button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return "A";
    case SDL_CONTROLLER_BUTTON_B:
      return "B";
    case SDL_CONTROLLER_BUTTON_BACK:
      return "Back";
    case SDL_CONTROLLER_BUTTON_START:
      return "Start";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return "LB";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return "RB";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return "D-pad up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "D-pad down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "D-pad left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "D-pad right";
    default:
      // SDL returns null for an invalid button, and null must not be appended to a string.
      // ButtonNames therefore skips kNoButton before it calls this.
      return SDL_GameControllerGetStringForButton(button);
  }
}

}  // namespace

std::string ButtonNames(const ActionBinding& binding) {
  std::string out;
  for (SDL_GameControllerButton button : binding.buttons) {
    // An action with no gamepad button, such as Help, ends up with an empty string.
    if (button == kNoButton) continue;
    if (!out.empty()) out += ", ";
    out += ButtonName(button);
  }
  return out;
}

}  // namespace tw
