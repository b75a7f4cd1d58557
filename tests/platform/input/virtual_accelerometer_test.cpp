#include "platform/input/virtual_accelerometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>
#include <optional>

namespace {

using tw::TiltReading;
using tw::TiltSources;
using tw::VirtualAccelerometer;

void ExpectNear(const glm::vec3& got, const glm::vec3& want) {
  EXPECT_LT(glm::length(got - want), 1e-4f) << got.x << " " << got.y << " " << got.z;
}

// Lowering the right edge pulls gravity toward +x, lowering the top edge toward +y; the reading
// stays one g long whatever the tilt.
TEST(VirtualAccelerometer, ReadsLikeADeviceTiltedByTheSources) {
  const float s30 = std::sin(glm::radians(30.0f)), c30 = std::cos(glm::radians(30.0f));
  const float s45 = std::sin(glm::radians(45.0f)), c45 = std::cos(glm::radians(45.0f));
  struct Case {
    const char* what;
    TiltSources in;
    double seconds;  // held this long
    glm::vec3 want;
  };
  TiltSources right;
  right.keyRoll = 1.0f;
  TiltSources forward;
  forward.keyPitch = 1.0f;
  TiltSources pointer;
  pointer.pointerRoll = -2.0f;  // past the edge: held at the limit
  TiltSources stick;
  stick.stickPitch = -1.0f;
  TiltSources sensor = right;
  sensor.sensor = glm::vec3(0.1f, 0.2f, -0.97f);
  const Case cases[] = {
      {"nothing held: flat", TiltSources{}, 1.0, {0, 0, -1}},
      {"right key, eased in", right, 0.5, {s30, 0, -c30}},
      {"up key, eased in", forward, 1.0, {0, s30, -c30}},
      {"pointer at once", pointer, 0.0, {-s45, 0, -c45}},
      {"stick at once", stick, 0.0, {0, -s45, -c45}},
      {"a real sensor wins", sensor, 1.0, {0.1f, 0.2f, -0.97f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    VirtualAccelerometer a;
    glm::vec3 reading = a.Update(c.in, 0.0);
    for (int i = 0; i < 60 * c.seconds; ++i) reading = a.Update(c.in, 1.0 / 60);
    ExpectNear(reading, c.want);
  }
}

TEST(VirtualAccelerometer, KeysEaseInAndBackOut) {
  VirtualAccelerometer a;
  TiltSources right;
  right.keyRoll = 1.0f;
  // 90 degrees a second: a sixth of a second reaches 15 degrees, then letting go comes back.
  glm::vec3 reading;
  for (int i = 0; i < 10; ++i) reading = a.Update(right, 1.0 / 60);
  EXPECT_NEAR(glm::degrees(std::asin(reading.x)), 15.0f, 0.01f);
  for (int i = 0; i < 10; ++i) reading = a.Update(TiltSources{}, 1.0 / 60);
  ExpectNear(reading, {0, 0, -1});
}

// A roll key held on into a turn tilts the device back, as a player turning a phone does; a
// pitch key or any proportional control leaves the pitch to the player.
TEST(VirtualAccelerometer, ARollKeyHeldAloneTiltsBackForTheTurn) {
  struct Case {
    const char* what;
    float keyRoll, keyPitch;
    std::optional<float> pointer;  // the mouse steering, at this roll and pitch
    float stickRoll;
    double seconds;  // held this long
    glm::vec3 want;
  };
  const Case cases[] = {
      {"right key", 1, 0, {}, 0, 2.0, TiltReading(30, -17)},
      {"left key", -1, 0, {}, 0, 2.0, TiltReading(-30, -17)},
      {"a short press on the right key", 1, 0, {}, 0, 0.9, TiltReading(30, 0)},
      {"right and up keys", 1, 1, {}, 0, 2.0, TiltReading(30, 30)},
      {"left and down keys", -1, -1, {}, 0, 2.0, TiltReading(-30, -30)},
      {"up key alone", 0, 1, {}, 0, 2.0, TiltReading(0, 30)},
      {"right key, the mouse steering level", 1, 0, 0.0f, 0, 2.0, TiltReading(30, 0)},
      {"right key, a stick a little left", 1, 0, {}, -0.2f, 2.0, TiltReading(21, 0)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TiltSources in;
    in.keyRoll = c.keyRoll;
    in.keyPitch = c.keyPitch;
    in.pointerRoll = c.pointer;
    in.pointerPitch = c.pointer;
    in.stickRoll = c.stickRoll;
    VirtualAccelerometer a;
    glm::vec3 reading;
    for (int i = 0; i < 60 * c.seconds; ++i) reading = a.Update(in, 1.0 / 60);
    ExpectNear(reading, c.want);
  }
}

// The back tilt eases out with the bank when the key is let go, starts its wait anew in a turn
// the other way, and hands over to a pitch key without a jump.
TEST(VirtualAccelerometer, TheTurnsBackTiltFollowsTheKeys) {
  VirtualAccelerometer a;
  TiltSources right, left, rightAndDown, none;
  right.keyRoll = rightAndDown.keyRoll = 1.0f;
  left.keyRoll = -1.0f;
  rightAndDown.keyPitch = -1.0f;
  auto hold = [&](const TiltSources& in, int steps) {
    glm::vec3 reading;
    for (int i = 0; i < steps; ++i) reading = a.Update(in, 1.0 / 60);
    return reading;
  };
  hold(right, 120);
  // Half the bank gone, a quarter of the back tilt left; then upright with the wings.
  ExpectNear(hold(none, 10), TiltReading(15, -4.25f));
  ExpectNear(hold(none, 10), TiltReading(0, 0));
  hold(right, 120);
  // Over to the left a little under a second: no back tilt yet, then the full one.
  ExpectNear(hold(left, 54), TiltReading(-30, 0));
  ExpectNear(hold(left, 66), TiltReading(-30, -17));
  hold(right, 120);
  // The down key tilts back 1.5 degrees a step as the turn's back tilt gives them up.
  ExpectNear(hold(rightAndDown, 1), TiltReading(30, -17));
  ExpectNear(hold(rightAndDown, 59), TiltReading(30, -30));
}

}  // namespace
