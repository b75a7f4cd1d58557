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
