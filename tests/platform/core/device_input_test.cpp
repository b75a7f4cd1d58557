#include <gtest/gtest.h>

#include "platform/core/input.h"

// The window writes its own reading every frame; a reading held by a script or the autopilot must
// outlast those writes, or a scripted flight would steer differently in a window than headless.
TEST(DeviceInput, AHeldReadingWinsOverTheDevicesUntilLetGo) {
  tw::DeviceInput input;
  input.HoldAcceleration({0.5f, 0.0f, -0.8f});
  input.SetAcceleration({0.0f, 0.0f, -1.0f});
  EXPECT_FLOAT_EQ(input.Acceleration().x, 0.5f);
  input.ReleaseAcceleration();
  input.SetAcceleration({0.0f, 0.2f, -0.9f});
  EXPECT_FLOAT_EQ(input.Acceleration().x, 0.0f);
  EXPECT_FLOAT_EQ(input.Acceleration().y, 0.2f);
}

// Words that name the player's controls: each {NAME} as the device calls it, or nothing at all
// when one of them has no name there, so that the caller falls back to its on-screen words.
TEST(DeviceInput, DescribesTheControlsAsTheDeviceCallsThem) {
  tw::DeviceInput keys;
  keys.SetControlName(tw::Action::ThrottleUp, "R");
  keys.SetControlName(tw::Action::AirBrake, "Space");
  keys.SetTiltNames("the arrow keys", "Down");
  struct Case {
    const char* words;
    const char* described;
  };
  const Case cases[] = {
      {"Push the throttle up ({throttleUp}), then pull back ({pullUp}).",
       "Push the throttle up (R), then pull back (Down)."},
      {"Steer with {tilt}; hold {airBrake} to stop.",
       "Steer with the arrow keys; hold Space to stop."},
      {"No controls named.", "No controls named."},
      {"{yawLeft} has no name here", ""},
      {"{noSuchControl}", ""},
      {"an unclosed {throttleUp", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(keys.Describe(c.words), c.described) << c.words;
  EXPECT_EQ(tw::DeviceInput().Describe("Hold {airBrake}"), "");  // on the screen: no names

  const unsigned version = keys.NamesVersion();
  keys.SetControlName(tw::Action::ThrottleUp, "R");
  EXPECT_EQ(keys.NamesVersion(), version);  // the same name again changes nothing
  keys.SetControlName(tw::Action::ThrottleUp, "RB");
  EXPECT_NE(keys.NamesVersion(), version);
}
