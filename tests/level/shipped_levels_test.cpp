// The level scenes build only the level played (their containers' "buildOnlyChild"). Every
// shipped level still loads, and meets the ground the scene with every level built would give
// it: the terrain's flat area, which the scene keeps with its "keepFlat" corners.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_loader.h"
#include "platform/render/terrain.h"

namespace {

using nlohmann::json;

void BuildEveryChild(json& value) {
  if (value.is_object()) value.erase("buildOnlyChild");
  if (value.is_structured())
    for (json& child : value) BuildEveryChild(child);
}

// The terrain's flat rectangle (min x, min z, max x, max z) once the scene is built.
glm::vec4 FlatArea(tw::EngineHost& engine, const json& scene, const std::string& file) {
  const tw::LoadResult result =
      tw::StageScene(engine, scene, file, TILTWING_ASSETS_DIR "/templates");
  EXPECT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
  if (!result.ok) return glm::vec4(0.0f);
  engine.CommitStaged();
  const auto& terrain = *engine.Find("World/Terrain")->GetComponent<tw::Terrain>();
  return {terrain.FlatMin(), terrain.FlatMax()};
}

TEST(ShippedLevels, EachLoadsAloneAndMeetsTheGroundOfTheWholeScene) {
  RegisterGameTypes();
  struct Scene {
    const char* file;
    std::vector<const char*> levels;  // each container's path and its own level name prefix
  };
  const Scene scenes[] = {
      {"level.json", {"Levels/Training/Lesson", "Levels/Classic/Level"}},
      {"challenge_level.json", {"Levels/Challenge/Level"}},
  };
  for (const Scene& s : scenes) {
    SCOPED_TRACE(s.file);
    const std::string file = std::string(TILTWING_ASSETS_DIR "/scenes/") + s.file;
    json scene;
    std::string error;
    ASSERT_TRUE(tw::ReadJsonFile(file, scene, error)) << error;
    json whole = scene;
    BuildEveryChild(whole);
    tw::EngineHost everything;
    const glm::vec4 wholeArea = FlatArea(everything, whole, file);
    // As many levels as the scene's containers hold: a level added to the data is checked too.
    size_t count = 0;
    for (const std::string prefix : s.levels) {
      const tw::GameObject* container = everything.Find(prefix.substr(0, prefix.rfind('/')));
      ASSERT_TRUE(container) << prefix;
      count = std::max(count, container->ChildCount());
    }
    ASSERT_GT(count, 0u);
    for (int levelno = 1; levelno <= static_cast<int>(count); ++levelno) {
      SCOPED_TRACE(levelno);
      tw::EngineHost engine;
      engine.GetPrefs().SetInt("levelno", levelno);
      EXPECT_EQ(FlatArea(engine, scene, file), wholeArea);
      for (const char* container : s.levels) {
        const std::string path = container + std::to_string(levelno);
        if (const tw::GameObject* level = engine.Find(path)) {
          EXPECT_GT(level->ChildCount(), 0u) << path << " left unbuilt";
        }
      }
    }
  }
}

}  // namespace
