#include "level/aeroplane_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// A flight model on a 1 kg body, each test driving Move itself once per physics step.
class FlightModel : public ::testing::Test {
 protected:
  void SetUp() override {
    FlatGround(engine, 5000);
    plane.GetTransform().SetPosition({0, 500, 0});
    auto& airframe = plane.AddComponent<tw::Collider>();  // an airframe's inertia
    airframe.size = {8, 1.5f, 10};
    airframe.center = {0, 1, 0};  // the origin is at the bottom of the wheels
    body = &plane.AddComponent<tw::RigidBody>();
    model = &plane.AddComponent<AeroplaneController>();
    engine.Frame(0.0);  // Start
  }
  void NoGravity() { engine.Physics().SetGravity({0, 0, 0}); }
  // Moves with the given inputs for `steps` physics steps.
  void Fly(int steps, float roll, float pitch, float yaw, float throttle, bool brakes = false) {
    for (int i = 0; i < steps; ++i) {
      model->Move(roll, pitch, yaw, throttle, brakes);
      engine.Frame(tw::Time::kFixedDelta);
    }
  }
  tw::EngineHost engine;
  GameObject& plane = engine.CreateObject("plane");
  tw::RigidBody* body = nullptr;
  AeroplaneController* model = nullptr;
};

TEST_F(FlightModel, AtRestWithTheThrottleClosedNothingPushesOrTurns) {
  NoGravity();
  // The box's lower face is then at -0.2 + 1 - 0.75 = 0.05, so it clears the ground and no contact
  // pushes the body.
  body->SetPosition({0, -0.2f, 0});  // standing on the ground
  Fly(10, 0, 0, 0, 0);
  EXPECT_EQ(body->Velocity(), glm::vec3(0.0f));
  EXPECT_EQ(body->AngularVelocity(), glm::vec3(0.0f));
  EXPECT_EQ(model->EnginePower(), 0.0f);
  EXPECT_FLOAT_EQ(model->Altitude(), -0.2f);  // the ray starts beneath the ground
}

TEST_F(FlightModel, AHeldThrottleOpensAtPointThreePerSecond) {
  NoGravity();
  // One second at 0.3 per second gives 0.3, and 0.3 of the full power of 40 is 12.
  Fly(50, 0, 0, 0, 1);
  EXPECT_NEAR(model->Throttle(), 0.3f, 1e-4f);
  EXPECT_NEAR(model->EnginePower(), 12.0f, 1e-3f);
  // 117 more steps are 2.34 s, which would reach 0.3 + 0.702 = 1.002, so this also checks the stop
  // at 1.
  Fly(117, 0, 0, 0, 1);
  EXPECT_FLOAT_EQ(model->Throttle(), 1.0f);
  EXPECT_FLOAT_EQ(model->EnginePower(), 40.0f);
  Fly(10, 0, 0, 0, 5);  // inputs beyond 1 are clamped
  EXPECT_FLOAT_EQ(model->ThrottleInput(), 1.0f);

  model->Immobilize();
  Fly(50, 0, 0, 0, 1);
  EXPECT_NEAR(model->Throttle(), 0.85f, 1e-4f);  // closing at half the rate
  model->Reset();
  Fly(1, 0, 0, 0, 1);
  EXPECT_GT(model->Throttle(), 0.85f);
}

TEST_F(FlightModel, LiftFollowsTheSquareOfSpeedAndFadesToNothingAtZeroLiftSpeed) {
  NoGravity();
  // The expected values fit speed² × 0.002 × (1 - speed / 300), the last factor never below 0: at
  // 150 that is 45 × 0.5 = 22.5, at 60 it is 7.2 × 0.8 = 5.76.
  const struct {
    float speed, lift;
  } cases[] = {{150, 22.5f}, {300, 0.0f}, {400, 0.0f}, {60, 5.76f}};
  for (const auto& c : cases) {
    body->SetVelocity({0, 0, c.speed});
    body->SetRotation(glm::quat(1, 0, 0, 0));
    Fly(1, 0.0f, 0.0f, 0.0f, 0.0f);
    // 1 kg over one 0.02 s step: the upward speed gained is lift × 0.02.
    EXPECT_NEAR(body->Velocity().y, c.lift * 0.02f, 1e-3f) << "speed " << c.speed;
  }
}

TEST_F(FlightModel, AirBrakesTripleTheDrag) {
  NoGravity();
  GameObject& p = engine.CreateObject("draggy");
  auto& b = p.AddComponent<tw::RigidBody>();
  b.SetDrag(0.5f);
  auto& m = p.AddComponent<AeroplaneController>();
  engine.Frame(0.0);
  b.SetVelocity({0, 0, 100});
  // Move is called without a frame after it, so the speed stays exactly 100 for both readings: 0.5
  // + 0.1 = 0.6, then 1.8 with the brakes.
  m.Move(0, 0, 0, 0, false);
  const float unbraked = b.Drag();
  EXPECT_NEAR(unbraked, 0.5f + 100 * 0.001f, 1e-4f);
  m.Move(0, 0, 0, 0, true);
  EXPECT_NEAR(b.Drag(), 3.0f * unbraked, 1e-4f);
  EXPECT_TRUE(m.AirBrakes());
}

TEST_F(FlightModel, WithoutInputItLevelsItself) {
  NoGravity();
  // Right wing down by 0.5 rad: a turn about the nose the other way from positive z.
  body->SetRotation(glm::angleAxis(-0.5f, glm::vec3(0, 0, 1)));
  Fly(1, 0, 0, 0, 0);
  EXPECT_NEAR(model->RollAngle(), 0.5f, 1e-5f);
  EXPECT_NEAR(model->PitchAngle(), 0.0f, 1e-5f);
  // A fifth of the roll angle, against the bank: 0.5 × -0.2.
  EXPECT_NEAR(model->RollInput(), -0.1f, 1e-5f);
  EXPECT_NEAR(model->PitchInput(), -std::pow(std::sin(0.5f), 2.0f) * 0.5f, 1e-5f);  // ≈ −0.115

  body->SetRotation(tw::EulerDegrees({10, 0, 0}));  // nose 10° down
  Fly(1, 0.3f, 0, 0, 0);
  EXPECT_NEAR(model->PitchAngle(), glm::radians(10.0f), 1e-4f);
  EXPECT_FLOAT_EQ(model->RollInput(), 0.3f);  // a real input is left alone

  // The nose has no horizontal direction left to measure pitch against, so the expected angle is
  // the one from the step before. These cases depend on their order.
  body->SetRotation(tw::EulerDegrees({-90, 0, 0}));  // nose straight up
  Fly(1, 0, 0, 0, 0);
  EXPECT_NEAR(model->PitchAngle(), glm::radians(10.0f), 1e-4f);  // kept
}

TEST_F(FlightModel, InputsTurnTheAircraftTheWayTheirSignsSay) {
  NoGravity();
  const struct {
    const char* name;
    float roll, pitch, yaw;
  } cases[] = {{"roll right", 1, 0, 0}, {"nose down", 0, 1, 0}, {"yaw right", 0, 0, 1}};
  for (const auto& c : cases) {
    // Attitude, spin and speed are set afresh, so that no turn carries over from the case before.
    body->SetRotation(glm::quat(1, 0, 0, 0));
    body->SetAngularVelocity({0, 0, 0});
    body->SetVelocity({0, 0, 50});
    Fly(10, c.roll, c.pitch, c.yaw, 0);
    const glm::vec3 nose = plane.GetTransform().Forward();
    if (c.roll > 0) {
      EXPECT_GT(model->RollAngle(), 0.01f) << c.name;
    }
    if (c.pitch > 0) {
      EXPECT_LT(nose.y, -0.01f) << c.name;
    }
    if (c.yaw > 0) {
      EXPECT_GT(nose.x, 0.01f) << c.name;
    }
  }
}

TEST_F(FlightModel, MovingAlongTheWingsGivesNoLiftAndNoNaN) {
  NoGravity();
  // Normalising that zero vector would give NaN, which would spread into the body's velocity.
  body->SetVelocity({50, 0, 0});  // sideways: velocity × right is zero
  Fly(5, 0, 0, 0, 1);
  const glm::vec3 v = body->Velocity();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  EXPECT_NEAR(v.y, 0.0f, 1e-4f);
}

// The model's altitude keeps its rule, which the landing rules read: 10 more than the way down
// from 10 below the aircraft, or the world height when that ray starts under the ground. The
// readout says what a pilot needs: the height above what lies below, hills included, in feet, 0 on
// the wheels; its bar gets the same height in metres.
TEST_F(FlightModel, AltitudeAndItsReadout) {
  GameObject& hill = engine.CreateObject("hill");  // a plateau 40 up, from x = 100 to 300
  hill.SetActive(false);
  auto& top = hill.AddComponent<tw::Collider>();
  top.shape = tw::ColliderShape::Mesh;
  top.vertices = {{100, 40, -100}, {300, 40, -100}, {300, 40, 100}, {100, 40, 100}};
  top.triangles = {0, 2, 1, 0, 3, 2};
  hill.SetActive(true);
  GameObject& hud = engine.CreateObject("hud");
  auto& label = hud.AddComponent<tw::Text>();
  auto& slider = hud.AddComponent<tw::Slider>();
  slider.minValue = -100;
  slider.maxValue = 1000;
  model->altitudeText = &label;
  model->altitudeSlider = &slider;
  NoGravity();
  const struct {
    glm::vec3 at;
    float altitude;
    const char* text;
    float slider;
  } cases[] = {
      {{0, 125.7f, 0}, 125.7f, "412 ft", 125.7f},
      {{0, 8.0f, 0}, 8.0f, "26 ft", 8.0f},      // low over the ground: it read "0 ft"
      {{0, -0.05f, 0}, -0.05f, "0 ft", 0.0f},   // on the wheels, sunk a little into the ground
      {{200, 45.0f, 0}, 45.0f, "16 ft", 5.0f},  // 5 above the hill, not 45
      {{200, 150.0f, 0}, 110.0f, "360 ft", 110.0f},
  };
  for (const auto& c : cases) {
    body->SetPosition(c.at);
    body->SetVelocity({0, 0, 0});
    Fly(1, 0, 0, 0, 0);
    EXPECT_NEAR(model->Altitude(), c.altitude, 1e-3f) << c.at.x << " " << c.at.y;
    EXPECT_EQ(label.text, c.text) << c.at.x << " " << c.at.y;
    EXPECT_NEAR(slider.Value(), c.slider, 1e-3f) << c.at.x << " " << c.at.y;
  }
}

// Needs its own engine, since the fixture's plane has a body. Full throttle input must leave the
// throttle at 0.
TEST(FlightModelData, WithoutARigidBodyItSaysSoAndStaysPut) {
  LogCapture log;
  tw::EngineHost engine;
  GameObject& plane = engine.CreateObject("plane");
  auto& model = plane.AddComponent<AeroplaneController>();
  engine.Frame(0.0);
  model.Move(1, 1, 1, 1, false);
  EXPECT_TRUE(log.Contains("data error: plane: AeroplaneController needs a RigidBody"));
  EXPECT_EQ(model.Throttle(), 0.0f);
}

}  // namespace
