#include "platform/render/terrain.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/mat4x4.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"

namespace tw {

// The ranges keep every loop and conversion of the map in bounds: the colliders' tiles reach at
// most 20 km from the airfield, a hill or a ridge spans at least two of the map's samples, a wood
// plants at most a few thousand trees a cell, and the flat area's points stay well inside the
// float range in which a sample's index is worked out.
void Terrain::Declare(TypeBuilder<Terrain>& t) {
  t.Field("seed", &Terrain::seed)
      .Field("hillHeight", &Terrain::hillHeight, {0.0, 5000.0})
      .Field("hillSize", &Terrain::hillSize, {200.0, 24000.0})
      .Field("margin", &Terrain::margin, {0.0, 20000.0})
      .Field("ramp", &Terrain::ramp, {1.0, 20000.0})
      .Field("flatHeight", &Terrain::flatHeight, {-1000.0, 1000.0})
      .Field("mountainHeight", &Terrain::mountainHeight, {0.0, 5000.0})
      .Field("mountainSize", &Terrain::mountainSize, {200.0, 24000.0})
      .Field("mountainStart", &Terrain::mountainStart, {0.0, 20000.0})
      .Field("mountainRamp", &Terrain::mountainRamp, {1.0, 20000.0})
      .Field("waterHeight", &Terrain::waterHeight, {-1000.0, 1000.0})
      .Field("treeSpacing", &Terrain::treeSpacing, {4.0, 1000.0})
      .Field("treeLine", &Terrain::treeLine, {-1000.0, 10000.0})
      .Field("colliderExtent", &Terrain::colliderExtent, {0.0, 20000.0})
      .Field("grassColor", &Terrain::grassColor)
      .Field("hillColor", &Terrain::hillColor)
      .Field("treeColor", &Terrain::treeColor)
      .Field("waterColor", &Terrain::waterColor)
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

// A whole-number hash of a few integers: the same trees on every run and every machine.
uint32_t Hash(uint32_t a, uint32_t b, uint32_t c) {
  uint32_t h = a * 0x8da6b343u ^ b * 0xd8163841u ^ c * 0xcb1ab31fu;
  h = (h ^ (h >> 13)) * 0x5bd1e995u;
  return h ^ (h >> 15);
}

float Unit(uint32_t h) {
  return static_cast<float>(h & 0xffffu) / 65536.0f;
}

constexpr int kCellsPerPeriod = static_cast<int>(Terrain::Period() / Terrain::kTreeCell);
static_assert(kCellsPerPeriod * Terrain::kTreeCell == Terrain::Period());

int WrapCell(int c) {
  const int r = c % kCellsPerPeriod;
  return r < 0 ? r + kCellsPerPeriod : r;
}

}  // namespace

void Terrain::OnCreate() {
  FindFlatArea();
  heights_.assign(static_cast<size_t>(kMapSize) * kMapSize, flatHeight);
  forest_.assign(heights_.size(), 0.0f);
  known_.assign(heights_.size(), 0);
}

void Terrain::Start() {
  building_ = std::async(std::launch::async, [this] { BuildColliderTiles(); });
}

// A scene replaced soon after it loaded (a restart) does not wait for its hills' colliders.
Terrain::~Terrain() {
  abandoned_ = true;
  WaitUntilBuilt();
}

void Terrain::WaitUntilBuilt() const {
  if (building_.valid()) building_.get();
}

void Terrain::FixedUpdate() {
  if (collidersAdded_) return;
  WaitUntilBuilt();
  AddColliders();
  collidersAdded_ = true;
}

const std::vector<float>& Terrain::HeightMap() const {
  WaitUntilBuilt();
  CompleteHeights();
  return heights_;
}

const std::vector<float>& Terrain::ForestMap() const {
  WaitUntilBuilt();
  CompleteHeights();
  return forest_;
}

uint32_t Terrain::Version() const {
  WaitUntilBuilt();
  CompleteHeights();
  return version_;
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

float Terrain::Outside(float x, float z) const {
  const float period = Period();
  const glm::vec2 centre = 0.5f * (flatMin_ + flatMax_);
  glm::vec2 p(x - centre.x, z - centre.y);
  p -= period * glm::round(p / period);
  const glm::vec2 half = 0.5f * (flatMax_ - flatMin_);
  const glm::vec2 outside = glm::max(glm::abs(p) - half, glm::vec2(0.0f));
  return std::sqrt(glm::dot(outside, outside));
}

float Terrain::Rise(float x, float z) const {
  return Smooth(0.0f, std::max(ramp, 1.0f), Outside(x, z));
}

float Terrain::Height(int i, int j) const {
  const size_t at = static_cast<size_t>(j) * kMapSize + i;
  if (!known_[at]) Work(i, j);
  return heights_[at];
}

float Terrain::Forest(int i, int j) const {
  const size_t at = static_cast<size_t>(j) * kMapSize + i;
  if (!known_[at]) Work(i, j);
  return forest_[at];
}

// One sample of the map, worked out the first time it is looked at: the colliders need only the
// samples under their corners, and a run that draws nothing never needs the rest.
void Terrain::Work(int i, int j) const {
  const size_t at = static_cast<size_t>(j) * kMapSize + i;
  known_[at] = 1;
  const float x = static_cast<float>(i) * kMapCell, z = static_cast<float>(j) * kMapCell;
  const float outside = Outside(x, z);
  const float rise = Smooth(0.0f, std::max(ramp, 1.0f), outside);
  if (rise <= 0.0f) return;  // flatHeight, and no woods
  const float u = static_cast<float>(i) / kMapSize, v = static_cast<float>(j) / kMapSize;
  auto periodOf = [](float size) {
    return std::max(1, static_cast<int>(std::round(Period() / std::max(size, 1.0f))));
  };
  const TilingNoise noise{static_cast<uint32_t>(seed) * 2654435761u};
  float sum = 0.0f, amplitude = 1.0f, norm = 0.0f;
  for (int octave = 0, period = periodOf(hillSize); octave < 4; ++octave, period *= 2) {
    sum += amplitude * noise.At(u * period, v * period, period);
    norm += amplitude;
    amplitude *= 0.45f;
  }
  // Rounded hills with broad valleys between them.
  const float shape = std::max(0.0f, 0.5f + 0.5f * sum / norm);
  float above = rise * hillHeight * shape * shape * 1.6f;

  const float grow = Smooth(mountainStart, mountainStart + std::max(mountainRamp, 1.0f), outside);
  // Lakes begin nearer, among the foothills, so they are in sight of the airfield.
  const float lakeGrow = Smooth(0.5f * mountainStart, mountainStart + 1500.0f, outside);
  if (lakeGrow > 0.0f) {
    // Ridged noise: each octave's crests where the noise crosses zero, so the ridges come out
    // sharp and the valleys between them wide.
    const TilingNoise rock{static_cast<uint32_t>(seed) * 0x9e3779b1u + 11u};
    float ridges = 0.0f, weight = 1.0f, total = 0.0f;
    for (int octave = 0, period = periodOf(mountainSize); octave < 5; ++octave, period *= 2) {
      const float crest = 1.0f - std::abs(rock.At(u * period, v * period, period));
      ridges += weight * crest * crest;
      total += weight;
      weight *= 0.5f;
    }
    ridges /= total;
    const float mountains = mountainHeight * 1.6f * ridges * std::sqrt(ridges);
    // Lakes lie in the valleys' floors, where a broad noise says so, sunk under the water.
    const TilingNoise basins{static_cast<uint32_t>(seed) * 0x85ebca6bu + 5u};
    const int lakes = periodOf(0.8f * mountainSize);
    const float basin = Smooth(0.1f, 0.4f, basins.At(u * lakes, v * lakes, lakes)) *
                        (1.0f - Smooth(0.24f, 0.42f, ridges));
    const float land = glm::mix(above, mountains + 0.25f * above, grow);
    above = glm::mix(land, waterHeight - flatHeight - 14.0f, lakeGrow * basin);
  }
  const float height = flatHeight + above;
  heights_[at] = height;

  // Woods: in broad patches, on the rising ground only (the airfield and its approaches stay
  // open), below the tree line and above the shore.
  const TilingNoise woods{static_cast<uint32_t>(seed) * 40503u + 7u};
  const int woodsPeriod = periodOf(1500.0f);
  const float patch = woods.At(u * woodsPeriod, v * woodsPeriod, woodsPeriod) +
                      0.35f * woods.At(u * 4 * woodsPeriod, v * 4 * woodsPeriod, 4 * woodsPeriod);
  forest_[at] = Smooth(-0.25f, 0.15f, patch) * Smooth(0.12f, 0.3f, rise) *
                (1.0f - Smooth(treeLine - 200.0f, treeLine + 50.0f, above)) *
                Smooth(waterHeight + 3.0f, waterHeight + 9.0f, height);
}

// The whole map, for drawing: the samples not yet looked at.
void Terrain::CompleteHeights() const {
  if (complete_) return;
  for (int j = 0; j < kMapSize; ++j)
    for (int i = 0; i < kMapSize; ++i)
      if (!known_[static_cast<size_t>(j) * kMapSize + i]) Work(i, j);
  complete_ = true;
  ++version_;
}

float Terrain::HeightAt(float x, float z) const {
  WaitUntilBuilt();
  return Sample(x, z);
}

float Terrain::ForestAt(float x, float z) const {
  WaitUntilBuilt();
  return SampleForest(x, z);
}

namespace {

// Bilinear over one of the map's layers, repeating.
template <typename Read>
float Bilinear(float x, float z, Read read) {
  const float u = x / Terrain::kMapCell, v = z / Terrain::kMapCell;
  const float fu = std::floor(u), fv = std::floor(v);
  constexpr int n = Terrain::kMapSize;
  auto sample = [&](int i, int j) { return read(((i % n) + n) % n, ((j % n) + n) % n); };
  const int i = static_cast<int>(fu), j = static_cast<int>(fv);
  const float tx = u - fu, tz = v - fv;
  return glm::mix(glm::mix(sample(i, j), sample(i + 1, j), tx),
                  glm::mix(sample(i, j + 1), sample(i + 1, j + 1), tx), tz);
}

}  // namespace

float Terrain::Sample(float x, float z) const {
  if (heights_.empty()) return flatHeight;
  return Bilinear(x, z, [this](int i, int j) { return Height(i, j); });
}

float Terrain::SampleForest(float x, float z) const {
  if (forest_.empty()) return 0.0f;
  return Bilinear(x, z, [this](int i, int j) { return Forest(i, j); });
}

// A jittered grid of trees, each kept as likely as the woods there are dense, then put in an
// order of its own so that a renderer thinning them out with distance keeps a fair sample.
TreeCell Terrain::PlantCell(int cx, int cz) const {
  TreeCell cell;
  cell.origin = glm::vec2(cx, cz) * kTreeCell;
  const int across = std::max(1, static_cast<int>(kTreeCell / treeSpacing));
  const float spacing = kTreeCell / static_cast<float>(across);
  const uint32_t salt = static_cast<uint32_t>(seed) * 0x27d4eb2du + static_cast<uint32_t>(cz);
  cell.low = 1e9f;
  cell.high = -1e9f;
  for (int b = 0; b < across; ++b)
    for (int a = 0; a < across; ++a) {
      const uint32_t h =
          Hash(salt, static_cast<uint32_t>(cx * across + a), static_cast<uint32_t>(b));
      const float x = cell.origin.x + (static_cast<float>(a) + Unit(h)) * spacing;
      const float z = cell.origin.y + (static_cast<float>(b) + Unit(h >> 16)) * spacing;
      const float dense = SampleForest(x, z);
      if (dense <= 0.0f || Unit(Hash(h, 7u, 11u)) >= dense) continue;
      const glm::vec3 base(x, Sample(x, z), z);
      // The woods' density is smooth across a shore; the water's edge is not.
      if (base.y < waterHeight + 1.0f) continue;
      const float height = 12.0f + 14.0f * Unit(Hash(h, 3u, 5u));
      cell.trees.push_back({base, height});
      cell.low = std::min(cell.low, base.y);
      cell.high = std::max(cell.high, base.y + height);
    }
  for (size_t k = cell.trees.size(); k > 1; --k) {
    const size_t pick = Hash(salt, static_cast<uint32_t>(k), 13u) % k;
    std::swap(cell.trees[k - 1], cell.trees[pick]);
  }
  return cell;
}

void Terrain::TreeCellsNear(glm::vec2 at, float reach, std::vector<PlacedTreeCell>& out) const {
  out.clear();
  HeightMap();
  ++cellCalls_;
  const int x0 = static_cast<int>(std::floor((at.x - reach) / kTreeCell));
  const int x1 = static_cast<int>(std::floor((at.x + reach) / kTreeCell));
  const int z0 = static_cast<int>(std::floor((at.y - reach) / kTreeCell));
  const int z1 = static_cast<int>(std::floor((at.y + reach) / kTreeCell));
  for (int cz = z0; cz <= z1; ++cz)
    for (int cx = x0; cx <= x1; ++cx) {
      const glm::vec2 lo = glm::vec2(cx, cz) * kTreeCell;
      const glm::vec2 nearest = glm::clamp(at, lo, lo + glm::vec2(kTreeCell));
      if (glm::dot(nearest - at, nearest - at) > reach * reach) continue;
      const int wx = WrapCell(cx), wz = WrapCell(cz);
      auto [kept, planted] = cells_.try_emplace(wz * kCellsPerPeriod + wx);
      if (planted) kept->second.cell = PlantCell(wx, wz);
      kept->second.used = cellCalls_;
      if (kept->second.cell.trees.empty()) continue;
      out.push_back({&kept->second.cell, glm::vec2(cx - wx, cz - wz) * kTreeCell});
    }
  // Let go of the woods left behind, now and then rather than every call.
  if (cells_.size() > 2 * out.size() + 64)
    std::erase_if(cells_, [this](const auto& kept) { return kept.second.used + 4 < cellCalls_; });
}

// In tiles, each its own static collider, so the physics' broad phase passes over every tile
// that is nowhere near the aircraft or a ray: the flat airfield, where the flying happens, has
// none at all. The tiles follow the map's own samples, so the collider meets every ridge where
// it is drawn.
void Terrain::BuildColliderTiles() {
  constexpr int kTileCells = 24;
  const float tileSize = kTileCells * kMapCell;
  const int tiles = std::max(1, static_cast<int>(std::ceil(2.0f * colliderExtent / tileSize)));
  const glm::vec2 centre = 0.5f * (flatMin_ + flatMax_);
  const glm::vec2 origin =
      glm::floor((centre - glm::vec2(0.5f * static_cast<float>(tiles) * tileSize)) / kMapCell) *
      kMapCell;
  for (int tz = 0; tz < tiles; ++tz)
    for (int tx = 0; tx < tiles; ++tx) {
      if (abandoned_) return;
      ColliderTile tile = BuildColliderTile(origin + glm::vec2(tx, tz) * tileSize, kTileCells);
      if (!tile.triangles.empty()) tiles_.push_back(std::move(tile));
    }
}

Terrain::ColliderTile Terrain::BuildColliderTile(glm::vec2 origin, int cells) const {
  ColliderTile tile;
  const int stride = cells + 1;
  for (int j = 0; j <= cells && !abandoned_; ++j)
    for (int i = 0; i <= cells; ++i) {
      const float x = origin.x + static_cast<float>(i) * kMapCell;
      const float z = origin.y + static_cast<float>(j) * kMapCell;
      // Dense woods stand up as one canopy: flying into a forest is a crash, not a way through.
      const float canopy = kCanopy * Smooth(0.35f, 0.75f, SampleForest(x, z));
      tile.vertices.emplace_back(x, Sample(x, z) + canopy, z);
    }
  if (abandoned_) return {};  // its corners not all worked out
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
