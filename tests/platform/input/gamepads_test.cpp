/*
 * Runs tw::Gamepads against a controller emulated by SDL, so that plugging, input and unplugging
 * arrive as real SDL events. The test changes the pad's state, Pump turns the change into events
 * and hands them over, and only then are the readings checked. SDL has to be initialised before
 * the pad is attached, and the inner scope destroys both objects before SDL_Quit.
 */
#include "platform/input/backend/gamepads.h"

#include <gtest/gtest.h>

#include "test_support.h"

namespace {

// A controller SDL emulates, plugged in and out while the game runs.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "test pad";
    // A failed attach gives a negative index, which SDL_JoystickOpen refuses with null, so
    // Attached() reports either failure.
    index_ = SDL_JoystickAttachVirtualEx(&desc);
    joystick_ = SDL_JoystickOpen(index_);
  }
  ~VirtualPad() { Unplug(); }
  void Unplug() {
    // Makes a second call harmless: the destructor runs this again after the test has unplugged
    // the pad itself.
    if (!joystick_) return;
    SDL_JoystickClose(joystick_);
    SDL_JoystickDetachVirtual(index_);
    joystick_ = nullptr;
  }
  void Button(SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, b, down ? 1 : 0);
  }
  void Axis(SDL_GameControllerAxis a, Sint16 value) {
    SDL_JoystickSetVirtualAxis(joystick_, a, value);
  }
  bool Attached() const { return joystick_ != nullptr; }

 private:
  int index_ = -1;
  SDL_Joystick* joystick_ = nullptr;
};

void Pump(tw::Gamepads& pads) {
  // Virtual button and axis values only take effect at this update, which also queues their
  // events; without it the loop below would miss them.
  SDL_JoystickUpdate();
  SDL_Event e;
  while (SDL_PollEvent(&e)) pads.HandleEvent(e);
}

TEST(Gamepads, FollowsPlugAndUnplugAndReadsButtonsAndTheStick) {
  LogCapture log;
  ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  {
    tw::Gamepads pads;
    Pump(pads);
    EXPECT_FALSE(pads.ButtonHeld(SDL_CONTROLLER_BUTTON_A));

    VirtualPad pad;
    ASSERT_TRUE(pad.Attached()) << SDL_GetError();
    Pump(pads);
    EXPECT_TRUE(log.Contains("gamepad connected: test pad"));
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 1000);    // inside the dead zone
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away: up
    Pump(pads);
    EXPECT_TRUE(pads.ButtonHeld(SDL_CONTROLLER_BUTTON_A));
    EXPECT_FALSE(pads.ButtonHeld(SDL_CONTROLLER_BUTTON_B));
    EXPECT_FLOAT_EQ(pads.LeftStick().x, 0.0f);
    // SDL's y axis grows downwards, so the sign is flipped: -32767 reads as +1.
    EXPECT_FLOAT_EQ(pads.LeftStick().y, 1.0f);
    EXPECT_FALSE(pads.Accelerometer().has_value());  // no motion sensor on this one

    // The triggers read how far they are pressed, a light touch as nothing (a trigger's raw axis
    // runs from -32768 let go to 32767 pressed home).
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, -28000);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    Pump(pads);
    EXPECT_FLOAT_EQ(pads.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 0.0f);
    EXPECT_FLOAT_EQ(pads.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.0f);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    pad.Axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 0);  // half way
    Pump(pads);
    EXPECT_FLOAT_EQ(pads.Trigger(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), 1.0f);
    // Half way is about 0.5 of the travel, but the reading starts from the edge of the dead zone:
    // a cut near 0.15 gives (0.5 - 0.15) / 0.85, or 0.41.
    EXPECT_NEAR(pads.Trigger(SDL_CONTROLLER_AXIS_TRIGGERLEFT), 0.41f, 0.01f);
    EXPECT_FLOAT_EQ(pads.Trigger(SDL_CONTROLLER_AXIS_INVALID), 0.0f);

    // A and the stick are still held here, so the checks below show that no input outlives the
    // pad.
    pad.Unplug();
    Pump(pads);
    EXPECT_TRUE(log.Contains("gamepad disconnected"));
    EXPECT_FALSE(pads.ButtonHeld(SDL_CONTROLLER_BUTTON_A));
    EXPECT_FLOAT_EQ(pads.LeftStick().y, 0.0f);
  }
  SDL_Quit();
}

}  // namespace
