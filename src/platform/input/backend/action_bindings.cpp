/*
 * Holds the fixed tables that tie keys and gamepad buttons to actions, focus moves and tilt, and
 * answers questions about them. Lookups scan a table from the top and return a pointer into it,
 * which stays valid for the whole run, or null when nothing matches. The name functions turn the
 * same rows into text for the player, so what is shown follows what is bound. A key may stand in
 * more than one table; IsFlightKey and IsFlightButton tell the caller when a focus key also has a
 * flight use.
 */
#include "platform/input/backend/action_bindings.h"

#include <algorithm>
#include <string>

namespace tw {

namespace {

// These two fill the unused slots of the two-slot arrays. Lookups must turn them away before
// scanning, and the name builders skip them.
constexpr SDL_Scancode kNoKey = SDL_SCANCODE_UNKNOWN;
constexpr SDL_GameControllerButton kNoButton = SDL_CONTROLLER_BUTTON_INVALID;

// Within this table no key or button appears twice, so the first match is the sole one. Slot order
// matters: the first slot is what FirstKeyName and FirstButtonName tell the player. Rows that end
// without an axis get the INVALID default and have no trigger.
const ActionBinding kBindings[] = {
    {Action::ThrottleUp,
     "throttle up",
     {SDL_SCANCODE_R, SDL_SCANCODE_PAGEUP},
     {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_UP},
     SDL_CONTROLLER_AXIS_TRIGGERRIGHT},
    {Action::ThrottleDown,
     "throttle down",
     {SDL_SCANCODE_F, SDL_SCANCODE_PAGEDOWN},
     {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
     SDL_CONTROLLER_AXIS_TRIGGERLEFT},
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

// Tab stands in two rows, told apart by the trailing true, which is withShift. Space, A and the
// D-pad are also in kBindings and the arrows in kTiltKeys, while Tab and Return belong to focus
// alone.
const FocusBinding kFocusBindings[] = {
    {FocusCommand::Next, "next button", {SDL_SCANCODE_TAB, kNoKey}, {kNoButton, kNoButton}},
    {FocusCommand::Previous,
     "previous button",
     {SDL_SCANCODE_TAB, kNoKey},
     {kNoButton, kNoButton},
     true},
    {FocusCommand::Up,
     "button above",
     {SDL_SCANCODE_UP, kNoKey},
     {SDL_CONTROLLER_BUTTON_DPAD_UP, kNoButton}},
    {FocusCommand::Down,
     "button below",
     {SDL_SCANCODE_DOWN, kNoKey},
     {SDL_CONTROLLER_BUTTON_DPAD_DOWN, kNoButton}},
    {FocusCommand::Left,
     "button to the left",
     {SDL_SCANCODE_LEFT, kNoKey},
     {SDL_CONTROLLER_BUTTON_DPAD_LEFT, kNoButton}},
    {FocusCommand::Right,
     "button to the right",
     {SDL_SCANCODE_RIGHT, kNoKey},
     {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, kNoButton}},
    {FocusCommand::Press,
     "press the focused button",
     {SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE},
     {SDL_CONTROLLER_BUTTON_A, kNoButton}},
};

// The rows fill TiltKeys by position: rollLeft, rollRight, pitchDown, pitchUp. Swapping two of
// them, or reordering the struct's members, would change the controls without a compile error.
const TiltKeys kTiltKeys = {
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_A},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_D},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_S},
    {SDL_SCANCODE_UP, SDL_SCANCODE_W},
};

template <class Table>
bool Contains(const Table& table, typename Table::value_type value) {
  return std::find(table.begin(), table.end(), value) != table.end();
}

// The prefix goes before each key, not once before the list. A binding with no keys gives an empty
// string.
std::string JoinKeyNames(std::span<const SDL_Scancode> keys, const char* prefix) {
  std::string out;
  for (SDL_Scancode key : keys) {
    if (key == kNoKey) continue;
    if (!out.empty()) out += ", ";
    out += prefix;
    // SDL's own name for this key is "AC Back", which a player would hardly recognise.
    out += key == SDL_SCANCODE_AC_BACK ? "Android Back" : SDL_GetScancodeName(key);
  }
  return out;
}

}  // namespace

std::span<const ActionBinding> ActionBindings() {
  return kBindings;
}

const ActionBinding* ActionForKey(SDL_Scancode key) {
  // Without this test an unknown key would match the first row with an empty slot, here Pause, and
  // every unmapped key would pause the game.
  if (key == kNoKey) return nullptr;
  for (const ActionBinding& b : kBindings)
    if (Contains(b.keys, key)) return &b;
  return nullptr;
}

const ActionBinding* ActionForButton(SDL_GameControllerButton button) {
  if (button == kNoButton) return nullptr;
  for (const ActionBinding& b : kBindings)
    if (Contains(b.buttons, button)) return &b;
  return nullptr;
}

std::span<const FocusBinding> FocusBindings() {
  return kFocusBindings;
}

// With Shift held, a binding that asks for Shift comes before one that ignores it.
const FocusBinding* FocusForKey(SDL_Scancode key, bool shift) {
  if (key == kNoKey) return nullptr;
  const FocusBinding* found = nullptr;
  // Plain Tab finds Next and skips Previous, whose withShift is set. Shift+Tab finds Next first,
  // then Previous replaces it because it asks for Shift. Shift+Up still finds the Up row, as no
  // Shift row competes for that key.
  for (const FocusBinding& b : kFocusBindings)
    if (Contains(b.keys, key) && (shift || !b.withShift) && (!found || b.withShift)) found = &b;
  return found;
}

const FocusBinding* FocusForButton(SDL_GameControllerButton button) {
  if (button == kNoButton) return nullptr;
  for (const FocusBinding& b : kFocusBindings)
    if (Contains(b.buttons, button)) return &b;
  return nullptr;
}

const TiltKeys& TiltKeyBindings() {
  return kTiltKeys;
}

// Any row of kBindings counts, so F1 and Pause's P are flight keys too, as are the arrows and WASD
// through the tilt. Return and Tab are not.
bool IsFlightKey(SDL_Scancode key) {
  if (key == kNoKey) return false;
  if (ActionForKey(key)) return true;
  const TiltKeys& t = kTiltKeys;
  return Contains(t.rollLeft, key) || Contains(t.rollRight, key) || Contains(t.pitchDown, key) ||
         Contains(t.pitchUp, key);
}

bool IsFlightButton(SDL_GameControllerButton button) {
  // The tilt has keys but no buttons, so the action table alone decides.
  return ActionForButton(button) != nullptr;
}

std::string KeyNames(const ActionBinding& binding) {
  return JoinKeyNames(binding.keys, "");
}

std::string FirstKeyName(const ActionBinding& binding) {
  // Looks at the first slot alone: a binding with just its second slot filled would give an empty
  // string.
  return JoinKeyNames(std::span(binding.keys).first(1), "");
}

// The tilt's "pitch down" keys tip the device's top edge back, as a player pulls back on a stick:
// the nose comes up.
std::string NoseUpKeyName() {
  return JoinKeyNames(std::span(kTiltKeys.pitchDown).first(1), "");
}

std::string KeyNames(const FocusBinding& binding) {
  // Previous becomes "Shift+Tab", while Next, on the same key, stays "Tab".
  return JoinKeyNames(binding.keys, binding.withShift ? "Shift+" : "");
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
      // SDL returns null here for an invalid button, and appending null to a std::string is
      // undefined. Callers must therefore drop kNoButton first, as JoinButtonNames does.
      return SDL_GameControllerGetStringForButton(button);
  }
}

std::string JoinButtonNames(std::span<const SDL_GameControllerButton> buttons) {
  std::string out;
  for (SDL_GameControllerButton button : buttons) {
    if (button == kNoButton) continue;
    if (!out.empty()) out += ", ";
    out += ButtonName(button);
  }
  return out;
}

}  // namespace

std::string ButtonNames(const ActionBinding& binding) {
  std::string names = JoinButtonNames(binding.buttons);
  const char* trigger = binding.trigger == SDL_CONTROLLER_AXIS_TRIGGERRIGHT  ? "RT"
                        : binding.trigger == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "LT"
                                                                             : nullptr;
  // The separator is added only after a button name, so a binding with a trigger alone would read
  // "RT". Throttle up gives "RB, D-pad up, RT".
  if (trigger) names += names.empty() ? trigger : std::string(", ") + trigger;
  return names;
}

std::string FirstButtonName(const ActionBinding& binding) {
  // The trigger is left out here: throttle up gives "RB", and a binding with no button in its
  // first slot gives an empty string.
  return JoinButtonNames(std::span(binding.buttons).first(1));
}

std::string ButtonNames(const FocusBinding& binding) {
  return JoinButtonNames(binding.buttons);
}

}  // namespace tw
