/*
 * Turns an aircraft to known rotations, runs one engine frame for each and checks what
 * AttitudeIndicator writes to the horizon and the heading text; the indicator finds the aircraft
 * through the follow camera's target.
 */
#include "presentation/attitude_indicator.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace {

TEST(AttitudeIndicator, ReadsBankPitchAndHeadingOffTheAircraft) {
  struct Case {
    glm::vec3 euler;  // as scene data writes a rotation
    float bank, pitch, heading;
    const char* compass;
  };
  // Bank and pitch have the opposite sign to the z and x angles: x = -30 reads as pitch 30. The
  // text rounds to whole degrees and wraps, so 359.6 shows as "000 N" while the heading itself
  // stays 359.6.
  const Case cases[] = {
      {{0, 0, 0}, 0, 0, 0, "000 N"},           {{-30, 0, 0}, 0, 30, 0, "000 N"},  // nose up
      {{0, 0, -20}, 20, 0, 0, "000 N"},                                           // right wing down
      {{0, 90, 0}, 0, 0, 90, "090 E"},         {{10, 225, 15}, -15, -10, 225, "225 SW"},
      {{0, 359.6f, 0}, 0, 0, 359.6f, "000 N"},
  };
  tw::EngineHost engine;
  tw::GameObject& aircraft = engine.CreateObject("Aircraft");
  tw::GameObject& camera = engine.CreateObject("Camera");
  auto& rig = camera.AddComponent<tw::FollowCamera>();
  rig.SetTarget(&aircraft);
  tw::GameObject& hud = engine.CreateObject("Hud");
  auto& horizon = hud.AddComponent<tw::Horizon>();
  auto& heading = hud.AddComponent<tw::Text>();
  auto& indicator = hud.AddComponent<AttitudeIndicator>();
  indicator.cam = &rig;
  indicator.horizon = &horizon;
  indicator.heading = &heading;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.compass);
    aircraft.GetTransform().SetLocalRotation(tw::EulerDegrees(c.euler));
    // The indicator updates during a frame, so the new rotation shows only after this.
    engine.Frame(0.02);
    EXPECT_NEAR(horizon.bank, c.bank, 0.01f);
    EXPECT_NEAR(horizon.pitch, c.pitch, 0.01f);
    EXPECT_NEAR(AttitudeOf(aircraft.GetTransform().Rotation()).heading, c.heading, 0.01f);
    EXPECT_EQ(heading.text, c.compass);
  }
}

}  // namespace
