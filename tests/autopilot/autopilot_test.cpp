// The autopilot's two halves apart from the game: where it goes next in a level, and what it asks
// of the aircraft in a given state.

#include <gtest/gtest.h>

#include "autopilot/autopilot_goal.h"
#include "autopilot/flight_director.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace {

class NextGoalTest : public ::testing::Test {
 protected:
  tw::GameObject& Add(const char* name, const char* tag, glm::vec3 at, tw::GameObject& parent) {
    tw::GameObject& o = engine.CreateObject(name, &parent);
    o.SetTag(tag);
    o.GetTransform().SetLocalPosition(at);
    return o;
  }
  tw::EngineHost engine;
  tw::GameObject& level = engine.CreateObject("Level");
  tw::GameObject& checkpoints = engine.CreateObject("CheckPoints", &level);
};

TEST_F(NextGoalTest, TheFirstRemainingCheckpointEvenBeforeItIsSwitchedOn) {
  Add("Ring1", "checkpoint", {0, 30, 900}, checkpoints).SetActive(false);
  Add("Ring2", "checkpoint", {50, 40, 1500}, checkpoints);
  const FlightGoal goal = NextGoal(level);
  EXPECT_EQ(goal.kind, GoalKind::PassThrough);
  EXPECT_EQ(goal.point, glm::vec3(0, 30, 900));
}

TEST_F(NextGoalTest, TheParkingAreaLastInLineIsLandedInAlongItsLength) {
  tw::GameObject& parking = Add("Parking", "parking", {0, 0, 250}, checkpoints);
  parking.GetTransform().SetLocalRotation(tw::EulerDegrees({0, 180, 0}));
  parking.GetTransform().SetLocalScale({30, 0.2f, 60});
  parking.SetActive(false);
  const FlightGoal goal = NextGoal(level);
  EXPECT_EQ(goal.kind, GoalKind::Land);
  EXPECT_EQ(goal.point, glm::vec3(0, 0, 250));
  EXPECT_NEAR(goal.along.z, -1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(goal.halfLength, 30.0f);
}

TEST_F(NextGoalTest, WithNoCheckpointsATakeOffMarkerThenTheStoppingArea) {
  tw::GameObject& marker = Add("TakeOff", "takeoff", {0, 20, 500}, level);
  Add("RunwayPark", "runwaypark", {0, 0, 2050}, level);
  EXPECT_EQ(NextGoal(level).kind, GoalKind::PassThrough);
  marker.SetTag("Untagged");  // what passing it does
  EXPECT_EQ(NextGoal(level).kind, GoalKind::Land);
  EXPECT_EQ(NextGoal(level).point, glm::vec3(0, 0, 2050));
}

TEST_F(NextGoalTest, NothingLeftToFlyToHolds) {
  Add("RunwayPark", "runwaypark", {0, 0, 400}, level).SetActive(false);  // already used
  EXPECT_EQ(NextGoal(level).kind, GoalKind::Hold);
}

FlightState Flying(glm::vec3 at, float speed, float heading = 0) {
  FlightState s;
  s.position = at;
  const float h = glm::radians(heading);
  s.velocity = glm::vec3(std::sin(h), 0, std::cos(h)) * speed;
  s.heading = heading;
  return s;
}

FlightGoal Ring(glm::vec3 at) {
  return FlightGoal{GoalKind::PassThrough, at, {0, 0, 1}, 0};
}

FlightGoal Area(glm::vec3 at, float halfLength = 30) {
  return FlightGoal{GoalKind::Land, at, {0, 0, 1}, halfLength};
}

TEST(FlightDirector, OnTheRunwayOpensTheThrottleAndLiftsTheNoseOnlyAtFlyingSpeed) {
  FlightDirector d;
  FlightState s = Flying({0, 0, 0}, 30);
  s.onGround = true;
  StickCommand slow = d.Step(s, Ring({0, 30, 900}));
  EXPECT_EQ(slow.throttleSlider, 1.0f);
  EXPECT_EQ(slow.pitch, 0.0f);
  EXPECT_EQ(slow.bank, 0.0f);
  s.velocity.z = 85;
  EXPECT_LT(d.Step(s, Ring({0, 30, 900})).pitch, 0.0f) << "nose up";
}

TEST(FlightDirector, TurnsAndClimbsTowardsTheRing) {
  struct Case {
    glm::vec3 ring;
    int bankSign, yaw, pitchSign;  // pitch < 0 is nose up
  };
  const Case cases[] = {
      {{300, 80, 800}, 1, 1, -1},     // right and above
      {{-300, 80, 800}, -1, -1, -1},  // left and above
      {{0, 5, 800}, 0, 0, 1},         // straight ahead, below
  };
  for (const Case& c : cases) {
    FlightDirector d;
    const StickCommand cmd = d.Step(Flying({0, 40, 0}, 95), Ring(c.ring));
    EXPECT_EQ((cmd.bank > 0.01f) - (cmd.bank < -0.01f), c.bankSign) << c.ring.x;
    EXPECT_EQ(cmd.yaw, c.yaw) << c.ring.x;
    EXPECT_EQ((cmd.pitch > 0) - (cmd.pitch < 0), c.pitchSign) << c.ring.y;
  }
}

TEST(FlightDirector, LandsStopsAndTaxisOnIntoTheArea) {
  FlightDirector d;
  const FlightGoal area = Area({0, 0, 400});
  // On the final, lined up: down the slope at approach speed, then the flare closes the throttle.
  StickCommand approach = d.Step(Flying({0, 40, -500}, 72), area);
  EXPECT_FALSE(approach.airBrake);
  EXPECT_GT(approach.pitch, 0.0f) << "nose below the horizon on the way down";
  EXPECT_EQ(d.Step(Flying({0, 2, 180}, 70), area).throttleSlider, -1.0f);
  // Wheels down: brake.
  FlightState rolling = Flying({0, 0, 220}, 50);
  rolling.onGround = true;
  StickCommand brake = d.Step(rolling, area);
  EXPECT_TRUE(brake.airBrake);
  EXPECT_EQ(brake.throttleSlider, -1.0f);
  // Stopped short of the area: taxi on, no brake; inside it: brake to a stop.
  FlightState shortOf = Flying({0, 0, 300}, 2);
  shortOf.onGround = true;
  StickCommand taxi = d.Step(shortOf, area);
  EXPECT_GT(taxi.throttleSlider, 0.0f);
  EXPECT_FALSE(taxi.airBrake);
  FlightState inside = Flying({0, 0, 395}, 5);
  inside.onGround = true;
  EXPECT_TRUE(d.Step(inside, area).airBrake);
}

// Not lined up by the touchdown point: it climbs out straight along the runway, clear of what
// stands beside it, before it comes round for another approach.
TEST(FlightDirector, GoesRoundStraightAheadAndTurnsOnlyOnceHighEnough) {
  FlightDirector d;
  const FlightGoal area = Area({0, 0, 400});
  d.Step(Flying({0, 40, -500}, 72), area);  // established on the final
  const StickCommand goRound = d.Step(Flying({45, 8, 150}, 70), area);
  EXPECT_LT(goRound.pitch, 0.0f) << "nose up";
  for (float height : {10.0f, 25.0f, 40.0f}) {
    const StickCommand c = d.Step(Flying({45, height, 250}, 70), area);
    EXPECT_NEAR(c.bank, 0.0f, 0.05f) << "still turning back at " << height;
    EXPECT_LT(c.pitch, 0.0f) << height;
  }
  EXPECT_GT(std::abs(d.Step(Flying({45, 50, 400}, 70), area).bank), 0.3f) << "comes round";
}

TEST(FlightDirector, AnAreaBehindIsReachedByFlyingOutAndTurningBack) {
  FlightDirector d;
  // Past the area heading away from it: no descent, keep flying to come round.
  const StickCommand c = d.Step(Flying({0, 45, 900}, 95), Area({0, 0, 400}));
  EXPECT_FALSE(c.airBrake);
  EXPECT_GT(c.throttleSlider, -1.0f);
  EXPECT_LE(c.pitch, 0.05f) << "no dive towards a runway behind";
}

}  // namespace
