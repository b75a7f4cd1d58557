// The hills and mountains keep clear of everything the scene places, trees grow only where the
// ground rises, and an aircraft meets a hillside or a dense wood where it is drawn.

#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "platform/core/engine_host.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/physics_world.h"
#include "platform/platform_types.h"
#include "platform/render/terrain.h"
#include "test_support.h"

namespace {

// A runway 2 km long and a ring 600 m off to the side: the ground must stay flat over both.
constexpr const char* kScene = R"({"objects": [
  {"name": "Runway", "position": [0, 0, 1000],
   "components": [{"type": "Mesh", "shape": "box", "size": [30, 0.1, 2000]}]},
  {"name": "Ring", "position": [600, 80, 1500], "components": [{"type": "Mesh", "shape": "torus"}]},
  {"name": "Terrain", "components": [{"type": "Terrain", "seed": 3}]}
]})";

class TerrainScene : public ::testing::Test {
 protected:
  void SetUp() override {
    tw::RegisterPlatformTypes();
    auto result =
        tw::StageScene(engine, nlohmann::json::parse(kScene), "terrain.json", TILTWING_TEST_DATA);
    ASSERT_TRUE(result.ok);
    engine.CommitStaged();
    terrain = engine.Find("Terrain")->GetComponent<tw::Terrain>();
    // The colliders are worked out on a thread from the first frame on, and join the scene in
    // the first frame after that.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!engine.Find("Terrain/TerrainCollider") && std::chrono::steady_clock::now() < deadline)
      engine.Frame(tw::Time::kFixedDelta);
    ASSERT_TRUE(engine.Find("Terrain/TerrainCollider")) << "no collider in a minute";
  }
  tw::EngineHost engine;
  tw::Terrain* terrain = nullptr;
};

TEST_F(TerrainScene, IsFlatOverTheSceneAndHillyFarFromIt) {
  const float flat = terrain->flatHeight;
  for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(0, 2000), glm::vec2(600, 1500),
                      glm::vec2(-500, 500), glm::vec2(1100, 2400)})
    EXPECT_FLOAT_EQ(terrain->HeightAt(p.x, p.y), flat) << p.x << ", " << p.y;
  float highest = flat;
  for (float x = -9000; x <= 9000; x += 250)
    highest = std::max(highest, terrain->HeightAt(x, 8000.0f));
  EXPECT_GT(highest, 60.0f) << "no hills 6 km past the scene";
  // The map repeats, so the ground goes on wherever the aircraft flies.
  EXPECT_FLOAT_EQ(terrain->HeightAt(3000, 9000),
                  terrain->HeightAt(3000 + tw::Terrain::Period(), 9000));
}

// Every tree within `reach` of (x, z), where it stands on that repeat of the map.
std::vector<tw::TerrainTree> TreesNear(const tw::Terrain& terrain, glm::vec2 at, float reach) {
  std::vector<tw::PlacedTreeCell> cells;
  terrain.TreeCellsNear(at, reach, cells);
  std::vector<tw::TerrainTree> trees;
  for (const tw::PlacedTreeCell& placed : cells)
    for (tw::TerrainTree tree : placed.cell->trees) {
      tree.base += glm::vec3(placed.offset.x, 0.0f, placed.offset.y);
      trees.push_back(tree);
    }
  return trees;
}

TEST_F(TerrainScene, MountainsAndLakesLieFarOut) {
  float highest = -1e9f, lowest = 1e9f;
  for (float x = -12000; x <= 12000; x += 96)
    for (float z = -11000; z <= 13000; z += 480) {
      highest = std::max(highest, terrain->HeightAt(x, z));
      lowest = std::min(lowest, terrain->HeightAt(x, z));
    }
  EXPECT_GT(highest, 600.0f) << "no mountains";
  EXPECT_LT(lowest, terrain->waterHeight - 5.0f) << "no lakes";
  EXPECT_LT(terrain->waterHeight, terrain->flatHeight) << "the flat ground would be under water";
}

TEST_F(TerrainScene, TreesStandOnRisingGroundOnly) {
  // Planted cell by cell near where they are asked for, the same trees every time.
  const std::vector<tw::TerrainTree> trees = TreesNear(*terrain, glm::vec2(300, 1000), 7000.0f);
  ASSERT_GT(trees.size(), 20000u) << "no dense woods";
  // The runway and the ring with the terrain's margin round them: open ground.
  const glm::vec2 lo(-15.0f - terrain->margin, 0.0f - terrain->margin);
  const glm::vec2 hi(600.0f + terrain->margin, 2000.0f + terrain->margin);
  for (const tw::TerrainTree& tree : trees) {
    const bool onAirfield =
        tree.base.x > lo.x && tree.base.x < hi.x && tree.base.z > lo.y && tree.base.z < hi.y;
    ASSERT_FALSE(onAirfield) << "a tree at " << tree.base.x << ", " << tree.base.z;
    ASSERT_GT(tree.base.y, terrain->waterHeight) << "a tree in a lake";
    ASSERT_NEAR(tree.base.y, terrain->HeightAt(tree.base.x, tree.base.z), 0.01f);
    ASSERT_GT(terrain->ForestAt(tree.base.x, tree.base.z), 0.0f) << "a tree outside the woods";
  }
  // Far away, then back: the woods let go of on the way are planted again just as they were.
  std::vector<tw::TerrainTree> elsewhere;
  for (float x = 0; x < tw::Terrain::Period(); x += 4000.0f)
    elsewhere = TreesNear(*terrain, glm::vec2(x, 12000.0f), 3000.0f);
  const std::vector<tw::TerrainTree> again = TreesNear(*terrain, glm::vec2(300, 1000), 7000.0f);
  ASSERT_EQ(again.size(), trees.size());
  for (size_t i = 0; i < trees.size(); ++i) {
    ASSERT_EQ(again[i].base, trees[i].base);
    ASSERT_EQ(again[i].height, trees[i].height);
  }
}

TEST_F(TerrainScene, HillsideStopsARayWhereItIsDrawn) {
  // The highest point along a line well out in the hills.
  glm::vec2 top(0.0f);
  float height = -1.0f;
  for (float x = -8000; x <= 8000; x += 150)
    if (terrain->HeightAt(x, 7500.0f) > height) {
      height = terrain->HeightAt(x, 7500.0f);
      top = glm::vec2(x, 7500.0f);
    }
  ASSERT_GT(height, 30.0f);
  tw::RayHit hit;
  ASSERT_TRUE(engine.Physics().Raycast(glm::vec3(top.x, 1500.0f, top.y), glm::vec3(0, -1, 0),
                                       2000.0f, hit));
  EXPECT_NEAR(hit.point.y, height, 0.15f * height) << "the collider follows the drawn hills";
}

TEST_F(TerrainScene, DenseWoodsStopARayAtTheirCanopy) {
  // A point deep in a wood, well inside the colliders' reach.
  glm::vec2 wood(0.0f);
  for (float x = -7000; x <= 7000 && wood == glm::vec2(0.0f); x += 96)
    for (float z = 5000; z <= 7000; z += 96)
      if (terrain->ForestAt(x, z) > 0.95f) {
        wood = glm::vec2(x, z);
        break;
      }
  ASSERT_NE(wood, glm::vec2(0.0f)) << "no dense wood";
  const float ground = terrain->HeightAt(wood.x, wood.y);
  tw::RayHit hit;
  ASSERT_TRUE(engine.Physics().Raycast(glm::vec3(wood.x, ground + 500.0f, wood.y),
                                       glm::vec3(0, -1, 0), 1000.0f, hit));
  EXPECT_NEAR(hit.point.y, ground + tw::Terrain::kCanopy, 6.0f) << "flown through a forest";
}

// However soon or late the thread works the hills out, their colliders join the world at the
// scene's first physics step, never while the game stands frozen before it: a flight meets the
// same ground at every step on a loaded machine too, and its replay meets it where it did.
TEST(Terrain, HillsJoinTheWorldAtTheFirstPhysicsStep) {
  tw::RegisterPlatformTypes();
  tw::EngineHost engine;
  ASSERT_TRUE(
      tw::StageScene(engine, nlohmann::json::parse(kScene), "terrain.json", TILTWING_TEST_DATA).ok);
  engine.CommitStaged();
  tw::GameObject& hills = *engine.Find("Terrain");
  engine.GetTime().timeScale = 0.0;
  for (int i = 0; i < 10; ++i) engine.Frame(tw::Time::kFixedDelta);
  EXPECT_EQ(hills.ChildCount(), 0u);
  engine.GetTime().timeScale = 1.0;
  engine.Frame(tw::Time::kFixedDelta);
  EXPECT_EQ(engine.GetTime().steps, 1);
  EXPECT_GT(hills.ChildCount(), 0u);
}

}  // namespace

namespace {

// The height map is worked out a sample at a time as it is read (the colliders read only the
// samples under them; drawing reads them all): heights read before the whole map are the very
// numbers of the whole map, and the map does not change when it is completed.
TEST(Terrain, HeightsReadOneByOneAreThoseOfTheWholeMap) {
  tw::RegisterPlatformTypes();
  auto heightsOf = [](bool wholeMapFirst) {
    tw::EngineHost engine;
    auto result =
        tw::StageScene(engine, nlohmann::json::parse(kScene), "terrain.json", TILTWING_TEST_DATA);
    EXPECT_TRUE(result.ok);
    engine.CommitStaged();
    const tw::Terrain& terrain = *engine.Find("Terrain")->GetComponent<tw::Terrain>();
    std::vector<float> map;
    if (wholeMapFirst) map = terrain.HeightMap();
    std::vector<float> heights;
    for (float x = -20000.0f; x < 20000.0f; x += 1733.0f)
      for (float z = -20000.0f; z < 20000.0f; z += 1911.0f)
        heights.push_back(terrain.HeightAt(x, z));
    if (!wholeMapFirst) map = terrain.HeightMap();
    EXPECT_EQ(terrain.Version(), 1u);
    return std::make_pair(map, heights);
  };
  const auto [wholeMap, wholeHeights] = heightsOf(true);
  const auto [lazyMap, lazyHeights] = heightsOf(false);
  EXPECT_EQ(wholeMap, lazyMap);
  EXPECT_EQ(wholeHeights, lazyHeights);
}

// Sizes that would hang a level (colliders out to a million kilometres, billions of trees a
// square) or overflow the map's index arithmetic are refused when the scene is read, naming the
// field.
TEST(Terrain, RefusesSizesThatHangOrOverflow) {
  tw::RegisterPlatformTypes();
  const char* const kBad[][2] = {
      {"colliderExtent", "1e9"},         {"hillSize", "0"},    {"mountainSize", "0"},
      {"keepFlat", "[[-9.2e18, 0, 0]]"}, {"treeSpacing", "0"}, {"hillHeight", "1e30"},
  };
  for (const auto& [field, value] : kBad) {
    SCOPED_TRACE(field);
    tw::EngineHost engine;
    const std::string scene = std::string(R"({"objects": [{"name": "Terrain", "components": [)") +
                              R"({"type": "Terrain", ")" + field + "\": " + value + "}]}]}";
    auto result =
        tw::StageScene(engine, nlohmann::json::parse(scene), "terrain.json", TILTWING_TEST_DATA);
    ASSERT_FALSE(result.ok);
    ASSERT_EQ(result.errors.size(), 1u);
    EXPECT_NE(result.errors[0].find(std::string("Terrain: Terrain.") + field + ": expected"),
              std::string::npos)
        << result.errors[0];
  }
}

}  // namespace
