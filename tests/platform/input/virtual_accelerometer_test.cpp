#include "platform/input/virtual_accelerometer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/glm.hpp>

namespace {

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
      {"right key, eased in", right, 1.0, {s30, 0, -c30}},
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

}  // namespace
