// Every shipped level layout is flown by the autopilot on a bare range: the level's own template
// under a LevelManager, the trainer with its real input behaviour and contact rules, and the
// panel's throttle, yaw and air-brake controls. No dialogs: time simply runs.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "app/game_types.h"
#include "autopilot/autopilot.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/rigid_body.h"
#include "test_support.h"

namespace {

struct LevelCase {
  const char* level;  // template under assets/templates/levels
  int mode;
  int number;  // its place among its container's levels
};

void PrintTo(const LevelCase& c, std::ostream* os) {
  *os << c.level;
}

// Flies `levelData` as level `number` of `mode` on the range: the game seconds to its end (the
// parking award, or in a lesson its marker or area used up), or a negative number after 400 s.
double SecondsToFly(const nlohmann::json& levelData, int mode, int number, const char* name) {
  RegisterGameTypes();
  LogCapture quiet;
  tw::EngineHost engine;
  engine.GetPrefs().SetInt("Mode", mode);
  engine.GetPrefs().SetInt("levelno", number);
  nlohmann::json scene;
  std::string error;
  EXPECT_TRUE(tw::ReadJsonFile(TILTWING_TEST_DATA "/scenes/autopilot_range.json", scene, error));
  auto& levels = scene["objects"][1]["children"][0]["children"];
  for (int i = 1; i < number; ++i)
    levels.push_back(
        {{"name", "Filler"}, {"active", false}, {"children", {{{"name", "CheckPoints"}}}}});
  levels.push_back(levelData);
  tw::LoadResult result = tw::StageScene(engine, scene, "range", TILTWING_ASSETS_DIR "/templates");
  EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
  if (!result.ok) return -1.0;
  engine.CommitStaged();
  EnsureAutopilot(engine);
  engine.Frame(0.02);
  engine.GetTime().timeScale = 1.0;
  tw::GameObject& level = *engine.Find("Levels/Container")->Child(number - 1);
  tw::GameObject& plane = *engine.Find("Aircraft/Trainer");
  const int rings = static_cast<int>(level.Child(0)->ChildCount()) - 1;
  // Classic and Challenge end with the parking award; a lesson with its marker or area used up
  // and, where it has them, every pole passed.
  auto done = [&] {
    if (mode != 1) return engine.GetPrefs().GetInt("cash") >= rings * 500 + number * 3300;
    if (number >= 3 && number <= 5 && level.Child(0)->ChildCount() > 0) return false;
    for (size_t i = 0; i < level.ChildCount(); ++i) {
      const tw::GameObject& o = *level.Child(i);
      if (o.ActiveInHierarchy() && (o.CompareTag("takeoff") || o.CompareTag("runwaypark")))
        return false;
    }
    return true;
  };
  // Tracing: the closest approach to each ring, to see why one was missed.
  const bool trace = std::getenv("AUTOPILOT_TRACE") != nullptr;
  tw::GameObject* tracked = nullptr;
  float closest = 1e9f;
  glm::vec3 miss{0.0f};
  long frames = 0;
  for (; frames < 50 * 400 && !done(); ++frames) {
    engine.Frame(0.02);
    if (trace && level.Child(0)->ChildCount() > 0) {
      tw::GameObject* ring = level.Child(0)->Child(0);
      if (ring != tracked) {
        if (tracked) printf("  passed after closest %.1f\n", closest);
        tracked = ring;
        closest = 1e9f;
      }
      glm::vec3 d = plane.GetTransform().Position() - ring->GetTransform().Position();
      if (glm::length(d) < closest)
        closest = glm::length(d), miss = d;
      else if (closest < 80 && glm::length(d) > closest + 20) {
        printf("  MISS %s t=%.0f by (%.1f %.1f %.1f)\n", ring->Name().c_str(), frames * 0.02,
               miss.x, miss.y, miss.z);
        closest = 1e9f;
      }
    }
    if (trace && frames % 100 == 0) {
      auto p = plane.GetTransform().Position();
      printf("%s t=%.0f (%.0f %.1f %.0f) v=%.1f left=%zu\n", name, frames * 0.02, p.x, p.y, p.z,
             glm::length(plane.GetComponent<tw::RigidBody>()->Velocity()),
             level.Child(0)->ChildCount());
    }
  }
  if (trace) printf("%s: %.1f s\n", name, frames * 0.02);
  return done() ? frames * 0.02 : -1.0;
}

nlohmann::json LevelTemplate(const std::string& name) {
  nlohmann::json level;
  std::string error;
  EXPECT_TRUE(
      tw::ReadJsonFile(TILTWING_ASSETS_DIR "/templates/levels/" + name + ".json", level, error))
      << error;
  return level;
}

// The same layout seen in a mirror across the runway's centre line: left turns become right ones.
void Mirror(nlohmann::json& o) {
  if (o.contains("position")) o["position"][0] = -o["position"][0].get<double>();
  if (o.contains("rotation")) o["rotation"][1] = -o["rotation"][1].get<double>();
  if (o.contains("children"))
    for (auto& child : o["children"]) Mirror(child);
}

class AutopilotLevels : public ::testing::TestWithParam<LevelCase> {};

TEST_P(AutopilotLevels, FliesItToTheEnd) {
  const LevelCase& c = GetParam();
  const double seconds =
      SecondsToFly({{"template", std::string("levels/") + c.level}}, c.mode, c.number, c.level);
  EXPECT_GT(seconds, 0.0) << c.level << " not flown to its end in 400 s";
}

// Its thumbs on the yaw buttons: letting go of either centres the rudder, so going straight from
// right to left rudder once flew every left turn after a right correction without any.
TEST(AutopilotTurns, ALeftHandCourseTakesAsLongAsItsMirrorImage) {
  nlohmann::json left = LevelTemplate("challenge5");
  nlohmann::json right = left;
  for (auto& child : right["children"]) Mirror(child);
  const double leftSeconds = SecondsToFly(left, 3, 5, "challenge5");
  const double rightSeconds = SecondsToFly(right, 3, 5, "challenge5 mirrored");
  ASSERT_GT(leftSeconds, 0.0);
  ASSERT_GT(rightSeconds, 0.0);
  EXPECT_NEAR(leftSeconds, rightSeconds, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Shipped, AutopilotLevels,
                         ::testing::Values(LevelCase{"classic1", 2, 1}, LevelCase{"classic2", 2, 2},
                                           LevelCase{"classic3", 2, 3},
                                           LevelCase{"challenge1", 3, 1},
                                           LevelCase{"challenge2", 3, 2},
                                           LevelCase{"challenge3", 3, 3},
                                           LevelCase{"lesson1", 1, 1}, LevelCase{"lesson2", 1, 2},
                                           LevelCase{"lesson3", 1, 3}, LevelCase{"lesson4", 1, 4},
                                           LevelCase{"lesson5", 1, 5}, LevelCase{"lesson6", 1, 6}),
                         [](const auto& info) { return std::string(info.param.level); });

// The window's demo goes on by the next button after each completed level, declining the
// rate-us prompt that comes with every second one.
TEST(AutopilotDemo, GoesOnToTheNextLevelAfterEachResult) {
  RegisterGameTypes();
  LogCapture quiet;
  tw::EngineHost engine;
  engine.GetPrefs().SetInt("Mode", 2);
  engine.GetPrefs().SetInt("levelno", 1);
  ASSERT_TRUE(engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR));
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf("Level")));
  EnsureAutopilot(engine).demo = true;
  auto flying = [&](const char* level) {
    const tw::GameObject* o = engine.Find(level);
    return o && o->ActiveInHierarchy();
  };
  long frames = 0;
  for (; frames < 50 * 600 && !flying("Levels/Classic/Level3"); ++frames) engine.Frame(0.02);
  EXPECT_TRUE(flying("Levels/Classic/Level3")) << "after " << frames << " frames";
  EXPECT_EQ(engine.GetPrefs().GetInt("levelno"), 3);
  EXPECT_EQ(engine.GetPrefs().GetInt("rateuscount"), 0) << "the prompt came and was declined";
}

}  // namespace
