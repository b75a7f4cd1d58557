#pragma once
// Rolling hills and forests around the airfield, generated from a seed when the scene loads.
//
// The ground is a height map that repeats every `Period()` metres, so it reaches the horizon
// wherever the aircraft flies. It is flat (at `flatHeight`) over everything else the scene
// places, with `margin` to spare, and rises into hills over `ramp` metres beyond: rings,
// runways, buildings and their approaches are never in a hill. Trees stand only where the ground
// has begun to rise. Where the hills stand up a static collider follows them, so an aircraft
// cannot fly through a hillside. The terrain's object stays at the origin.

#include <cstdint>
#include <future>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/core/type_registry.h"

namespace tw {

struct TerrainTree {
  glm::vec3 base;  // on the ground
  float height;
};

class Terrain : public Behaviour {
 public:
  static void Declare(TypeBuilder<Terrain>& t);
  int seed = 1;
  float hillHeight = 320.0f;
  float hillSize = 2400.0f;  // metres across a typical hill
  float margin = 700.0f;     // flat ground kept around the scene's own objects
  float ramp = 1800.0f;      // how far the ground takes to rise into the hills
  float flatHeight = -0.1f;  // just under the runways and the ground's collider
  int trees = 5000;
  float colliderCell = 240.0f;
  float colliderExtent = 9000.0f;  // collider from the airfield out to this distance
  glm::vec4 grassColor{0.40f, 0.60f, 0.30f, 1.0f};
  glm::vec4 hillColor{0.33f, 0.47f, 0.26f, 1.0f};
  glm::vec4 treeColor{0.16f, 0.38f, 0.18f, 1.0f};
  // Points (x and z) whose ground stays flat as well: the corners of the levels a scene leaves
  // unbuilt ("buildOnlyChild"), so that every level of the scene sees the same hills.
  std::vector<glm::vec3> keepFlat;

  static constexpr int kMapSize = 256;      // height samples along each side
  static constexpr float kMapCell = 96.0f;  // metres between samples
  static constexpr float Period() { return kMapSize * kMapCell; }

  // Bilinear over the height map, repeating; the same heights the renderer draws.
  float HeightAt(float x, float z) const;
  const std::vector<float>& HeightMap() const;
  const std::vector<TerrainTree>& Trees() const;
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
  // The hills' collider shapes are worked out on a thread of their own from OnCreate on, with the
  // height samples under them; the first look at the heights waits for that. The colliders join
  // the world at the scene's first physics step, never at a step that depends on how fast that
  // thread ran: which colliders the world holds decides where rays and bodies meet ground. A level
  // starts frozen behind its dialogs, so the thread has long finished when a player gets there.
  // The rest of the height map is worked out when it is first needed (HeightMap, for drawing),
  // so a headless run never pays for it; HeightAt works out only the samples it reads.
  void OnCreate() override;
  void WaitUntilBuilt() const;
  void FindFlatArea();
  float Rise(float x, float z) const;    // 0 on the flat area, 1 in the hills
  float Sample(float x, float z) const;  // HeightAt without waiting: for the builder itself
  float Height(int i, int j) const;      // one sample of the map, worked out when first read
  void CompleteHeights() const;
  void PlantTrees() const;
  void BuildColliderTiles();
  ColliderTile BuildColliderTile(glm::vec2 origin, int cells) const;
  void AddColliders();

  glm::vec2 flatMin_{0.0f}, flatMax_{0.0f};
  mutable std::vector<float> heights_;
  mutable std::vector<uint8_t> known_;      // by sample: worked out yet
  mutable std::vector<TerrainTree> trees_;  // planted when first asked for
  std::vector<ColliderTile> tiles_;
  mutable std::future<void> building_;
  bool collidersAdded_ = false;
  mutable bool planted_ = false;
  mutable bool complete_ = false;  // every sample worked out
  mutable uint32_t version_ = 0;
};

}  // namespace tw
