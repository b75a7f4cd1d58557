#include "platform/input/backend/action_bindings.h"

#include <gtest/gtest.h>

namespace {

using tw::FocusCommand;

// Shift picks the previous button on Tab only; the keys and buttons the flight also uses are
// known as such, so that the window hands each to one side.
TEST(FocusBindings, KeysFindTheirCommandAndFlightKeysAreKnown) {
  struct Case {
    SDL_Scancode key;
    bool shift;
    bool bound;
    FocusCommand command;
    bool flightKey;
  };
  const Case cases[] = {
      {SDL_SCANCODE_TAB, false, true, FocusCommand::Next, false},
      {SDL_SCANCODE_TAB, true, true, FocusCommand::Previous, false},
      {SDL_SCANCODE_RETURN, true, true, FocusCommand::Press, false},
      {SDL_SCANCODE_SPACE, false, true, FocusCommand::Press, true},  // the air brake
      {SDL_SCANCODE_UP, false, true, FocusCommand::Up, true},        // tilts the aircraft
      {SDL_SCANCODE_LEFT, true, true, FocusCommand::Left, true},
      {SDL_SCANCODE_W, false, false, FocusCommand::Up, true},
      {SDL_SCANCODE_ESCAPE, false, false, FocusCommand::Next, true},  // Back stays Back
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(SDL_GetScancodeName(c.key)) + (c.shift ? " with Shift" : ""));
    const tw::FocusBinding* b = tw::FocusForKey(c.key, c.shift);
    ASSERT_EQ(b != nullptr, c.bound);
    if (b) {
      EXPECT_EQ(b->command, c.command);
    }
    EXPECT_EQ(tw::IsFlightKey(c.key), c.flightKey);
  }
  EXPECT_EQ(tw::FocusForButton(SDL_CONTROLLER_BUTTON_A)->command, FocusCommand::Press);
  EXPECT_EQ(tw::FocusForButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN)->command, FocusCommand::Down);
  EXPECT_EQ(tw::FocusForButton(SDL_CONTROLLER_BUTTON_B), nullptr);
  EXPECT_TRUE(tw::IsFlightButton(SDL_CONTROLLER_BUTTON_DPAD_DOWN));
  EXPECT_EQ(tw::KeyNames(*tw::FocusForKey(SDL_SCANCODE_TAB, true)), "Shift+Tab");
}

// What the game tells a player to press: the first key or button of the binding.
TEST(ActionBindings, TheFirstKeyAndButtonNameWhatToPress) {
  const struct {
    tw::Action action;
    const char* key;
    const char* button;
  } cases[] = {
      {tw::Action::AirBrake, "Space", "A"},
      {tw::Action::ThrottleUp, "R", "RB"},
      {tw::Action::Help, "F1", ""},
  };
  for (const auto& c : cases) {
    const tw::ActionBinding* b = nullptr;
    for (const tw::ActionBinding& each : tw::ActionBindings())
      if (each.action == c.action) b = &each;
    ASSERT_TRUE(b);
    EXPECT_EQ(tw::FirstKeyName(*b), c.key);
    EXPECT_EQ(tw::FirstButtonName(*b), c.button);
  }
}

}  // namespace
