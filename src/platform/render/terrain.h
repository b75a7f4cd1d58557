#pragma once
// Hills, mountains, lakes and forests around the airfield, generated from a seed when the scene
// loads.
//
// The ground is a height map that repeats every `Period()` metres, so it reaches the horizon
// wherever the aircraft flies. It is flat (at `flatHeight`) over everything else the scene
// places, with `margin` to spare, and rises into hills over `ramp` metres beyond: rings,
// runways, buildings and their approaches are never in a hill. Further out (from
// `mountainStart` beyond the flat area) ridges rise to `mountainHeight`, with valleys between
// them whose floors sink under `waterHeight`: lakes. Woods grow where the ground has begun to
// rise, below the tree line and above the shores. Where the ground stands up a static collider
// follows it, lifted over the dense woods by their canopy, so an aircraft cannot fly through a
// hillside or a forest. The terrain's object stays at the origin.

#include <atomic>
#include <cstdint>
#include <future>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <unordered_map>
#include <vector>

#include "platform/core/type_registry.h"

namespace tw {

struct TerrainTree {
  glm::vec3 base;  // on the ground
  float height;
};

// The trees of one square of the map, `Terrain::kTreeCell` metres across, planted when first
// asked for. `low` and `high` bound the ground and tree tops over it.
struct TreeCell {
  glm::vec2 origin{0.0f};  // its corner of least x and z, in the map's first repeat
  float low = 0.0f, high = 0.0f;
  std::vector<TerrainTree> trees;  // in a fixed random order: any first few are a fair sample
};

// A tree cell where it stands on the repeat of the map asked about: add `offset` to its points.
struct PlacedTreeCell {
  const TreeCell* cell = nullptr;
  glm::vec2 offset{0.0f};
};

class Terrain : public Behaviour {
 public:
  static void Declare(TypeBuilder<Terrain>& t);
  ~Terrain() override;
  int seed = 1;
  float hillHeight = 320.0f;
  float hillSize = 2400.0f;  // metres across a typical hill
  float margin = 700.0f;     // flat ground kept around the scene's own objects
  float ramp = 1800.0f;      // how far the ground takes to rise into the hills
  float flatHeight = -0.1f;  // just under the runways and the ground's collider
  float mountainHeight = 900.0f;
  float mountainSize = 5000.0f;    // metres across a typical ridge and the valleys beside it
  float mountainStart = 1400.0f;   // how far beyond the flat area the mountains begin to rise
  float mountainRamp = 3500.0f;    // and how far on they stand at their full height
  float waterHeight = -4.0f;       // the lakes' surface, under the flat ground and its shores
  float treeSpacing = 22.0f;       // metres between the trees of a dense wood
  float treeLine = 720.0f;         // no woods above this height
  float colliderExtent = 8000.0f;  // collider from the airfield out to this distance
  glm::vec4 grassColor{0.40f, 0.60f, 0.30f, 1.0f};
  glm::vec4 hillColor{0.33f, 0.47f, 0.26f, 1.0f};
  glm::vec4 treeColor{0.13f, 0.30f, 0.15f, 1.0f};
  glm::vec4 waterColor{0.08f, 0.20f, 0.27f, 1.0f};
  // Points (x and z) whose ground stays flat as well: the corners of the levels a scene leaves
  // unbuilt ("buildOnlyChild"), so that every level of the scene sees the same hills.
  std::vector<glm::vec3> keepFlat;

  static constexpr int kMapSize = 256;      // height samples along each side
  static constexpr float kMapCell = 96.0f;  // metres between samples
  static constexpr float Period() { return kMapSize * kMapCell; }
  static constexpr float kTreeCell = 512.0f;  // a whole number of them in a period
  static constexpr float kCanopy = 16.0f;     // how far a dense wood's collider stands up

  // Bilinear over the height map, repeating; the same heights the renderer draws.
  float HeightAt(float x, float z) const;
  // How dense the woods are (0 to 1), bilinear over the map like the heights.
  float ForestAt(float x, float z) const;
  const std::vector<float>& HeightMap() const;
  const std::vector<float>& ForestMap() const;  // by sample, as the height map
  // The tree cells that lie (partly) within `reach` of (x, z), planted as needed. Cells far from
  // every recent call are let go, so a long flight keeps only the woods around it.
  void TreeCellsNear(glm::vec2 at, float reach, std::vector<PlacedTreeCell>& out) const;
  // The flat rectangle's corners (x, z), margin included.
  glm::vec2 FlatMin() const { return flatMin_; }
  glm::vec2 FlatMax() const { return flatMax_; }
  // Bumped when the height map changes, so a renderer knows to upload it again.
  uint32_t Version() const;

  // The hills' colliders join the world before the first physics step, waiting for them if
  // need be: a flight meets the same world at every step whatever the machine's load.
  void FixedUpdate() override;

 private:
  struct ColliderTile {
    std::vector<glm::vec3> vertices;
    std::vector<int> triangles;
  };
  // The hills' collider shapes are worked out on a thread of their own from the scene's first
  // frame on (Start: a scene replaced before it ran one, as in a benchmark of loads, never pays),
  // with the height samples under them; the first look at the heights waits for that. The
  // colliders join the world at the scene's first physics step, never at a step that depends on
  // how fast that thread ran: which colliders the world holds decides where rays and bodies meet
  // ground, and a replay must meet it where the flight did. A level starts frozen behind its
  // dialogs, so the thread has long finished when a player gets there. The rest of the height map
  // is worked out when it is first needed (HeightMap, for drawing), so a headless run never pays
  // for it; HeightAt works out only the samples it reads.
  void OnCreate() override;
  void Start() override;
  void WaitUntilBuilt() const;
  void FindFlatArea();
  float Outside(float x, float z) const;  // metres outside the flat area, on the nearest repeat
  float Rise(float x, float z) const;     // 0 on the flat area, 1 in the hills
  float Sample(float x, float z) const;   // HeightAt without waiting: for the builder itself
  float SampleForest(float x, float z) const;
  float Height(int i, int j) const;  // one sample of the map, worked out when first read
  float Forest(int i, int j) const;
  void Work(int i, int j) const;  // both, for a sample not yet worked out
  void CompleteHeights() const;
  TreeCell PlantCell(int cx, int cz) const;
  void BuildColliderTiles();
  ColliderTile BuildColliderTile(glm::vec2 origin, int cells) const;
  void AddColliders();

  glm::vec2 flatMin_{0.0f}, flatMax_{0.0f};
  mutable std::vector<float> heights_, forest_;
  mutable std::vector<uint8_t> known_;  // by sample: worked out yet
  struct KeptCell {
    TreeCell cell;
    uint32_t used = 0;  // the call of TreeCellsNear that last asked for it
  };
  mutable std::unordered_map<int, KeptCell> cells_;  // by wrapped cell index
  mutable uint32_t cellCalls_ = 0;
  std::vector<ColliderTile> tiles_;
  mutable std::future<void> building_;
  std::atomic<bool> abandoned_{false};  // the scene is going: the builder stops at its next tile
  bool collidersAdded_ = false;
  mutable bool complete_ = false;  // every sample worked out
  mutable uint32_t version_ = 0;
};

}  // namespace tw
