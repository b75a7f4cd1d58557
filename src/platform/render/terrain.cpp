#include "platform/render/terrain.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>
#include <random>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace tw {

// The ranges keep every loop and conversion of the map in bounds: a grid of collider cells is at
// most 2 x 12,000 / 48 on a side, a hill spans at least two of the map's samples, and the flat
// area's points stay well inside the float range in which a sample's index is worked out.
void Terrain::Declare(TypeBuilder<Terrain>& t) {
  t.Field("seed", &Terrain::seed)
      .Field("hillHeight", &Terrain::hillHeight, {0.0, 5000.0})
      .Field("hillSize", &Terrain::hillSize, {200.0, 24000.0})
      .Field("margin", &Terrain::margin, {0.0, 20000.0})
      .Field("ramp", &Terrain::ramp, {1.0, 20000.0})
      .Field("flatHeight", &Terrain::flatHeight, {-1000.0, 1000.0})
      .Field("trees", &Terrain::trees, {0.0, 100000.0})
      .Field("colliderCell", &Terrain::colliderCell, {48.0, 2400.0})
      .Field("colliderExtent", &Terrain::colliderExtent, {0.0, 12000.0})
      .Field("grassColor", &Terrain::grassColor)
      .Field("hillColor", &Terrain::hillColor)
      .Field("treeColor", &Terrain::treeColor)
      .Field("keepFlat", &Terrain::keepFlat, {-100000.0, 100000.0});
}

namespace {

// Value noise on a lattice that repeats every `period` cells, so the map tiles seamlessly.
struct TilingNoise {
  uint32_t seed;
  // Lattice point (x, z), both already wrapped into 0 to period - 1.
  float Lattice(int x, int z) const {
    uint32_t h =
        seed ^ (static_cast<uint32_t>(x) * 0x8da6b343u) ^ (static_cast<uint32_t>(z) * 0xd8163841u);
    h = (h ^ (h >> 13)) * 0x5bd1e995u;
    return static_cast<float>((h ^ (h >> 15)) & 0xffffu) / 65535.0f;
  }
  // The map's own samples are always in the first repeat: integer division, which only points
  // elsewhere need, was most of their cost (65,536 samples, four octaves each).
  static int Wrap(int x, int period) {
    if (x >= 0 && x < period) return x;
    const int r = x % period;
    return r < 0 ? r + period : r;
  }
  // std::floor is a call into the maths library on a baseline x86-64 build.
  static int Floor(float u) {
    const int i = static_cast<int>(u);
    return u < static_cast<float>(i) ? i - 1 : i;
  }
  // Cells `u`, `v` in lattice units; -1 to 1.
  float At(float u, float v, int period) const {
    const int x = Floor(u), z = Floor(v);
    const float fx = u - static_cast<float>(x), fz = v - static_cast<float>(z);
    const float sx = fx * fx * (3.0f - 2.0f * fx), sz = fz * fz * (3.0f - 2.0f * fz);
    const int x0 = Wrap(x, period), z0 = Wrap(z, period);
    const int x1 = x0 + 1 == period ? 0 : x0 + 1, z1 = z0 + 1 == period ? 0 : z0 + 1;
    const float a = Lattice(x0, z0), b = Lattice(x1, z0);
    const float c = Lattice(x0, z1), d = Lattice(x1, z1);
    return 2.0f * glm::mix(glm::mix(a, b, sx), glm::mix(c, d, sx), sz) - 1.0f;
  }
};

float Smooth(float edge0, float edge1, float x) {
  const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

void Grow(glm::vec2& lo, glm::vec2& hi, glm::vec2 p) {
  lo = glm::min(lo, p);
  hi = glm::max(hi, p);
}

}  // namespace

void Terrain::OnCreate() {
  FindFlatArea();
  heights_.assign(static_cast<size_t>(kMapSize) * kMapSize, flatHeight);
  known_.assign(heights_.size(), 0);
  building_ = std::async(std::launch::async, [this] { BuildColliderTiles(); });
}

void Terrain::WaitUntilBuilt() const {
  if (building_.valid()) building_.get();
}

void Terrain::Update() {
  if (collidersAdded_) return;
  if (building_.valid() && building_.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
    return;
  WaitUntilBuilt();
  AddColliders();
  collidersAdded_ = true;
}

const std::vector<float>& Terrain::HeightMap() const {
  WaitUntilBuilt();
  CompleteHeights();
  return heights_;
}

uint32_t Terrain::Version() const {
  WaitUntilBuilt();
  CompleteHeights();
  return version_;
}

// Planted when first drawn: a headless run never looks at them.
const std::vector<TerrainTree>& Terrain::Trees() const {
  if (!planted_) {
    planted_ = true;
    PlantTrees();
  }
  return trees_;
}

// Everything the scene draws (active or not: every level of the container) keeps its ground,
// and so do the levels left unbuilt, through `keepFlat`.
void Terrain::FindFlatArea() {
  glm::vec2 lo(1e9f), hi(-1e9f);
  const float reach = 0.45f * Period();
  auto visit = [&](auto& self, GameObject& object) -> void {
    if (&object == &Object()) return;
    if (const Mesh* mesh = object.GetComponent<Mesh>()) {
      // Its corners, so a long runway keeps its ends flat too.
      const glm::mat4 toWorld = object.GetTransform().LocalToWorld();
      for (int corner = 0; corner < 8; ++corner) {
        const glm::vec3 local(corner & 1 ? 0.5f : -0.5f, corner & 2 ? 0.5f : -0.5f,
                              corner & 4 ? 0.5f : -0.5f);
        const glm::vec4 p = toWorld * glm::vec4(local * mesh->size, 1.0f);
        if (std::abs(p.x) < reach && std::abs(p.z) < reach) Grow(lo, hi, glm::vec2(p.x, p.z));
      }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) self(self, *object.Child(i));
  };
  Engine& engine = GetEngine();
  for (size_t i = 0; i < engine.RootCount(); ++i) visit(visit, *engine.Root(i));
  for (const glm::vec3& p : keepFlat) Grow(lo, hi, glm::vec2(p.x, p.z));
  if (lo.x > hi.x) lo = hi = glm::vec2(0.0f);
  flatMin_ = lo - glm::vec2(margin);
  flatMax_ = hi + glm::vec2(margin);
}

float Terrain::Rise(float x, float z) const {
  // Distance outside the flat rectangle, on the nearest repeat of the map.
  const float period = Period();
  const glm::vec2 centre = 0.5f * (flatMin_ + flatMax_);
  glm::vec2 p(x - centre.x, z - centre.y);
  p -= period * glm::round(p / period);
  const glm::vec2 half = 0.5f * (flatMax_ - flatMin_);
  const glm::vec2 outside = glm::max(glm::abs(p) - half, glm::vec2(0.0f));
  return Smooth(0.0f, std::max(ramp, 1.0f), std::sqrt(glm::dot(outside, outside)));
}

// One sample of the height map, worked out the first time it is looked at: the colliders need
// only the samples under their corners, and a run that draws nothing never needs the rest.
float Terrain::Height(int i, int j) const {
  const size_t at = static_cast<size_t>(j) * kMapSize + i;
  if (known_[at]) return heights_[at];
  known_[at] = 1;
  const float x = static_cast<float>(i) * kMapCell, z = static_cast<float>(j) * kMapCell;
  const float rise = Rise(x, z);
  if (rise <= 0.0f) return heights_[at];  // flatHeight
  const TilingNoise noise{static_cast<uint32_t>(seed) * 2654435761u};
  const int basePeriod = std::max(1, static_cast<int>(std::round(Period() / hillSize)));
  const float u = static_cast<float>(i) / kMapSize, v = static_cast<float>(j) / kMapSize;
  float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
  for (int octave = 0, period = basePeriod; octave < 4; ++octave, period *= 2) {
    sum += amplitude * noise.At(u * period, v * period, period);
    norm += amplitude;
    amplitude *= 0.45f;
  }
  // Rounded hills with broad valleys between them.
  const float shape = std::max(0.0f, 0.5f + 0.5f * sum / norm);
  heights_[at] = flatHeight + rise * hillHeight * shape * shape * 1.6f;
  return heights_[at];
}

// The whole map, for drawing: the samples not yet looked at.
void Terrain::CompleteHeights() const {
  if (complete_) return;
  for (int j = 0; j < kMapSize; ++j)
    for (int i = 0; i < kMapSize; ++i) Height(i, j);
  complete_ = true;
  ++version_;
}

float Terrain::HeightAt(float x, float z) const {
  WaitUntilBuilt();
  return Sample(x, z);
}

float Terrain::Sample(float x, float z) const {
  if (heights_.empty()) return flatHeight;
  const float u = x / kMapCell, v = z / kMapCell;
  const float fu = std::floor(u), fv = std::floor(v);
  auto sample = [this](int i, int j) {
    i = ((i % kMapSize) + kMapSize) % kMapSize;
    j = ((j % kMapSize) + kMapSize) % kMapSize;
    return Height(i, j);
  };
  const int i = static_cast<int>(fu), j = static_cast<int>(fv);
  const float tx = u - fu, tz = v - fv;
  return glm::mix(glm::mix(sample(i, j), sample(i + 1, j), tx),
                  glm::mix(sample(i, j + 1), sample(i + 1, j + 1), tx), tz);
}

void Terrain::PlantTrees() const {
  trees_.clear();
  std::mt19937 random(static_cast<uint32_t>(seed) + 17u);
  std::uniform_real_distribution<float> where(-0.5f * Period(), 0.5f * Period());
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  const TilingNoise woods{static_cast<uint32_t>(seed) * 40503u + 7u};
  const int woodsPeriod = std::max(1, static_cast<int>(Period() / 1500.0f));
  const glm::vec2 centre = 0.5f * (flatMin_ + flatMax_);
  for (int attempt = 0; attempt < trees * 8 && static_cast<int>(trees_.size()) < trees; ++attempt) {
    const float x = centre.x + where(random), z = centre.y + where(random);
    if (Rise(x, z) < 0.12f) continue;  // the airfield and its approaches stay open
    const float u = x / Period(), v = z / Period();
    if (woods.At(u * woodsPeriod, v * woodsPeriod, woodsPeriod) < 0.05f + 0.4f * unit(random))
      continue;  // trees grow in woods, not evenly everywhere
    trees_.push_back({glm::vec3(x, HeightAt(x, z), z), 14.0f + 14.0f * unit(random)});
  }
}

// In tiles, each its own static collider, so the physics' broad phase passes over every tile
// that is nowhere near the aircraft or a ray: the flat airfield, where the flying happens, has
// none at all.
void Terrain::BuildColliderTiles() {
  constexpr int kTileCells = 12;
  const float tileSize = kTileCells * colliderCell;
  const int tiles = std::max(1, static_cast<int>(2.0f * colliderExtent / tileSize));
  const glm::vec2 centre = 0.5f * (flatMin_ + flatMax_);
  const glm::vec2 origin = centre - glm::vec2(0.5f * static_cast<float>(tiles) * tileSize);
  for (int tz = 0; tz < tiles; ++tz)
    for (int tx = 0; tx < tiles; ++tx) {
      ColliderTile tile = BuildColliderTile(origin + glm::vec2(tx, tz) * tileSize, kTileCells);
      if (!tile.triangles.empty()) tiles_.push_back(std::move(tile));
    }
}

Terrain::ColliderTile Terrain::BuildColliderTile(glm::vec2 origin, int cells) const {
  ColliderTile tile;
  const int stride = cells + 1;
  for (int j = 0; j <= cells; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float x = origin.x + static_cast<float>(i) * colliderCell;
      const float z = origin.y + static_cast<float>(j) * colliderCell;
      tile.vertices.emplace_back(x, Sample(x, z), z);
    }
  const float standsUp = flatHeight + 1.0f;
  for (int j = 0; j < cells; ++j)
    for (int i = 0; i < cells; ++i) {
      const int a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
      const auto& v = tile.vertices;
      if (std::max({v[a].y, v[b].y, v[c].y, v[d].y}) < standsUp) continue;  // flat ground
      tile.triangles.insert(tile.triangles.end(), {a, c, b, b, c, d});
    }
  if (tile.triangles.empty()) tile.vertices.clear();
  return tile;
}

void Terrain::AddColliders() {
  for (ColliderTile& tile : tiles_) {
    // Built inactive: the collider reads its shape when it is switched on.
    GameObject& hills = GetEngine().CreateObject("TerrainCollider", &Object());
    hills.SetActive(false);
    Collider& collider = hills.AddComponent<Collider>();
    collider.shape = ColliderShape::Mesh;
    collider.vertices = std::move(tile.vertices);
    collider.triangles = std::move(tile.triangles);
    hills.SetActive(true);
  }
  tiles_.clear();
}

}  // namespace tw
