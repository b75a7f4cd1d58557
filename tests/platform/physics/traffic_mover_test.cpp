/*
 * Checks positions and rotations after a set amount of game time, in fixed frames. The traffic
 * tests share a fixture that builds a square path from child objects and a car whose speed comes
 * from its agent, so distance is speed times time. The last test builds its own engine and checks
 * limb swing instead.
 */
#include "platform/physics/traffic_mover.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/physics/nav_agent.h"
#include "platform/platform_types.h"
#include "platform/render/animator.h"
#include "test_support.h"

namespace {

using tw::GameObject;

struct Loop {
  Loop() {
    tw::RegisterPlatformTypes();
    // The physics step does nothing, so the car's movement in these tests cannot come from
    // simulation.
    engine.SetPhysicsStep([](double) {});
    GameObject& path = engine.CreateObject("Path");
    for (glm::vec3 p :
         {glm::vec3(0, 0, 10), glm::vec3(10, 0, 10), glm::vec3(10, 0, 0), glm::vec3(0, 0, 0)})
      engine.CreateObject("P", &path).GetTransform().SetPosition(p);
    // The car starts at the origin, which is also the last waypoint: the first leg is 10 along +z
    // and a full lap is 40.
    car = &engine.CreateObject("Car");
    car->AddComponent<tw::NavAgent>().speed = 5.0f;
    mover = &car->AddComponent<tw::TrafficMover>();
    mover->path = &path;
  }
  void Run(double seconds) {
    // Rounding keeps a quotient just under a whole number from losing a frame: 1.0 s gives 50
    // frames.
    for (int i = 0; i < std::lround(seconds / 0.02); ++i) engine.Frame(0.02);
  }
  glm::vec3 At() const { return car->GetTransform().Position(); }
  tw::EngineHost engine;
  GameObject* car;
  tw::TrafficMover* mover;
};

TEST(TrafficMover, DrivesTheLoopAtItsAgentsSpeedFacingTheWayItGoes) {
  Loop l;
  l.Run(1.0);
  EXPECT_NEAR(glm::length(l.At() - glm::vec3(0, 0, 5)), 0.0f, 1e-3f);
  EXPECT_NEAR(l.car->GetTransform().Forward().z, 1.0f, 1e-4f);
  l.Run(2.0);  // round the corner: 15 along the loop
  EXPECT_NEAR(glm::length(l.At() - glm::vec3(5, 0, 10)), 0.0f, 1e-3f);
  EXPECT_NEAR(l.car->GetTransform().Forward().x, 1.0f, 1e-4f);
  l.Run(5.0);  // 40: once round, back at the start
  EXPECT_NEAR(glm::length(l.At()), 0.0f, 1e-3f);
}

TEST(TrafficMover, ASpeedOf0OrAHoldStopsItAtOnceAndTheSpeedComesBack) {
  Loop l;
  l.Run(1.0);
  l.mover->SetSpeed(0.0f);
  l.Run(1.0);
  EXPECT_NEAR(l.At().z, 5.0f, 1e-3f);
  l.mover->SetSpeed(2.0f);
  // Held with a speed of 2 already set: z stays at 5, then the released second adds 2 to reach 7.
  l.mover->SetHeld(true);
  l.Run(1.0);
  EXPECT_NEAR(l.At().z, 5.0f, 1e-3f);
  l.mover->SetHeld(false);
  l.Run(1.0);
  EXPECT_NEAR(l.At().z, 7.0f, 1e-3f);
}

TEST(TrafficMover, AFirstWaypointOffThePathIsADataErrorAndStartsAtTheFirst) {
  LogCapture log;
  Loop l;
  // Four waypoints make 0 to 3 the valid indices. It is set before the first frame runs, so the
  // fallback shows from the start.
  l.mover->next = 9;
  l.Run(1.0);
  EXPECT_TRUE(log.Contains("TrafficMover.next 9 is not one of the path's 4 waypoints"));
  EXPECT_NEAR(l.At().z, 5.0f, 1e-3f);
}

TEST(Animator, TheWalkSwingsNeighbouringLimbsOppositelyAndRestsWhenItStops) {
  tw::RegisterPlatformTypes();
  tw::EngineHost engine;
  GameObject& figure = engine.CreateObject("Passenger");
  GameObject& legL = engine.CreateObject("LegLeft", &figure);
  GameObject& legR = engine.CreateObject("LegRight", &figure);
  // Added after its limbs exist, as a scene load does.
  auto& animator = figure.AddComponent<tw::Animator>();
  animator.legs = {&legL, &legR};
  animator.stridesPerSecond = 1.0f;
  animator.swingDegrees = 30.0f;
  EXPECT_FALSE(animator.GetBool("iswalk"));
  animator.SetBool("iswalk", true);
  for (int i = 0; i < 25; ++i) engine.Frame(0.01);  // a quarter stride: full swing
  const float l = glm::degrees(glm::pitch(legL.GetTransform().LocalRotation()));
  const float r = glm::degrees(glm::pitch(legR.GetTransform().LocalRotation()));
  EXPECT_NEAR(l, 30.0f, 1.5f);
  EXPECT_NEAR(r, -30.0f, 1.5f);
  animator.SetBool("iswalk", false);
  engine.Frame(0.01);
  // Exact equality: one frame after stopping, the leg must be fully at rest, not easing back.
  EXPECT_EQ(legL.GetTransform().LocalRotation(), glm::quat(1, 0, 0, 0));
}

}  // namespace
