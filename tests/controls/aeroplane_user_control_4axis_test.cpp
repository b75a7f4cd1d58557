#include "controls/aeroplane_user_control_4axis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "level/aeroplane_controller.h"
#include "platform/core/engine_host.h"
#include "platform/core/prefs.h"
#include "platform/physics/rigid_body.h"
#include "test_support.h"

namespace {

using Input = AeroplaneUserControl4Axis;

// A tilt and a lever as the flight holds them (to 1/4096th and 1/256th), so that a recording
// holds them exactly.
float Held(float tilt) {
  return ControlInputs::Tilt(ControlInputs::Tilt(tilt));
}
float HeldLever(float lever) {
  return ControlInputs::Lever(ControlInputs::Lever(lever));
}

class Calibration : public ::testing::TestWithParam<glm::vec3> {
 protected:
  // The matrix outlives the fixture, so without this reset a later test would see its readings
  // turned by the last pose calibrated here.
  void TearDown() override { Input::baseMatrix = glm::mat4(1.0f); }
};

TEST_P(Calibration, MakesThePoseHeldTheNeutralOne) {
  const glm::vec3 held = GetParam();
  Input::Calibrate(held);
  const glm::vec3 seen = Input::AdjustedAccelerometer(held);
  EXPECT_NEAR(seen.x, 0.0f, 1e-4f);
  EXPECT_NEAR(seen.y, 0.0f, 1e-4f);
  // Calibration only rotates, so the length of the reading survives: (0.3, 0.2, -0.9) has length
  // 0.97 and must come out as about (0, 0, -0.97).
  EXPECT_NEAR(seen.z, -glm::length(held), 1e-4f);
  // For a pose opposite to the neutral one the cross product of the two directions is zero, and
  // normalising it would fill the matrix with NaN.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) EXPECT_TRUE(std::isfinite(Input::baseMatrix[c][r]));
}

INSTANTIATE_TEST_SUITE_P(Table, Calibration,
                         ::testing::Values(glm::vec3(0, 0, -1),  // flat, face up
                                           glm::vec3(0.3f, 0.2f, -0.9f),
                                           glm::vec3(0, -1, 0),     // upright
                                           glm::vec3(0, 0, 1),      // face down: opposite
                                           glm::vec3(0, 1e-4f, 1),  // nearly opposite
                                           glm::vec3(0.5f, 0, -0.3f)));

// This shares the parameterised fixture but runs as a plain test, so it has no parameter and must
// not call GetParam().
TEST_F(Calibration, AReadingOfNothingKeepsTheCalibration) {
  Input::Calibrate({0, -1, 0});
  const glm::mat4 before = Input::baseMatrix;
  Input::Calibrate({0, 0, 0});
  // One NaN component is enough to spoil a whole rotation, so such a reading has to be dropped
  // just as the zero vector, which has no direction, is.
  Input::Calibrate({NAN, 0, -1});
  EXPECT_EQ(Input::baseMatrix, before);
}

// An aircraft at rest and level, its input behaviour feeding the flight model each step.
class TiltInput : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetPhysicsStep([](double) {});
    tw::GameObject& aircraft = engine.CreateObject("Aircraft");
    aircraft.AddComponent<tw::RigidBody>();
    model = &aircraft.AddComponent<AeroplaneController>();
    input = &aircraft.AddComponent<Input>();
    throttle = &engine.CreateObject("Throttle").AddComponent<tw::Slider>();
    throttle->minValue = -1.0f;
    input->throtleInput = throttle;
  }
  void TearDown() override { Input::baseMatrix = glm::mat4(1.0f); }
  // The reading has to be set before the frame, because the demands are worked out while the frame
  // runs.
  void Step(const glm::vec3& reading) {
    engine.Input().SetAcceleration(reading);
    engine.Frame(tw::Time::kFixedDelta);
  }
  tw::EngineHost engine;
  AeroplaneController* model;
  Input* input;
  tw::Slider* throttle;
};

TEST_F(TiltInput, TiltBecomesBankAndPitchDemandsWithTheButtonInputs) {
  throttle->SetValue(0.7f);
  input->m_Yaw = -1.0f;
  input->AirBrake(true);
  Step({0.5f, 0.25f, -0.8f});
  EXPECT_NEAR(model->RollInput(), 0.5f * 80.0f * 0.017453292f, 1e-5f);  // 40 degrees
  EXPECT_NEAR(model->PitchInput(), 0.25f * 80.0f * 0.017453292f, 1e-5f);
  EXPECT_FLOAT_EQ(model->ThrottleInput(), HeldLever(0.7f));
  EXPECT_NEAR(model->ThrottleInput(), 0.7f, 0.5f / 256.0f);
  EXPECT_FLOAT_EQ(model->YawInput(), -1.0f);
  EXPECT_TRUE(model->AirBrakes());
  Step({2.0f, -2.0f, 0.0f});  // beyond the demand range
  EXPECT_FLOAT_EQ(model->RollInput(), 1.0f);
  EXPECT_FLOAT_EQ(model->PitchInput(), -1.0f);
}

TEST_F(TiltInput, FlatBeforeCalibrationAndThePoseHeldAfterItDemandNothing) {
  Step({0, 0, -1});
  EXPECT_FLOAT_EQ(model->RollInput(), 0.0f);
  EXPECT_FLOAT_EQ(model->PitchInput(), 0.0f);
  // Read without this calibration, the same pose would demand about -0.98 of pitch, so the zeros
  // below come from the calibration alone.
  Input::Calibrate({0, -0.7f, -0.7f});
  Step({0, -0.7f, -0.7f});
  EXPECT_NEAR(model->RollInput(), 0.0f, 1e-5f);
  EXPECT_NEAR(model->PitchInput(), 0.0f, 1e-5f);
}

// The player's settings shape the same tilt: sensitivity 2 doubles the demand, inverted pitch
// flips it, a dead zone swallows a small tilt, and none of them changes a value read as default.
TEST_F(TiltInput, SettingsShapeTheTiltBeforeItBecomesDemands) {
  constexpr float kDegree = 0.017453292f;
  struct Case {
    const char* name;
    std::vector<std::pair<const char*, int>> settings;
    glm::vec3 reading;
    float roll, pitch;  // the demands before the clamp, in units of 80 degrees
  };
  const Case cases[] = {
      {"defaults", {}, {0.1f, 0.05f, -1}, 0.1f, 0.05f},
      {"defaults stored",
       {{"tiltSensitivity", 100}, {"invertPitch", 0}},
       {0.1f, 0.05f, -1},
       0.1f,
       0.05f},
      {"sensitivity 2", {{"tiltSensitivity", 200}}, {0.1f, 0.05f, -1}, 0.2f, 0.1f},
      {"inverted pitch", {{"invertPitch", 1}}, {0.1f, 0.05f, -1}, 0.1f, -0.05f},
      {"inside the dead zone", {{"deadZone", 20}}, {0.1f, -0.15f, -1}, 0.0f, 0.0f},
      {"beyond the dead zone", {{"deadZone", 20}}, {0.6f, 0, -1}, 0.5f, 0.0f},
      {"damaged: held to the range", {{"tiltSensitivity", 100000}}, {0.1f, 0, -1}, 0.2f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.SetPrefs(std::make_unique<tw::MemoryPrefs>());
    for (const auto& [name, value] : c.settings)
      engine.GetPrefs().SetInt(std::string("settings.") + name, value);
    Step(c.reading);
    EXPECT_NEAR(model->RollInput(), Held(c.roll) * 80.0f * kDegree, 1e-5f);
    EXPECT_NEAR(model->PitchInput(), Held(c.pitch) * 80.0f * kDegree, 1e-5f);
  }
}

// A tilt that is not the player's (the autopilot's) reads as the defaults would read it; the
// player's own tilt is shaped by the settings again once it is theirs.
TEST_F(TiltInput, ATiltNotThePlayersIgnoresTheirSettings) {
  constexpr float kDemand = 80.0f * 0.017453292f;
  engine.GetPrefs().SetInt("settings.deadZone", 30);
  engine.GetPrefs().SetInt("settings.invertPitch", 1);
  engine.GetPrefs().SetInt("settings.tiltSensitivity", 50);
  input->UsePlayerSettings(false);
  Step({0.1f, 0.05f, -1});
  EXPECT_NEAR(model->RollInput(), Held(0.1f) * kDemand, 1e-5f);
  EXPECT_NEAR(model->PitchInput(), Held(0.05f) * kDemand, 1e-5f);
  input->UsePlayerSettings(true);
  Step({0.1f, 0.05f, -1});
  EXPECT_NEAR(model->RollInput(), 0.0f, 1e-5f) << "inside the player's dead zone";
}

TEST_F(TiltInput, SmoothingEasesIntoASuddenTilt) {
  engine.GetPrefs().SetInt("settings.smoothing", 50);
  Step({0, 0, -1});
  Step({0.2f, 0, -1});
  const float first = model->RollInput();
  EXPECT_NEAR(first, Held(0.1f) * 80.0f * 0.017453292f, 1e-5f);  // half way
  Step({0.2f, 0, -1});
  EXPECT_GT(model->RollInput(), first);
}

}  // namespace
