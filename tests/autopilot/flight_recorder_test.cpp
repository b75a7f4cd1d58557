// What the recorder on the autopilot's aircraft tells of a try: the building that wrecked it, the
// rings passed, the rings flown past. Physics does not run: the aircraft is moved by hand and
// contacts are handed in.

#include "autopilot/flight_recorder.h"

#include <gtest/gtest.h>

#include "level/air_craft_working.h"
#include "platform/core/contacts.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/physics/rigid_body.h"
#include "test_support.h"

namespace {

struct Range {
  Range() {
    engine.SetPhysicsStep([](double) {});
    tw::GameObject& level = engine.CreateObject(
        "Level1", &engine.CreateObject("Container", &engine.CreateObject("Levels")));
    tw::GameObject& rings = engine.CreateObject("CheckPoints", &level);
    for (const char* name : {"Ring1", "Ring2"}) {
      tw::GameObject& ring = engine.CreateObject(name, &rings);
      ring.SetTag("checkpoint");
      ring.GetTransform().SetLocalPosition({0, 30, ring.Name() == "Ring1" ? 500.0f : 1500.0f});
    }
    aircraft.AddComponent<tw::RigidBody>();
    rules = &aircraft.AddComponent<AirCraftWorking>();
    rules->particles = &engine.CreateObject("Smoke");
    rules->particles->SetActive(false);
    recorder = &aircraft.AddComponent<FlightRecorder>();
    engine.Frame(0.02);
  }
  void FlyTo(glm::vec3 at) {
    aircraft.GetTransform().SetLocalPosition(at);
    engine.Frame(0.02);
  }
  // Handed out in the next physics step, after the behaviours' own step, as the world does.
  void Touch(tw::ContactKind kind, tw::GameObject& other) {
    engine.Contacts().Push(kind, aircraft, other);
    engine.Frame(0.02);
  }

  LogCapture quiet;
  tw::EngineHost engine;
  tw::GameObject& aircraft = engine.CreateObject("Aircraft");
  AirCraftWorking* rules = nullptr;
  FlightRecorder* recorder = nullptr;
};

TEST(FlightRecorder, NamesTheBuildingThatWreckedItNotTheRingsBefore) {
  Range r;
  r.FlyTo({0, 30, 495});
  r.Touch(tw::ContactKind::TriggerEnter,
          *r.engine.Find("Levels/Container/Level1/CheckPoints/Ring1"));
  r.FlyTo({20, 40, 900});
  tw::GameObject& gate = r.engine.CreateObject("Gate2L");
  gate.SetTag("building");
  r.Touch(tw::ContactKind::CollisionEnter, gate);
  EXPECT_EQ(r.recorder->Account().rfind("hit Gate2L at (20, 40, 900) on the way to Ring2", 0), 0u)
      << r.recorder->Account();
  EXPECT_NE(r.recorder->Account().find("; 1 passed"), std::string::npos) << r.recorder->Account();
}

TEST(FlightRecorder, CountsARingFlownPastEachTimeItIsLeftBehind) {
  Range r;
  for (int lap = 0; lap < 2; ++lap) {
    r.FlyTo({60, 30, 400});  // close by, beside it
    r.FlyTo({60, 30, 800});  // and on, away from it
  }
  EXPECT_NE(r.recorder->Account().find("on the way to Ring1"), std::string::npos);
  EXPECT_NE(r.recorder->Account().find("; 0 passed; missed Ring1 x2"), std::string::npos)
      << r.recorder->Account();
  EXPECT_EQ(r.recorder->Account().find("hit "), std::string::npos);
}

}  // namespace
