/*
 * Checks that SpeedoMeterWorking shows its body's speed in whole kilometres per hour and turns the
 * needle one degree for each, and that a missing RigidBody is logged once.
 */
#include "presentation/speedo_meter_working.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/physics/physics_world.h"
#include "test_support.h"

namespace {

TEST(Speedometer, ShowsWholeKilometresPerHourAndTurnsTheNeedleClockwise) {
  tw::EngineHost engine;
  // Without gravity the body keeps exactly the velocity each case sets.
  engine.Physics().SetGravity({0, 0, 0});
  tw::GameObject& hud = engine.CreateObject("hud");
  auto& needle = hud.AddComponent<tw::Image>();
  needle.rotation = 30.0f;  // the needle's rest orientation marks 0
  auto& label = hud.AddComponent<tw::Text>();
  tw::GameObject& plane = engine.CreateObject("plane");
  auto& body = plane.AddComponent<tw::RigidBody>();
  auto& speedo = plane.AddComponent<SpeedoMeterWorking>();
  speedo.needleSprite = &needle;
  speedo.sppedText = &label;
  const struct {
    glm::vec3 velocity;
    const char* text;
    float turn;  // degrees clockwise from rest
  } cases[] = {
      {{0, 0, 0}, "0", 0.0f},
      {{0, 0, 27.78f}, "100", 100.008f},
      {{9.99f, 0, 0}, "35", 35.964f},
      {{0, -120, 0}, "432", 432.0f},  // more than a full turn: set, never wrapped
  };
  // Speed is the velocity's length × 3.6, whatever its direction. 9.99 gives 35.964: the text
  // drops the fraction and shows 35, while the needle keeps it. Each angle is set from rest and
  // not added to the last.
  for (const auto& c : cases) {
    body.SetVelocity(c.velocity);
    // A frame of zero length updates the display without moving the body.
    engine.Frame(0.0);
    EXPECT_EQ(label.text, c.text);
    EXPECT_NEAR(needle.rotation, 30.0f - c.turn, 1e-2f) << c.text;
  }
}

TEST(Speedometer, WithoutARigidBodyItSaysSoOnce) {
  LogCapture log;
  tw::EngineHost engine;
  engine.CreateObject("hud").AddComponent<SpeedoMeterWorking>();
  for (int i = 0; i < 3; ++i) engine.Frame(1.0 / 60);
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("data error: hud: SpeedoMeterWorking needs a RigidBody"));
}

}  // namespace
