// The novice at the wheel of the shuttle: keys only, 0.3 s late, and a bay only where the HUD's
// marker brackets one, misjudged a little.

#include "autopilot/novice_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/instruments.h"

namespace {

constexpr double kStep = tw::Time::kFixedDelta;
const int kLateSteps = static_cast<int>(std::lround(NoviceDriver::kReactionSeconds / kStep));

TEST(NoviceDriver, ActsLateAndOnlyWithKeys) {
  NoviceDriver novice(3);
  const DriveCommand wanted{.steer = 0.5f, .lever = 0.6f, .brake = true};
  NoviceKeys keys;
  for (int i = 0; i < kLateSteps; ++i) {
    keys = novice.Hands(wanted, kStep);
    EXPECT_FLOAT_EQ(keys.tilt.x, 0.0f) << "step " << i;
    EXPECT_FLOAT_EQ(keys.lever, 0.0f);
    EXPECT_FALSE(keys.brake);
  }
  keys = novice.Hands(wanted, kStep);
  EXPECT_TRUE(keys.brake);
  // The lever's key pushes it at the lever's own rate, not to where the driver would set it.
  EXPECT_NEAR(keys.lever, NoviceDriver::kLeverRate * kStep, 1e-6f);
  for (int i = 0; i < 100; ++i) keys = novice.Hands(wanted, kStep);
  EXPECT_FLOAT_EQ(keys.lever, 1.0f);
  // Half the steering wanted: the keys, tapped, hold the tilt that gives it.
  EXPECT_NEAR(std::asin(keys.tilt.x) * 57.29578f, 0.5f * novice.fullSteerRoll, 2.0f);
  // Let go, the lever springs back to its mark at once.
  for (int i = 0; i <= kLateSteps; ++i) keys = novice.Hands(DriveCommand{}, kStep);
  EXPECT_FLOAT_EQ(keys.lever, 0.0f);
}

struct Marked {
  Marked() {
    tw::GameObject& marker = engine.CreateObject(
        "Marker", &engine.CreateObject("Guide", &engine.CreateObject("Canvas")));
    pin = &marker.AddComponent<tw::WorldMarker>();
    pin->point = {40, 0, 89};
  }
  tw::EngineHost engine;
  tw::WorldMarker* pin;
  RoutePoint bay1{{40, 89}, true, {-1, 0}};
  RoutePoint bay2{{-10, 89}, true, {-1, 0}};
};

TEST(NoviceDriver, StopsOnlyWhereTheMarkerIsAndJudgesItAlmostRight) {
  Marked m;
  NoviceDriver novice(5);
  EXPECT_FALSE(novice.MarkedStop(m.engine, m.bay2, 0));
  const std::optional<glm::vec2> first = novice.MarkedStop(m.engine, m.bay1, 0);
  ASSERT_TRUE(first);
  EXPECT_LT(glm::distance(*first, m.bay1.position), 2.5f * NoviceDriver::kStopError + 1.0f);
  EXPECT_EQ(novice.MarkedStop(m.engine, m.bay1, 0), first);  // the same judgement until a retry
  EXPECT_EQ(NoviceDriver(5).MarkedStop(m.engine, m.bay1, 0), first);  // and for the same seed
  m.pin->Object().SetActive(false);
  EXPECT_FALSE(novice.MarkedStop(m.engine, m.bay1, 0));
}

}  // namespace
