#include "level/brake_cue.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// A lesson with a green area 26 wide and 60 long round the origin, lying along z, on flat
// ground; an aircraft on one wheel that each case puts somewhere with some velocity.
class BrakeCueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FlatGround(engine, 5000);
    GameObject& levels = engine.CreateObject("Levels");
    GameObject& lesson = engine.CreateObject("Lesson2", &engine.CreateObject("Training", &levels));
    engine.CreateObject("CheckPoints", &lesson);
    area = &engine.CreateObject("RunwayPark", &lesson);
    area->SetTag("runwaypark");
    area->GetTransform().SetLocalScale({26, 0.2f, 60});
    area->AddComponent<tw::Mesh>();
    aircraft = &engine.CreateObject("Aircraft");
    auto& airframe = aircraft->AddComponent<tw::Collider>();
    airframe.size = {8, 1.5f, 10};
    airframe.center = {0, 1.8f, 0};
    body = &aircraft->AddComponent<tw::RigidBody>();
    GameObject& wheel = engine.CreateObject("Wheel", aircraft);
    wheel.GetTransform().SetLocalPosition({0, 0.4f, 0});
    auto& w = wheel.AddComponent<tw::WheelCollider>();
    w.suspensionDistance = 0.8f;
    auto& rig = engine.CreateObject("Camera").AddComponent<tw::FollowCamera>();
    rig.SetTarget(&engine.CreateObject("CameraTarget", aircraft));
    GameObject& guide = engine.CreateObject("Guide");
    label = &engine.CreateObject("AirBrakeLabel").AddComponent<tw::Text>();
    label->text = "Air brake";
    cue = &engine.CreateObject("BrakeNow", &guide).AddComponent<tw::Text>();
    auto& brake = guide.AddComponent<BrakeCue>();
    brake.cam = &rig;
    brake.cue = cue;
    brake.airBrakeLabel = label;
  }
  // Puts the aircraft at `at` moving at `velocity` for a fifth of a second (the wheels settle on
  // the ground), then says whether the cue shows.
  bool ShowsAt(glm::vec3 at, glm::vec3 velocity) {
    body->SetPosition(at);
    for (int i = 0; i < 10; ++i) {
      body->SetVelocity(velocity);
      engine.Frame(tw::Time::kFixedDelta);
    }
    return cue->Object().ActiveSelf();
  }
  tw::EngineHost engine;
  GameObject *area = nullptr, *aircraft = nullptr;
  tw::RigidBody* body = nullptr;
  tw::Text *cue = nullptr, *label = nullptr;
};

TEST_F(BrakeCueTest, ShowsRollingInsideOrIntoTheAreaOnly) {
  const struct {
    const char* name;
    glm::vec3 at, velocity;
    bool shows;
  } cases[] = {
      {"rolling inside", {0, 0, 10}, {0, 0, 17}, true},
      {"rolling backwards inside", {5, 0, -20}, {0, 0, -5}, true},
      {"stopped inside: the area is done", {0, 0, 0}, {0, 0, 0.5f}, false},
      {"1 s short of it, rolling in", {0, 0, -30 - 17}, {0, 0, 17}, true},
      {"2 s short of it", {0, 0, -30 - 34}, {0, 0, 17}, false},
      {"just past it, rolling away", {0, 0, 35}, {0, 0, 17}, false},
      {"beside it", {20, 0, 0}, {0, 0, 17}, false},
      {"low over it, wheels up", {0, 8, 0}, {0, 0, 30}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ShowsAt(c.at, c.velocity), c.shows);
  }
}

// The words name the air brake as the player plays: the key, the gamepad's button, or the
// on-screen button when neither is in use.
TEST_F(BrakeCueTest, NamesTheAirBrakeAsThePlayerPlays) {
  const struct {
    const char* control;
    const char* words;
  } cases[] = {
      {"Space", "Brake now: hold Space"},
      {"A", "Brake now: hold A"},
      {"", "Brake now: hold the Air brake button"},
  };
  for (const auto& c : cases) {
    engine.Input().SetControlName(tw::Action::AirBrake, c.control);
    ASSERT_TRUE(ShowsAt({0, 0, 0}, {0, 0, 17}));
    EXPECT_EQ(cue->text, c.words);
  }
}

}  // namespace
