// The shuttle bus's steering in the shipped scene: a tilt held to the side turns the front wheels
// at a rate, not at once, and less far and more slowly at speed; let go, they come back at the
// same rate. The drive lever's gear letter follows its mark.

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "controls/aeroplane_user_control_4axis.h"
#include "controls/bus_user_control.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"
#include "test_support.h"

namespace {

struct ShuttleStart {
  ShuttleStart() {
    RegisterGameTypes();
    engine.Scenes().SetBuildList({{"Shuttle", "scenes/shuttle.json"}}, TILTWING_ASSETS_DIR);
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, 0));
    engine.Frame(0.02);
    for (const char* ok : {"Canvas/ObjectiveDialog/OkButton", "Canvas/ControlDialog/TiltButton",
                           "Canvas/CalibrationDialog/OkButton"})
      engine.Find(ok)->GetComponent<tw::Button>()->Press();
    bus = engine.Find("Bus")->GetComponent<BusUserControl>();
    body = engine.Find("Bus")->GetComponent<tw::RigidBody>();
    lever = engine.Find("Canvas/Panel/Throttle")->GetComponent<tw::Slider>();
  }
  ~ShuttleStart() { AeroplaneUserControl4Axis::baseMatrix = glm::mat4(1.0f); }
  // One physics step a frame, the bus kept at `speed` along its nose.
  void Steps(int n, float speed) {
    for (int i = 0; i < n; ++i) {
      body->SetVelocity(bus->GetTransform().Forward() * speed);
      engine.Frame(0.02);
    }
  }

  LogCapture quiet;
  tw::EngineHost engine;
  BusUserControl* bus = nullptr;
  tw::RigidBody* body = nullptr;
  tw::Slider* lever = nullptr;
};

constexpr glm::vec3 kFullRight{0.6f, 0.0f, -0.8f};  // beyond the tilt that turns fully
constexpr glm::vec3 kFlat{0.0f, 0.0f, -1.0f};

struct SteerCase {
  const char* name;
  float speed;
  float afterTenth, afterSecond;  // degrees, 0.1 s and 1 s after the tilt
};

class BusSteering : public ::testing::TestWithParam<SteerCase> {};

TEST_P(BusSteering, TurnsTheWheelsAtARateAndBackAgain) {
  const SteerCase& c = GetParam();
  ShuttleStart s;
  s.engine.Input().HoldAcceleration(kFullRight);
  s.Steps(5, c.speed);
  EXPECT_NEAR(s.bus->SteerAngle(), c.afterTenth, 0.3f);
  s.Steps(45, c.speed);
  EXPECT_NEAR(s.bus->SteerAngle(), c.afterSecond, 0.3f);
  s.engine.Input().HoldAcceleration(kFlat);
  s.Steps(5, c.speed);
  EXPECT_NEAR(s.bus->SteerAngle(), c.afterSecond - c.afterTenth, 0.3f);
}

// 60 degrees a second up to 40 at rest; at 12 units a second half of each.
INSTANTIATE_TEST_SUITE_P(Shuttle, BusSteering,
                         ::testing::Values(SteerCase{"AtRest", 0.0f, 6.0f, 40.0f},
                                           SteerCase{"At12", 12.0f, 3.0f, 20.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BusGear, ReadsDriveNeutralOrReverseFromTheLever) {
  ShuttleStart s;
  EXPECT_EQ(s.bus->Gear(), 'N');
  s.lever->SetValue(0.5f);
  EXPECT_EQ(s.bus->Gear(), 'D');
  s.lever->SetValue(-0.5f);
  EXPECT_EQ(s.bus->Gear(), 'R');
  s.lever->SetValue(0.02f);  // within the mark
  EXPECT_EQ(s.bus->Gear(), 'N');
}

}  // namespace
