#include "traffic/detect_player_ahead.h"
#include "platform/core/engine_host.h"

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_agent.h"
#include "platform/physics/traffic_mover.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// A car at the origin facing +z, cruising at 6, its ray origins at its nose; obstacles are
// static boxes placed ahead of it.
struct Road {
  Road() {
    RegisterGameTypes();
    engine.SetPhysicsStep([](double) {});
    car = &engine.CreateObject("Car");
    car->AddComponent<tw::NavAgent>().speed = 6.0f;
    mover = &car->AddComponent<tw::TrafficMover>();
    auto ray = [&](const char* name, float x) {
      GameObject& o = engine.CreateObject(name, car);
      o.GetTransform().SetLocalPosition({x, 0.8f, 2.3f});
      return &o;
    };
    auto& look = car->AddComponent<DetectPlayerAhead>();
    look.center = ray("Center", 0);
    look.left = ray("Left", -0.8f);
    look.right = ray("Right", 0.8f);
    detector = &look;
  }
  GameObject& Box(const char* name, const char* tag, float x, float z, float width = 2.6f) {
    GameObject& o = engine.CreateObject(name);
    o.SetTag(tag);
    o.GetTransform().SetPosition({x, 0, z});
    auto& c = o.AddComponent<tw::Collider>();
    c.size = {width, 2.0f, 1.0f};
    c.center = {0, 1, 0};
    return o;
  }
  // The mover's speed after each of `steps` physics steps, a frame each.
  std::string Speeds(int steps) {
    std::string seen;
    for (int i = 0; i < steps; ++i) {
      engine.Frame(tw::Time::kFixedDelta);
      seen += mover->Speed() == 0.0f ? '0' : 'c';
    }
    return seen;
  }
  LogCapture log;  // the mover has no path here, which it reports
  tw::EngineHost engine;
  GameObject* car;
  tw::TrafficMover* mover;
  DetectPlayerAhead* detector;
};

int SpeedLines(const LogCapture& log) {
  int n = 0;
  for (const std::string& line : log.lines) n += line == "speeeeed : 6";
  return n;
}

TEST(DetectPlayerAhead, CreepsBehindThePlayerStoppingEveryOtherStepAndLogsStartAndEnd) {
  Road r;
  GameObject& bus = r.Box("Bus", "Player", 0, 7.8f);  // 5 ahead of the nose
  EXPECT_EQ(r.Speeds(6), "0c0c0c");
  EXPECT_TRUE(r.detector->Following());
  EXPECT_EQ(SpeedLines(r.log), 1);
  bus.SetActive(false);
  EXPECT_EQ(r.Speeds(4), "cccc");
  EXPECT_FALSE(r.detector->Following());
  EXPECT_EQ(SpeedLines(r.log), 2);
}

// Rays from the car's middle, as the shuttle's cars have them: the bus a metre off the nose is
// still seen, and the car waits there rather than creeping on into it.
TEST(DetectPlayerAhead, WaitsWhileThePlayerIsWithinItsHoldAndCreepsOnOnceItMovesOff) {
  Road r;
  for (GameObject* ray :
       {r.detector->center.get(), r.detector->left.get(), r.detector->right.get()})
    ray->GetTransform().SetLocalPosition(ray->GetTransform().LocalPosition() * glm::vec3(1, 1, 0));
  r.car->AddComponent<tw::Collider>().size = {2, 1.4f, 4.2f};  // never seen by its own rays
  r.detector->holdDistance = 4.5f;
  GameObject& bus = r.Box("Bus", "Player", 0, 3.6f);  // a metre off the nose
  EXPECT_EQ(r.Speeds(6), "000000");
  r.mover->SetSpeed(6.0f);  // the bus's trigger letting the car go
  EXPECT_EQ(r.Speeds(2), "00");
  bus.SetActive(false);  // static scenery here: placed anew where it is when switched on
  bus.GetTransform().SetPosition({0, 0, 7.5f});
  bus.SetActive(true);
  EXPECT_EQ(r.Speeds(4), "c0c0");
  EXPECT_EQ(SpeedLines(r.log), 1);
}

struct AheadCase {
  const char* name;
  const char* playerAt;  // "centre", "right", "far" or "none"
  bool carInCentre;      // another traffic car straight ahead
  // One letter per frame, as Speeds writes them; "cccc" also tells the test to expect no speed
  // line in the log.
  const char* speeds;
};

class LookAhead : public ::testing::TestWithParam<AheadCase> {};

TEST_P(LookAhead, DecidesOnTheFirstRayThatHits) {
  Road r;
  const AheadCase& c = GetParam();
  const std::string at = c.playerAt;
  if (at == "centre") r.Box("Bus", "Player", 0, 7.8f);
  if (at == "far") r.Box("Bus", "Player", 0, 14.8f);
  // Spans x 0.7 to 1.7, so the right ray at 0.8 meets it and the centre ray at 0 does not.
  if (at == "right") r.Box("Bus", "Player", 1.2f, 7.8f, 1.0f);
  // Only 0.5 wide, so it covers x -0.25 to 0.25 and blocks the centre ray alone.
  if (c.carInCentre) r.Box("OtherCar", "trafic", 0, 6.0f, 0.5f);
  EXPECT_EQ(r.Speeds(4), c.speeds);
  if (std::string(c.speeds) == "cccc") {
    EXPECT_EQ(SpeedLines(r.log), 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    DetectPlayerAhead, LookAhead,
    ::testing::Values(AheadCase{"PlayerOutOfReach", "far", false, "cccc"},
                      AheadCase{"AnotherCarAhead", "none", true, "cccc"},
                      AheadCase{"CarInCentreHidesPlayerOnRight", "right", true, "cccc"},
                      AheadCase{"PlayerSeenByRightRayOnly", "right", false, "0c0c"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
