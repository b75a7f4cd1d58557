#include "level/air_craft_working.h"

#include <gtest/gtest.h>

#include "level/aeroplane_controller.h"
#include "level/level_manager.h"
#include "level_dialogs.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/animation.h"
#include "state/event_manager.h"
#include "test_support.h"

namespace {

using tw::ContactKind;
using tw::GameObject;

// An aircraft standing on the ground (altitude 0) with the panel labels its rules write, the
// level outcome, and tagged objects to touch. Physics does not run: contacts are handed in.
struct Flight : LevelDialogs {
  Flight(int mode, int levelno, int rings = 0) : LevelDialogs(mode, levelno) {
    engine.SetPhysicsStep([](double) {});
    LevelManager::TotalRings = rings;
    aircraft = &engine.CreateObject("Aircraft");
    body = &aircraft->AddComponent<tw::RigidBody>();
    aircraft->AddComponent<AeroplaneController>();
    rules = &aircraft->AddComponent<AirCraftWorking>();
    rules->gamecond = outcome;
    rules->cointext = Dialog("Panel/CheckpointPanel/Counter")->GetComponent<tw::Text>();
    rules->CashText = Dialog("Panel/Cash");
    rules->RewardText = Dialog("Panel/Reward");
    rules->warningText = Dialog("Panel/Warning");
    rules->particles = &engine.CreateObject("Smoke");
    rules->particles->SetActive(false);
    engine.Frame(0.0);
  }
  GameObject& Tagged(const char* tag) {
    GameObject& o = engine.CreateObject(tag);
    o.SetTag(tag);
    return o;
  }
  void Touch(ContactKind kind, GameObject& other) {
    engine.Contacts().Push(kind, *aircraft, other);
    engine.Contacts().Dispatch();
  }

  GameObject* aircraft;
  tw::RigidBody* body;
  AirCraftWorking* rules;
};

TEST(CheckPoint, PaysAtOnceAndSwitchesOnTheNextHalfASecondLater) {
  Flight f(keys::kClassic, 1, 7);
  f.prefs().SetInt(keys::kCash, 100);
  int raised = 0;
  auto token = EventManager::NextCheckPoint.Subscribe([&] { ++raised; });
  GameObject& ring = f.Tagged("checkpoint");
  tw::Ref<GameObject> ringRef(&ring);
  f.Touch(ContactKind::TriggerEnter, ring);
  EXPECT_EQ(f.Pref(keys::kCash), 600);  // stored the moment it is earned
  EXPECT_EQ(AirCraftWorking::TotalLevelCash, 500);
  EXPECT_EQ(f.Text("Panel/Reward"), "+ 500");
  EXPECT_EQ(f.Text("Panel/Cash"), "500");
  EXPECT_EQ(f.Text("Panel/CheckpointPanel/Counter"), "1 / 7");
  EXPECT_TRUE(f.rules->RewardText->GetComponent<tw::Animation>()->IsPlaying());
  f.Touch(ContactKind::TriggerEnter, ring);  // retagged: no second award
  EXPECT_EQ(f.Pref(keys::kCash), 600);
  RunSeconds(f.engine, 0.45);
  EXPECT_FALSE(ringRef);
  EXPECT_EQ(raised, 0);
  RunSeconds(f.engine, 0.1);
  EXPECT_EQ(raised, 1);
  EventManager::NextCheckPoint.Unsubscribe(token);
}

struct Poles {
  int mode;
  int rings;
  int passed;
  bool lessonPassed;
};

class LastCheckPoint : public ::testing::TestWithParam<Poles> {};

TEST_P(LastCheckPoint, PassesTheLessonOnlyInTraining) {
  const Poles& p = GetParam();
  Flight f(p.mode, 3, p.rings);
  for (int i = 0; i < p.passed; ++i) f.Touch(ContactKind::TriggerEnter, f.Tagged("checkpoint"));
  EXPECT_EQ(f.Pref(keys::kCash), 500 * p.passed + (p.lessonPassed ? 1500 : 0));
  EXPECT_EQ(f.Showing("CongratsDialog"), p.lessonPassed);
  EXPECT_FALSE(f.Showing("LevelCompleteDialog"));
  EXPECT_EQ(f.Text("Panel/CheckpointPanel/Counter"),
            std::to_string(p.passed) + " / " + std::to_string(LevelManager::TotalRings));
}

INSTANTIATE_TEST_SUITE_P(Table, LastCheckPoint,
                         ::testing::Values(Poles{keys::kClassic, 7, 7, false},
                                           Poles{keys::kTraining, 3, 3, true},
                                           Poles{keys::kTraining, 3, 2, false},
                                           Poles{keys::kTraining, 0, 2, false}));

TEST(RunwayMarkers, WarnFromTheSecondOnForTwoSeconds) {
  Flight f(keys::kClassic, 1);
  f.Touch(ContactKind::TriggerEnter, f.Tagged("runwayahead"));
  EXPECT_FALSE(f.rules->warningText->ActiveSelf());
  f.Touch(ContactKind::TriggerEnter, f.Tagged("runwayahead"));
  EXPECT_TRUE(f.rules->warningText->ActiveSelf());
  EXPECT_EQ(f.Text("Panel/Warning"), "Reduce Speed");
  RunSeconds(f.engine, 1.9);
  EXPECT_TRUE(f.rules->warningText->ActiveSelf());
  RunSeconds(f.engine, 0.2);
  EXPECT_FALSE(f.rules->warningText->ActiveSelf());
  EXPECT_EQ(f.Text("Panel/Warning"), "");
}

enum class Before { Nothing, Building, TimeUp, Failed };

struct Parking {
  Before before;
  float speed;
  bool completes;
};

class ParkingArea : public ::testing::TestWithParam<Parking> {};

TEST_P(ParkingArea, PaysAndCompletesOnlyAtRestWhileTheLevelIsOpen) {
  const Parking& p = GetParam();
  Flight f(keys::kChallenge, 3);
  f.body->SetVelocity({0, 0, p.speed});
  if (p.before == Before::Building) f.Touch(ContactKind::CollisionEnter, f.Tagged("building"));
  if (p.before == Before::TimeUp) f.outcome->TimeUp();
  if (p.before == Before::Failed) f.outcome->LevelFail();
  GameObject& area = f.Tagged("parking");
  f.Touch(ContactKind::TriggerStay, area);
  EXPECT_EQ(f.Pref(keys::kCash), p.completes ? 9900 : 0);
  EXPECT_EQ(f.Showing("LevelCompleteDialog"), p.completes);
  EXPECT_EQ(area.ActiveSelf(), !p.completes);
}

INSTANTIATE_TEST_SUITE_P(Table, ParkingArea,
                         ::testing::Values(Parking{Before::Nothing, 0.0f, true},
                                           Parking{Before::Nothing, 0.9f, true},  // below 1
                                           Parking{Before::Nothing, 1.0f, false},
                                           Parking{Before::Building, 0.0f, false},
                                           Parking{Before::TimeUp, 0.0f, false},
                                           Parking{Before::Failed, 0.0f, false}));

TEST(Crash, ShowsTheEffectAndFailsOnceAfterTheDelay) {
  Flight f(keys::kClassic, 2);
  f.Touch(ContactKind::TriggerEnter, f.Tagged("building"));
  f.Touch(ContactKind::CollisionEnter, f.Tagged("building"));
  EXPECT_TRUE(f.rules->particles->ActiveSelf());
  RunSeconds(f.engine, 2.2);
  EXPECT_FALSE(f.Showing("LevelFailDialog"));
  RunSeconds(f.engine, 0.2);
  EXPECT_TRUE(f.Showing("LevelFailDialog"));
}

TEST(Crash, AWreckPassesNoLesson) {
  Flight f(keys::kTraining, 1);
  f.Touch(ContactKind::CollisionEnter, f.Tagged("building"));
  f.Touch(ContactKind::TriggerEnter, f.Tagged("takeoff"));
  f.Touch(ContactKind::TriggerStay, f.Tagged("runwaypark"));
  EXPECT_FALSE(f.Showing("CongratsDialog"));
  EXPECT_EQ(f.Pref(keys::kCash), 0);
}

TEST(TakeOff, MarkersPassOrFailTheLessonOnce) {
  Flight f(keys::kTraining, 2);
  f.Touch(ContactKind::TriggerEnter, f.Tagged("takeoff"));
  f.Touch(ContactKind::TriggerEnter, f.Tagged("takeoff"));
  f.Touch(ContactKind::TriggerStay, f.Tagged("runwaypark"));
  EXPECT_TRUE(f.Showing("CongratsDialog"));
  EXPECT_EQ(f.Pref(keys::kCash), 1000);  // one lesson bonus

  Flight g(keys::kTraining, 1);
  g.Touch(ContactKind::TriggerEnter, g.Tagged("takeofffail"));
  EXPECT_TRUE(g.Showing("LevelFailDialog"));
  EXPECT_FALSE(g.rules->particles->ActiveSelf());
  g.Touch(ContactKind::TriggerEnter, g.Tagged("takeoff"));
  EXPECT_FALSE(g.Showing("CongratsDialog"));
}

TEST(LevelCash, StartsAtZeroInEveryLevel) {
  Flight f(keys::kClassic, 1);
  AirCraftWorking::TotalLevelCash = 4200;  // what the last level earned
  f.engine.CreateObject("NextLevelsAircraft").AddComponent<AirCraftWorking>();
  f.engine.Frame(0.0);
  EXPECT_EQ(AirCraftWorking::TotalLevelCash, 0);
}

}  // namespace
