/*
 * Flies an aircraft around a small hand-built level and checks where the HUD marker points, what
 * distance it shows and when "Turn back" appears. SetUp creates the scene and wires the guide
 * component to the camera rig, whose target is the aircraft. FlyTo then places the aircraft and
 * runs one frame, after which the tests read the marker, the label and the object states.
 */
#include "level/goal_marker.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"

namespace {

// A level with one ring and a landing area, the aircraft the chase camera follows, and the HUD's
// marker with its distance label and "Turn back".
class GoalMarkerTest : public ::testing::Test {
 protected:
  // A null parent makes a root object. The containers stay at the origin, so the local position
  // given here is also the world position that the tests compare with.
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
    // The references are filled in before the first frame, which FlyTo runs, so the guide never
    // updates half wired.
    auto& guide = hud.AddComponent<GoalMarker>();
    guide.cam = &rig;
    guide.marker = marker;
    guide.distanceText = distance;
    guide.turnBack = turnBack;
  }
  void FlyTo(glm::vec3 at) {
    aircraft->GetTransform().SetLocalPosition(at);
    engine.Frame(0.02);
  }
  tw::EngineHost engine;
  tw::GameObject *level, *ring, *aircraft, *turnBack;
  tw::WorldMarker* marker;
  tw::Text* distance;
};

TEST_F(GoalMarkerTest, MarksTheNextRingThenTheLandingArea) {
  FlyTo({0, 0, -50});
  EXPECT_TRUE(marker->Object().ActiveInHierarchy());
  EXPECT_EQ(marker->point, glm::vec3(0, 30, 900));
  // The distance is the straight line in three dimensions, shown in whole metres: 950 ahead and 30
  // up give 950.5, shown as 950. Later, 600 back and 50 down give 602.1, shown as 602.
  EXPECT_EQ(distance->text, "950 m");
  EXPECT_FALSE(turnBack->ActiveSelf());
  engine.Destroy(*ring);
  FlyTo({0, 50, 1000});
  EXPECT_EQ(marker->point, glm::vec3(0, 0, 400));
  EXPECT_EQ(distance->text, "602 m");
}

// The level reaches from z = -50 to 900: far beyond that, and beyond its side, the marker points
// home to the landing area and "Turn back" shows; coming back hides it again.
TEST_F(GoalMarkerTest, FarOutsideTheLevelTurnBackAndPointHome) {
  // The cases run in order on one level, so the last one also checks the way back from far
  // outside. At the far end, 800 past the ring is still inside and 1000 is not; sideways, 850 is
  // inside and 1000 is not.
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
    EXPECT_EQ(marker->point, c.far ? glm::vec3(0, 0, 400) : glm::vec3(0, 30, 900));
  }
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
