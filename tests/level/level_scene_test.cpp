// A small level scene loaded from data the way the game loads one: the mode's levels chosen before
// anything starts, the aircraft placed, and the control set-up walked through its buttons.

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "controls/aeroplane_user_control_4axis.h"
#include "platform/core/engine_host.h"
#include "platform/render/follow_camera.h"
#include "state/constants.h"
#include "state/progress_keys.h"
#include "test_support.h"

namespace {

// A wrong path given to On or Press fails at once, because the result of Find is used without a
// check.
struct LevelScene {
  explicit LevelScene(int mode) {
    RegisterGameTypes();
    // Mode and level number go into the preferences before LoadNow, because the scene chooses its
    // levels and aircraft from them as it loads.
    engine.GetPrefs().SetInt(keys::kMode, mode);
    engine.GetPrefs().SetInt(keys::kLevelNo, 1);
    engine.Scenes().SetBuildList({{"Level", "level_play.json"}}, TILTWING_TEST_DATA "/scenes");
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, 0));
    // The tests look at the scene after one frame, once its components have had their first turn.
    engine.Frame(1.0 / 60);
  }
  // baseMatrix is static and outlives the engine, so it goes back to identity here; otherwise a
  // calibration made in one test would tilt the controls of the next.
  ~LevelScene() { AeroplaneUserControl4Axis::baseMatrix = glm::mat4(1.0f); }
  bool On(const char* path) { return engine.Find(path)->ActiveInHierarchy(); }
  void Press(const char* path) { engine.Find(path)->GetComponent<tw::Button>()->Press(); }

  tw::EngineHost engine;
};

TEST(LevelScene, TheModesLevelAndAircraftAreReadyBeforePlay) {
  struct Case {
    int mode;
    const char* level;
    glm::vec3 start;
  };
  // The two starts lie about 51 units apart, so an aircraft placed from the other mode's level
  // misses the 1e-4 tolerance by far.
  for (const Case& c : {Case{keys::kTraining, "Levels/Training/Lesson1", {0, 0, 10}},
                        Case{keys::kClassic, "Levels/Classic/Level1", {50, 0, 0}}}) {
    SCOPED_TRACE(c.mode);
    LevelScene s(c.mode);
    EXPECT_TRUE(s.On(c.level));
    EXPECT_FALSE(s.On(c.mode == keys::kTraining ? "Levels/Classic" : "Levels/Training"));
    EXPECT_TRUE(s.On("Aircraft/Trainer"));
    EXPECT_NEAR(
        glm::distance(s.engine.Find("Aircraft/Trainer")->GetTransform().Position(), c.start), 0.0f,
        1e-4f);
    EXPECT_EQ(s.engine.Find("Main Camera")->GetComponent<tw::FollowCamera>()->Target(),
              s.engine.Find("Aircraft/Trainer/CameraTarget"));
    EXPECT_EQ(s.engine.GetTime().timeScale, 0.0);
    EXPECT_TRUE(s.On("Canvas/ObjectiveDialog"));
  }
}

TEST(LevelScene, TheSetUpButtonsLeadToTheCalibrationAndStartTime) {
  LevelScene s(keys::kClassic);
  s.Press("Canvas/ObjectiveDialog/OkButton");
  EXPECT_FALSE(s.On("Canvas/ObjectiveDialog"));
  s.Press("Canvas/ControlDialog/TiltButton");
  EXPECT_FALSE(s.On("Canvas/ControlDialog"));
  EXPECT_TRUE(s.On("Canvas/CalibrationDialog"));
  // The tilt button already sets starttime, but timeScale is still 0, so no game time passes until
  // the calibration's OK button sets it to 1.
  EXPECT_TRUE(Constants::starttime);
  EXPECT_EQ(s.engine.GetTime().timeScale, 0.0);
  s.Press("Canvas/CalibrationDialog/OkButton");
  EXPECT_FALSE(s.On("Canvas/CalibrationDialog"));
  EXPECT_EQ(s.engine.GetTime().timeScale, 1.0);
}

}  // namespace
