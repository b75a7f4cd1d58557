/*
 * Drives checkparking through a bay stop: the bus stays in four markers until the bar fills, is
 * held while passengers set off, and then gets its controls back. BayStop builds the scene and
 * feeds contacts by calling the trigger methods directly, then runs a frame so that the component
 * acts on them. Progress is counted in physics steps read from the engine's clock, so a test can
 * run at another frame rate. The last two tests use the same fixture for traffic cars and for a
 * building crash.
 */
#include "traffic/checkparking.h"
#include "platform/core/engine_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "app/game_types.h"
#include "level/game_complete_script.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/nav_agent.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/traffic_mover.h"
#include "platform/render/animator.h"
#include "platform/ui/ui.h"
#include "presentation/camera_controller.h"
#include "presentation/sound_manager.h"
#include "test_support.h"
#include "traffic/character_movement.h"

namespace {

using tw::GameObject;

// One physics step a frame, unless a test asks for another frame rate.
constexpr double kStep = tw::Time::kFixedDelta;

// The bus, one bay with its markers and waiting passengers, the parking bar and the controls.
// There is no physics: the test hands the bus its contacts, as the engine does after a step.
struct BayStop {
  explicit BayStop(int passengers = 3, bool group = true, double frame = kStep) : frame(frame) {
    RegisterGameTypes();
    engine.SetPhysicsStep([](double) {});
    bus = &engine.CreateObject("Bus");
    bus->SetTag("Player");
    body = &bus->AddComponent<tw::RigidBody>();
    engine.CreateObject("campos", bus);
    engine.CreateObject("Door").SetTag("door");  // far off: the passengers never reach the bus
    engine.Find("Door")->GetTransform().SetPosition({500, 0, 0});
    GameObject& canvas = engine.CreateObject("Canvas");
    bar = &engine.CreateObject("Bar", &canvas).AddComponent<tw::Image>();
    bar->fillAmount = 0.0f;
    controls = &engine.CreateObject("Controls", &canvas);
    bay = &engine.CreateObject("Bay");
    engine.CreateObject("Sign", bay);
    engine.CreateObject("Coins", bay);
    GameObject& markers = engine.CreateObject("Markers", bay);
    for (int i = 0; i < 4; ++i) {
      const std::string tag = "park" + std::to_string(i + 1);
      marker[i] = &engine.CreateObject(tag, &markers);
      marker[i]->SetTag(tag);
    }
    // Without the group the bay has no child named passenger, the faulty layout that one test
    // needs.
    if (group) {
      GameObject& g = engine.CreateObject("passenger", bay);
      for (int i = 0; i < passengers; ++i) {
        GameObject& figure = engine.CreateObject("Passenger" + std::to_string(i), &g);
        // Figures start disabled, so an enabled one later shows that boarding set it off.
        figure.AddComponent<characterMovement>().SetEnabled(false);
        figure.AddComponent<tw::Animator>();
      }
    }
    parking = &bus->AddComponent<checkparking>();
    parking->parkingbar = &bar->Object();
    parking->controls = controls;
    parking->campos = &engine.CreateObject("Cameras").AddComponent<CameraController>();
    engine.Frame(frame);
  }
  // Reports the bus in each marker but `except`; -1 matches no index, so all four are held.
  void Hold(int except = -1) {
    for (int i = 0; i < 4; ++i)
      if (i != except) parking->OnTriggerStay(*marker[i]);
  }
  // The bus stays in the markers for `n` physics steps (each step's contacts before it).
  void Steps(long n, bool holding = true) {
    const long until = engine.GetTime().steps + n;
    // Counts steps, not frames: at 1/144 s a frame one step takes 2.88 frames on average, so
    // contacts may be repeated before a step falls due.
    while (engine.GetTime().steps < until) {
      if (holding) Hold();
      engine.Frame(frame);
    }
  }
  // Rounds because the division can land just below a whole number; 4.4 s is 220 steps.
  void Seconds(double s) { Steps(std::lround(s / kStep)); }
  // The lookup is used without a null test, so `i` has to be below the number of passengers the
  // fixture was built with.
  bool Walking(int i) const {
    GameObject* figure = bay->Find("passenger/Passenger" + std::to_string(i));
    return figure->GetComponent<characterMovement>()->Enabled() &&
           figure->GetComponent<tw::Animator>()->GetBool("iswalk");
  }

  double frame;
  // Declared before the engine, so it is built first and destroyed after it, and hears what the
  // engine logs while starting up and shutting down.
  LogCapture log;
  tw::EngineHost engine;
  GameObject* bus;
  tw::RigidBody* body;
  tw::Image* bar;
  GameObject* controls;
  GameObject* bay;
  GameObject* marker[4];
  checkparking* parking;
};

TEST(checkparking, AHeldBayFillsTheBarInTwentyStepsThenHoldsTheBusForBoarding) {
  BayStop s;
  s.Steps(10);
  EXPECT_NEAR(s.bar->fillAmount, 0.5f, 1e-5f);
  s.Steps(10);
  EXPECT_FLOAT_EQ(s.bar->fillAmount, 1.0f);
  EXPECT_FALSE(checkparking::parksucces);
  // The bar gains 0.05 a step and is full at step 20; the hold begins one step later.
  s.Steps(1);
  EXPECT_TRUE(checkparking::parksucces);
  EXPECT_EQ(s.bar->fillAmount, 0.0f);
  EXPECT_FALSE(s.controls->ActiveSelf());
  EXPECT_TRUE(s.body->IsKinematic());
  EXPECT_EQ(s.parking->ParkingObject(), s.bay);
  EXPECT_FALSE(s.bay->Child(0)->ActiveSelf());
  EXPECT_FALSE(s.bay->Child(1)->ActiveSelf());
  EXPECT_TRUE(s.Walking(0));
  EXPECT_FALSE(s.Walking(1));
  // The first passenger sets off with the hold. The second is still waiting 0.95 s later, and both
  // others walk by 1.05 s.
  s.Seconds(0.95);
  EXPECT_FALSE(s.Walking(1));
  s.Seconds(0.1);
  EXPECT_TRUE(s.Walking(1));
  EXPECT_TRUE(s.Walking(2));
}

TEST(checkparking, HandsTheControlsBackAbout4Point5SecondsAfterTheBarWasFullAndOnlyOnce) {
  BayStop s;
  s.body->SetVelocity({0, 0, 4});  // came in rolling
  s.Steps(21);
  s.Seconds(4.4);
  EXPECT_FALSE(s.controls->ActiveSelf());
  s.Seconds(0.2);
  EXPECT_TRUE(s.controls->ActiveSelf());
  EXPECT_FALSE(s.body->IsKinematic());
  // The speed of 4 from before the hold must not return once the body is no longer kinematic.
  EXPECT_EQ(s.body->Velocity(), glm::vec3(0.0f));
  EXPECT_FALSE(checkparking::parksucces);
  // Still inside the markers: a bay that has boarded does not take the bus again.
  s.Seconds(2.0);
  // Two seconds are 100 steps, five times what a fresh bay needs to fill the bar.
  EXPECT_EQ(s.bar->fillAmount, 0.0f);
  EXPECT_TRUE(s.controls->ActiveSelf());
  EXPECT_FALSE(s.bay->Child(0)->ActiveSelf());
}

TEST(checkparking, LeavingAMarkerHalfwayEmptiesTheBarAndReenteringStartsFromNothing) {
  BayStop s;
  s.Steps(10);
  s.parking->OnTriggerExit(*s.marker[2]);
  s.engine.Frame(kStep);
  EXPECT_EQ(s.bar->fillAmount, 0.0f);
  for (int i = 0; i < 5; ++i) {
    s.Hold(2);  // marker 3 stays empty
    s.engine.Frame(kStep);
  }
  EXPECT_EQ(s.bar->fillAmount, 0.0f);
  // The steps with only three markers held added nothing, so four full ones give 4 * 0.05 = 0.2.
  s.Steps(4);
  EXPECT_NEAR(s.bar->fillAmount, 0.2f, 1e-5f);
}

// Held and let go at the same step whatever the frame rate: a replayed shift boards where it did.
// (Frames of at most one step each, so that the step it happens in is seen.)
TEST(checkparking, HoldsAndLetsTheBusGoAtTheSameStepsAtAnyFrameRate) {
  auto stepsOfBoarding = [](double frame) {
    BayStop s(3, true, frame);
    const long start = s.engine.GetTime().steps;
    long held = 0, released = 0;
    // The cap of 1000 steps ends the loop if the bus is never released; 0 stands for not seen yet.
    while (released == 0 && s.engine.GetTime().steps - start < 1000) {
      s.Steps(1);
      if (!held && s.body->IsKinematic()) held = s.engine.GetTime().steps - start;
      if (held && !s.body->IsKinematic()) released = s.engine.GetTime().steps - start;
    }
    return std::pair(held, released);
  };
  const auto atFifty = stepsOfBoarding(kStep);
  // Held at step 21, then for 225 steps of 0.02 s, which is 4.5 s.
  EXPECT_EQ(atFifty, std::pair(21L, 21L + 225L));
  EXPECT_EQ(stepsOfBoarding(1.0 / 60.0), atFifty);
  EXPECT_EQ(stepsOfBoarding(1.0 / 144.0), atFifty);
}

TEST(checkparking, ABayWithFewerPassengersBoardsThoseItHas) {
  BayStop s(2);
  s.Steps(21);
  s.Seconds(1.1);
  EXPECT_TRUE(s.Walking(0));
  EXPECT_TRUE(s.Walking(1));
  // 1.1 + 3.5 = 4.6 s, just past the usual 4.5: a missing third passenger does not prolong the
  // stop.
  s.Seconds(3.5);
  EXPECT_TRUE(s.controls->ActiveSelf());
}

TEST(checkparking, ABayWithoutPassengersIsADataErrorAndLetsTheBusGo) {
  BayStop s(0, false);
  s.Steps(21);
  // One step after the hold was due, the missing group has been logged and the bus is free again,
  // without the 4.5 s wait.
  s.Steps(1);
  EXPECT_TRUE(s.log.Contains("Bay: no child \"passenger\""));
  EXPECT_FALSE(checkparking::parksucces);
  EXPECT_TRUE(s.controls->ActiveSelf());
  EXPECT_FALSE(s.body->IsKinematic());
}

TEST(checkparking, ACarLeavingTheTriggerGetsBackItsOwnSpeed) {
  BayStop s;
  auto car = [&](const char* name, float speed) {
    GameObject& c = s.engine.CreateObject(name);
    c.SetTag("trafic");
    c.AddComponent<tw::NavAgent>().speed = speed;
    return &c.AddComponent<tw::TrafficMover>();
  };
  // Different speeds, with both cars stopped at once, show that each speed is kept per car and not
  // in one shared value.
  tw::TrafficMover* slow = car("Slow", 5.0f);
  tw::TrafficMover* fast = car("Fast", 8.0f);
  s.engine.Frame(kStep);
  s.parking->OnTriggerEnter(slow->Object());
  s.parking->OnTriggerEnter(fast->Object());
  EXPECT_EQ(slow->Speed(), 0.0f);
  EXPECT_EQ(fast->Speed(), 0.0f);
  s.parking->OnTriggerExit(slow->Object());
  EXPECT_EQ(slow->Speed(), 5.0f);
  EXPECT_EQ(fast->Speed(), 0.0f);
  s.parking->OnTriggerExit(fast->Object());
  EXPECT_EQ(fast->Speed(), 8.0f);
}

TEST(checkparking, ABuildingHitSoundsTheCrashOnceAndOpensTheCrashedDialog) {
  BayStop s;
  GameObject& board = s.engine.CreateObject("SoundManager");
  auto* effects = &s.engine.CreateObject("Effects", &board).AddComponent<tw::AudioSource>();
  auto& sound = board.AddComponent<SoundManager>();
  sound.source2 = effects;
  sound.crashclip = tw::FindClip("crash");
  GameObject& outcome = s.engine.CreateObject("Outcome");
  auto& gamecond = outcome.AddComponent<GameCompleteScript>();
  gamecond.CrashedDialoge = &s.engine.CreateObject("Crashed");
  gamecond.CrashedDialoge->SetActive(false);
  GameObject& engineSound = s.engine.CreateObject("EngineSound", s.bus);
  s.parking->sound = &sound;
  s.parking->gamecond = &gamecond;
  s.parking->heliSound = &engineSound;
  GameObject& terminal = s.engine.CreateObject("Terminal");
  terminal.SetTag("building");
  s.engine.Frame(kStep);
  s.parking->OnCollisionEnter(terminal);
  // The first contact leaves the terminal Untagged, so the second one finds no building and sounds
  // nothing.
  s.parking->OnCollisionEnter(terminal);
  EXPECT_EQ(effects->OneShotsStarted(), 1);
  EXPECT_TRUE(gamecond.CrashedDialoge->ActiveSelf());
  EXPECT_EQ(s.engine.GetTime().timeScale, 0.0);
  EXPECT_FALSE(engineSound.ActiveSelf());
  EXPECT_EQ(terminal.Tag(), "Untagged");
}

}  // namespace
