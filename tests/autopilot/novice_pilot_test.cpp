// The novice's hands: keys only, and everything it does it does 0.3 s after it decided it.

#include "autopilot/novice_pilot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/trigonometric.hpp>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/instruments.h"

namespace {

constexpr double kStep = tw::Time::kFixedDelta;
const int kLateSteps = static_cast<int>(std::lround(NovicePilot::kReactionSeconds / kStep));

StickCommand Wanting(float bankDegrees, float pitchDegrees, float throttle) {
  StickCommand c;
  c.bank = glm::radians(bankDegrees);
  c.pitch = glm::radians(pitchDegrees);
  c.throttleSlider = throttle;
  c.yaw = 1;
  return c;
}

TEST(NovicePilot, ActsOnADecisionOnlyAfterItsReactionTime) {
  NovicePilot novice(7);
  NoviceHands hands;
  for (int i = 0; i < kLateSteps; ++i) {
    hands = novice.Hands(Wanting(35, -25, 0.8f), kStep);
    EXPECT_EQ(hands.buttons.yaw, 0) << "step " << i;
    EXPECT_FLOAT_EQ(hands.buttons.throttleSlider, 0.0f);
    EXPECT_FLOAT_EQ(hands.tilt.x, 0.0f);
  }
  hands = novice.Hands(Wanting(35, -25, 0.8f), kStep);
  EXPECT_EQ(hands.buttons.yaw, 1);
  EXPECT_FLOAT_EQ(hands.buttons.throttleSlider, 1.0f);  // a key: all the way
  EXPECT_GT(hands.tilt.x, 0.0f);                        // the right key, tilting in
  EXPECT_LT(hands.tilt.y, 0.0f);                        // back: nose up
}

// Whatever the director wants, a key is down all the way or not at all.
TEST(NovicePilot, TiltsOnlyAsFarAsAKeyGoesOrNotAtAll) {
  struct Case {
    float bank, pitch, throttle;
    float x, y, slider;  // the keys held (-1, 0, 1) and the slider
  };
  const Case cases[] = {
      {5, 3, 0.1f, 0, 0, 0},
      {80, 60, 1, 1, 1, 1},
      {-30, -15, -0.5f, -1, -1, -1},
  };
  for (const Case& c : cases) {
    NovicePilot novice(1);
    NoviceHands hands;
    for (int i = 0; i < kLateSteps + 100; ++i)
      hands = novice.Hands(Wanting(c.bank, c.pitch, c.throttle), kStep);
    const float key = tw::VirtualAccelerometer::kKeyTiltDegrees;
    const glm::vec3 held = tw::TiltReading(c.x * key, c.y * key);
    EXPECT_NEAR(hands.tilt.x, held.x, 1e-4f) << c.bank;
    EXPECT_NEAR(hands.tilt.y, held.y, 1e-4f) << c.pitch;
    EXPECT_FLOAT_EQ(hands.buttons.throttleSlider, c.slider);
  }
}

// A ring far behind and a little to the left: however the angle is misjudged, the novice turns
// left, never right into a circle that keeps it pointing away.
TEST(NovicePilot, AGoalBehindStaysOnItsOwnSide) {
  tw::EngineHost engine;
  tw::GameObject& level = engine.CreateObject("Level");
  engine.CreateObject("CheckPoints", &level);
  tw::GameObject& marker =
      engine.CreateObject("Marker", &engine.CreateObject("Guide", &engine.CreateObject("Canvas")));
  const float behind = glm::radians(-175.0f);
  marker.AddComponent<tw::WorldMarker>().point =
      glm::vec3(std::sin(behind), 0.05f, std::cos(behind)) * 1000.0f;
  FlightState s;
  s.position = {0, 50, 0};
  s.velocity = {0, 0, 40};
  for (unsigned seed = 1; seed <= 40; ++seed) {
    NovicePilot novice(seed);
    const FlightGoal judged = novice.Perceive(engine, level, s);
    EXPECT_LT(judged.point.x, 0.0f) << "seed " << seed;
  }
}

}  // namespace
