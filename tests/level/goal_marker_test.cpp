#include "level/goal_marker.h"

#include <gtest/gtest.h>

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh.h"

namespace {

// A level with one ring and a landing area, the aircraft the chase camera follows, and the HUD's
// marker with its distance label and "Turn back".
class GoalMarkerTest : public ::testing::Test {
 protected:
  tw::GameObject& Add(const char* name, const char* tag, glm::vec3 at, tw::GameObject* parent) {
    tw::GameObject& o = engine.CreateObject(name, parent);
    o.SetTag(tag);
    o.GetTransform().SetLocalPosition(at);
    return o;
  }
  void SetUp() override {
    tw::GameObject& levels = engine.CreateObject("Levels");
    tw::GameObject& container = engine.CreateObject("Classic", &levels);
    level = &engine.CreateObject("Level1", &container);
    tw::GameObject& checkpoints = engine.CreateObject("CheckPoints", level);
    ring = &Add("Ring1", "checkpoint", {0, 30, 900}, &checkpoints);
    ring->GetTransform().SetLocalScale({12, 12, 1});
    ring->AddComponent<tw::Mesh>().shape = "torus";
    Add("PlanePosition", "Untagged", {0, 0, -50}, level);
    Add("Park", "runwaypark", {0, 0, 400}, level);
    aircraft = &Add("Trainer", "Untagged", {0, 0, -50}, nullptr);
    auto& rig = engine.CreateObject("Camera").AddComponent<tw::FollowCamera>();
    rig.SetTarget(aircraft);
    tw::GameObject& hud = engine.CreateObject("Guide");
    tw::GameObject& markerObject = engine.CreateObject("Marker", &hud);
    marker = &markerObject.AddComponent<tw::WorldMarker>();
    distance = &engine.CreateObject("Distance", &markerObject).AddComponent<tw::Text>();
    turnBack = &engine.CreateObject("TurnBack", &hud);
    turnAround = &engine.CreateObject("TurnAround", &markerObject);
    auto& guide = hud.AddComponent<GoalMarker>();
    guide.cam = &rig;
    guide.marker = marker;
    guide.distanceText = distance;
    guide.turnBack = turnBack;
    guide.turnAround = turnAround;
  }
  void FlyTo(glm::vec3 at) {
    aircraft->GetTransform().SetLocalPosition(at);
    engine.Frame(0.02);
  }
  tw::EngineHost engine;
  tw::GameObject *level, *ring, *aircraft, *turnBack, *turnAround;
  tw::WorldMarker* marker;
  tw::Text* distance;
};

TEST_F(GoalMarkerTest, MarksTheNextRingThenTheLandingArea) {
  FlyTo({0, 0, -50});
  EXPECT_TRUE(marker->Object().ActiveInHierarchy());
  EXPECT_EQ(marker->point, glm::vec3(0, 30, 900));
  EXPECT_EQ(distance->text, "950 m");
  EXPECT_FALSE(turnBack->ActiveSelf());
  // The bracket frames the ring itself: 12 across and its mesh's depth.
  EXPECT_EQ(marker->shape, glm::mat3(6, 0, 0, 0, 6, 0, 0, 0, 0.5f));
  engine.Destroy(*ring);
  FlyTo({0, 50, 1000});
  EXPECT_EQ(marker->point, glm::vec3(0, 0, 400));
  EXPECT_EQ(distance->text, "602 m");
  EXPECT_EQ(marker->shape, glm::mat3(0.0f));  // no mesh: a point
}

// A goal more than 100 degrees off the nose is behind: "Turn around", on the side to turn to. It
// stays so until it is back within 90, and near dead astern the side shown holds.
TEST_F(GoalMarkerTest, AGoalBehindSaysTurnAroundAndWhichWay) {
  const struct {
    float heading;  // degrees, to the right of the way to the ring
    int turn;
  } steps[] = {
      {0, 0},    {95, 0},   {120, -1}, {95, -1},
      {85, 0},   {-170, 1}, {175, 1},  // within 20 of astern: still right
      {150, -1},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.heading);
    aircraft->GetTransform().SetLocalRotation(
        glm::angleAxis(glm::radians(s.heading), glm::vec3(0, 1, 0)));
    FlyTo({0, 30, 0});
    EXPECT_EQ(marker->turn, s.turn);
    EXPECT_EQ(turnAround->ActiveSelf(), s.turn != 0);
    EXPECT_EQ(marker->point, glm::vec3(0, 30, 900));
  }
}

// The level reaches from z = -50 to 900: far beyond that, and beyond its side, "Turn back" shows;
// coming back hides it again. The marker stays on the next ring all the while, so that its
// distance only changes as the aircraft moves: pointing home at the line made it jump by
// kilometres there and back. With nothing left to do it points home, to the landing area.
TEST_F(GoalMarkerTest, FarOutsideTheLevelTurnBackWhileTheMarkerStaysOnTheGoal) {
  const struct {
    glm::vec3 at;
    bool far;
  } cases[] = {
      {{0, 100, 1700}, false}, {{0, 100, 1900}, true},  {{-1000, 100, 0}, true},
      {{850, 100, 0}, false},  {{0, 100, -1000}, true}, {{0, 100, 0}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.x + c.at.z);
    FlyTo(c.at);
    EXPECT_EQ(turnBack->ActiveSelf(), c.far);
    EXPECT_EQ(marker->point, glm::vec3(0, 30, 900));
  }
  // Out across the line beyond the far end, round and back in, 20 m a frame.
  glm::vec3 at(0, 100, 1600);
  long last = -1;
  for (int step = 0; step < 120; ++step) {
    at += step < 40 ? glm::vec3(0, 0, 20) : step < 80 ? glm::vec3(20, 0, 0) : glm::vec3(0, 0, -20);
    FlyTo(at);
    const long shown = std::stol(distance->text);
    if (last >= 0) {
      EXPECT_LE(std::abs(shown - last), 21) << "at " << at.x << ", " << at.z;
    }
    last = shown;
  }
  engine.Destroy(*ring);
  level->Find("Park")->SetActive(false);
  FlyTo({0, 100, 1900});
  EXPECT_TRUE(turnBack->ActiveSelf());
  EXPECT_EQ(marker->point, glm::vec3(0, 0, 400));
}

TEST_F(GoalMarkerTest, NoLevelBeingFlownNoMarker) {
  // The ring and the landing area still exist under the inactive level, so the guide has to go by
  // the level's active state and not by what it can find.
  level->SetActive(false);
  FlyTo({0, 0, 0});
  EXPECT_FALSE(marker->Object().ActiveSelf());
  EXPECT_FALSE(turnBack->ActiveSelf());
}

}  // namespace
