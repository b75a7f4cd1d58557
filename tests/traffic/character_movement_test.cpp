/*
 * Walks passengers to a bus or to a drop-off point, frame by frame, and checks where they stand,
 * whether they boarded and what that did to the cash, the cheer and the dollar animation. The
 * Boarding fixture builds the bus, door, sound board and cash display, and replaces physics with
 * an empty step, so the walkers move by their own code alone. Walking covers 3.6 units per second
 * of game time.
 */
#include "traffic/character_movement.h"
#include "platform/core/engine_host.h"

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "platform/audio/audio_clips.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/render/animation.h"
#include "presentation/sound_manager.h"
#include "test_support.h"
#include "traffic/passenger_drop_movement.h"

namespace {

using tw::GameObject;

// A bus side on at x = 1.3 with its door just outside, passengers waiting 4 units off at +x.
struct Boarding {
  Boarding() {
    RegisterGameTypes();
    engine.SetPhysicsStep([](double) {});
    GameObject& bus = engine.CreateObject("Bus");
    bus.SetTag("Player");
    auto& hull = bus.AddComponent<tw::Collider>();
    // Half the width puts the side at x = 1.3, so a reach of one unit lets a passenger board from
    // x = 2.3.
    hull.size = {2.6f, 2.0f, 10.0f};
    hull.center = {0, 1, 0};
    GameObject& door = engine.CreateObject("door");
    door.SetTag("door");
    door.GetTransform().SetPosition({1.5f, 0.9f, 0});
    GameObject& board = engine.CreateObject("SoundManager");
    effects = &engine.CreateObject("Effects", &board).AddComponent<tw::AudioSource>();
    auto& sound = board.AddComponent<SoundManager>();
    sound.source2 = effects;
    sound.hurrahSound = tw::FindClip("cheer");
    GameObject& hud = engine.CreateObject("Cash");
    cash = &hud.AddComponent<tw::Text>();
    dollar = &hud.AddComponent<tw::Animation>();
    dollar->duration = 5.0f;  // still playing when the next passenger boards
  }
  // A yaw of 270 faces the bus and 90 faces away from it.
  characterMovement& Passenger(const std::string& name, float z, float yaw) {
    GameObject& p = engine.CreateObject(name);
    p.GetTransform().SetPosition({5.3f, 0.9f, z});
    p.GetTransform().SetRotation(tw::EulerDegrees({0, yaw, 0}));
    auto& walk = p.AddComponent<characterMovement>();
    walk.dollar = &hud();
    walk.cashtext = cash;
    return walk;
  }
  GameObject& hud() { return cash->Object(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(1.0 / 60.0);
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(tw::Time::kFixedDelta);
  }

  tw::EngineHost engine;
  tw::AudioSource* effects;
  tw::Text* cash;
  tw::Animation* dollar;
};

TEST(characterMovement, WalksAStepOfSevenHundredthsToTheDoorAndBoardsWithinAUnitOfTheBus) {
  Boarding b;
  b.engine.GetPrefs().SetInt("cash", 200);
  GameObject& p = b.Passenger("P", 0, 270).Object();  // facing -x, the bus
  b.Steps(10);
  EXPECT_NEAR(p.GetTransform().Position().x, 5.3f - 0.72f, 1e-4f);
  // Stands still while the game is frozen (a pause): it walks in game time.
  b.engine.GetTime().timeScale = 0.0;
  b.Frames(30);
  EXPECT_NEAR(p.GetTransform().Position().x, 5.3f - 0.72f, 1e-4f);
  b.engine.GetTime().timeScale = 1.0;
  // 2.28 units remain to x = 2.3, which takes 32 steps of 0.072; 50 leave room to spare.
  b.Steps(50);
  EXPECT_FALSE(p.ActiveSelf());
  // Boarded at the first step that put the bus side within reach: x <= 2.3.
  EXPECT_GT(p.GetTransform().Position().x, 2.3f - 0.073f);
  EXPECT_EQ(b.engine.GetPrefs().GetInt("cash"), 700);
  EXPECT_EQ(b.cash->text, "700");
  EXPECT_EQ(b.effects->OneShotsStarted(), 1);
  EXPECT_TRUE(b.dollar->IsPlaying());
}

TEST(characterMovement, ThreePassengersPayFifteenHundredWithOneCheerEach) {
  Boarding b;
  for (int i = 0; i < 3; ++i) b.Passenger("P" + std::to_string(i), -1.0f + i, 270);
  // The animation set off by the first passenger lasts 5 seconds and these steps only 1.5, so
  // later ones board while it still plays.
  b.Steps(75);
  EXPECT_EQ(b.engine.GetPrefs().GetInt("cash"), 1500);
  EXPECT_EQ(b.effects->OneShotsStarted(), 3);
}

TEST(characterMovement, APassengerFacingAwayStopsAtTheDoorAndDoesNotBoard) {
  Boarding b;
  GameObject& p = b.Passenger("P", 0, 90).Object();
  b.Steps(200);
  EXPECT_TRUE(p.ActiveSelf());
  // The door is 0.2 from the bus side, well within boarding reach, so only the way the passenger
  // faces keeps it out.
  EXPECT_NEAR(glm::length(p.GetTransform().Position() - glm::vec3(1.5f, 0.9f, 0)), 0.0f, 1e-4f);
  EXPECT_EQ(b.engine.GetPrefs().GetInt("cash"), 0);
}

TEST(PassengerDropMovement, FacesTheDropOffPointAndWalksToIt) {
  Boarding b;
  GameObject& lastparking = b.engine.CreateObject("LastParking");
  b.engine.CreateObject("A", &lastparking);
  b.engine.CreateObject("B", &lastparking);
  // Drop is the third child; the other two stay at the origin, where the passenger also starts, so
  // picking either would give no walk.
  b.engine.CreateObject("Drop", &lastparking).GetTransform().SetPosition({0, 0, -3});
  GameObject& p = b.engine.CreateObject("Alighting");
  p.AddComponent<PassengerDropMovement>().lastparking = &lastparking;
  b.Frames(10);
  EXPECT_NEAR(p.GetTransform().Position().z, -0.6f, 1e-4f);
  EXPECT_NEAR(p.GetTransform().Forward().z, -1.0f, 1e-4f);
  b.Frames(100);
  // 110 frames would cover 6.6 units, so ending at -3 shows that the walk stops on its target.
  EXPECT_NEAR(p.GetTransform().Position().z, -3.0f, 1e-4f);
}

}  // namespace
