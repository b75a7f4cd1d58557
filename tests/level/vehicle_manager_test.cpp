/*
 * Checks which aircraft is flown and where it starts, and which level container a mode switches
 * on. Hangar builds levels, aircraft, camera and controls in code; a test writes its preferences
 * and then calls Placed, which runs one frame and returns the selected aircraft. LevelSet stages
 * its objects instead, so that the choice of container is made when they are committed, with no
 * frame run. Bad preferences and a container left unset are expected to log a data error and fall
 * back to something playable.
 */
#include "level/vehicle_manager.h"

#include <gtest/gtest.h>

#include "controls/aeroplane_user_control_4axis.h"
#include "controls/game_control.h"
#include "level/aeroplane_controller.h"
#include "level/level_set_for_mode.h"
#include "platform/core/engine_host.h"
#include "platform/physics/rigid_body.h"
#include "state/progress_keys.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// Three levels whose start positions lie 100 apart and face different ways, three aircraft
// (all inactive), a follow camera and a control panel.
struct Hangar {
  Hangar() {
    // With an empty physics step the rigid bodies are not moved during the frame in Placed, so
    // positions can be compared closely with the start.
    engine.SetPhysicsStep([](double) {});
    levels = &engine.CreateObject("Levels");
    for (int l = 1; l <= 3; ++l) {
      GameObject& level = engine.CreateObject("Level" + std::to_string(l), levels);
      level.SetActive(false);
      engine.CreateObject("CheckPoints", &level);
      GameObject& start = engine.CreateObject("PlanePosition", &level);
      // Level 3 starts at x = 300 facing 90 degrees, so a start taken from another level fails
      // both the position and the rotation check.
      start.GetTransform().SetLocalPosition({100.0f * l, 0, 0});
      start.GetTransform().SetLocalRotation(tw::EulerDegrees({0, 30.0f * l, 0}));
    }
    GameObject& camera = engine.CreateObject("Main Camera");
    cam = &camera.AddComponent<tw::FollowCamera>();
    controls = &engine.CreateObject("Gameplay").AddComponent<GameControl>();
    GameObject& list = engine.CreateObject("Aircraft");
    for (const char* name : {"Trainer", "Jet", "Biplane"}) {
      GameObject& a = engine.CreateObject(name, &list);
      a.AddComponent<tw::RigidBody>();
      a.AddComponent<AeroplaneController>();
      a.AddComponent<AeroplaneUserControl4Axis>();
      engine.CreateObject("CameraTarget", &a);
      // Every aircraft starts inactive, so an active one was switched on by the manager.
      a.SetActive(false);
    }
    manager = &list.AddComponent<VehicleManager>();
    manager->LevelManagerParent = levels;
    manager->cam = cam;
    manager->controls = controls;
  }
  // Preferences must be written before this call, since the placement reads them.
  GameObject* Placed() {
    engine.Frame(1.0 / 60);
    return manager->SelectedVehicle();
  }

  tw::EngineHost engine;
  GameObject* levels;
  tw::FollowCamera* cam;
  GameControl* controls;
  VehicleManager* manager;
};

struct Choice {
  int vehicle;  // -2: never chosen
  int lockValue;
  int levelno;
  const char* placed;
  int startLevel;
  const char* error;  // "" for none
};

class Placement : public ::testing::TestWithParam<Choice> {};

TEST_P(Placement, FliesTheChosenOwnedAircraftFromTheLevelsStart) {
  const Choice& c = GetParam();
  LogCapture log;
  Hangar h;
  // For -2 the key is left unwritten, as opposed to -1, which is stored and must be reported as an
  // error.
  if (c.vehicle != -2) h.engine.GetPrefs().SetInt(keys::kVehicle, c.vehicle);
  if (c.vehicle >= 0) h.engine.GetPrefs().SetInt(keys::OwnershipKey(c.vehicle), c.lockValue);
  h.engine.GetPrefs().SetInt(keys::kLevelNo, c.levelno);
  GameObject* aircraft = h.Placed();
  ASSERT_NE(aircraft, nullptr);
  EXPECT_EQ(aircraft->Name(), c.placed);
  EXPECT_TRUE(aircraft->ActiveSelf());
  // Level numbers start at 1 and child indices at 0.
  const GameObject* start = h.levels->Child(c.startLevel - 1)->Find("PlanePosition");
  EXPECT_NEAR(glm::distance(aircraft->GetTransform().Position(), start->GetTransform().Position()),
              0.0f, 1e-4f);
  // A quaternion and its negative are the same rotation, hence the absolute value. Facing 30
  // degrees off would give cos 15, about 0.966, and fail.
  EXPECT_NEAR(
      std::abs(glm::dot(aircraft->GetTransform().Rotation(), start->GetTransform().Rotation())),
      1.0f, 1e-5f);
  EXPECT_EQ(h.cam->Target(), aircraft->Find("CameraTarget"));
  EXPECT_EQ(h.controls->AirControls(), aircraft->GetComponent<AeroplaneUserControl4Axis>());
  // Rows without an error demand an empty log, so a fallback for an aircraft not owned has to be
  // silent.
  if (*c.error)
    EXPECT_TRUE(log.Contains(c.error)) << c.error;
  else
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

// The two fallbacks are independent: level 9 leads to the start of level 1 but keeps the Jet,
// which is owned, while vehicle 7 leads to the Trainer.
INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(
        Choice{-2, 0, 1, "Trainer", 1, ""},  // a fresh install
        Choice{2, 1, 3, "Biplane", 3, ""},
        Choice{1, 0, 2, "Trainer", 2, ""},  // shown in the garage but never bought
        Choice{1, 2, 2, "Trainer", 2, ""},  // only 1 means owned
        Choice{0, 0, 2, "Trainer", 2, ""},  // the first aircraft is always the player's
        Choice{7, 1, 1, "Trainer", 1,
               "data error: \"vehicle\" 7 names no aircraft of \"Aircraft\""},
        Choice{-1, 1, 1, "Trainer", 1, "data error: \"vehicle\" -1 names no aircraft"},
        Choice{1, 1, 9, "Jet", 1, "data error: \"levelno\" 9 names no level of \"Levels\""},
        Choice{1, 1, 0, "Jet", 1, "data error: \"levelno\" 0 names no level"}));

TEST(Placement, ReadsTheStartOfALevelThatIsNotActiveYet) {
  Hangar h;
  h.engine.GetPrefs().SetInt(keys::kLevelNo, 2);
  // Guards the premise: if level 2 were active already, the test would prove nothing about
  // inactive levels.
  ASSERT_FALSE(h.levels->Child(1)->ActiveSelf());
  EXPECT_NEAR(h.Placed()->GetTransform().Position().x, 200.0f, 1e-4f);
}

// The "Level" scene's two level containers, inactive in the data, built the way a scene load
// builds them: every field set before anything is created.
struct LevelSet {
  // The preference is stored first and the fields are set before CommitStaged, because the choice
  // is made during the commit; a field set later would come too late.
  LevelSet(int mode, bool withTraining) {
    engine.GetPrefs().SetInt(keys::kMode, mode);
    GameObject& root = engine.StageRoot("Levels");
    GameObject& training = engine.CreateDormant("Training", root);
    GameObject& classic = engine.CreateDormant("Classic", root);
    training.SetActive(false);
    classic.SetActive(false);
    GameObject& list = engine.StageRoot("Aircraft");
    vehicles = &list.AddComponent<VehicleManager>();
    set = &root.AddComponent<LevelSetForMode>();
    // Without training the pointer stays null, as in a scene that has no lessons.
    set->training = withTraining ? &training : nullptr;
    set->other = &classic;
    set->vehicles = vehicles;
    engine.CommitStaged();
  }
  bool On(const char* path) { return engine.Find(path)->ActiveInHierarchy(); }

  tw::EngineHost engine;
  VehicleManager* vehicles;
  LevelSetForMode* set;
};

TEST(LevelSetForMode, SwitchesOnTheModesLevelsForThePlacementBeforeAnythingStarts) {
  // Of the four modes only training gets the Training container; the others share Classic.
  for (int mode : {0, 1, 2, 3}) {
    SCOPED_TRACE(mode);
    LevelSet s(mode, true);
    const char* chosen = mode == keys::kTraining ? "Levels/Training" : "Levels/Classic";
    const char* notChosen = mode == keys::kTraining ? "Levels/Classic" : "Levels/Training";
    EXPECT_TRUE(s.On(chosen));
    EXPECT_FALSE(s.On(notChosen));
    EXPECT_EQ(s.vehicles->LevelManagerParent.get(), s.engine.Find(chosen));
  }
}

TEST(LevelSetForMode, AChallengeSceneHasNoTrainingLessons) {
  // The capture starts before LevelSet is built, since the error is logged inside its constructor.
  LogCapture log;
  LevelSet s(keys::kTraining, false);
  EXPECT_TRUE(log.Contains("data error: Levels: LevelSetForMode.training is not set"));
  // Even in training mode the other container is switched on and handed to the vehicle manager, so
  // an aircraft still has levels to start from.
  EXPECT_TRUE(s.On("Levels/Classic"));
  EXPECT_EQ(s.vehicles->LevelManagerParent.get(), s.engine.Find("Levels/Classic"));
}

}  // namespace
