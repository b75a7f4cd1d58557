#include "platform/render/backend/terrain_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/backend/frustum.h"
#include "platform/render/backend/gl_program.h"
#include "platform/render/terrain.h"

namespace tw {

namespace {

// Each ring of cells is a fixed factor wider than the one inside it, so a cell covers about the
// same part of the screen near and far: software rendering pays per triangle, and the ones near
// the horizon would otherwise be many and tiny.
constexpr int kGridCells = 64;  // per side
constexpr float kGridRadius = 12500.0f;
constexpr float kGrowth = 1.14f;       // from one ring of cells to the next
constexpr float kGrainReach = 260.0f;  // the grass's grain is gone by this distance

const char* kVertexShader = R"(
layout(location = 0) in vec2 grid;  // -1 to 1 on each axis
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 viewForward;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform float ambient;
uniform vec2 centre;
uniform float radius;
uniform float hillHeight;
uniform vec3 grass;
uniform vec3 hill;
uniform vec3 woods;
uniform vec3 water;
uniform float waterHeight;
uniform highp sampler2D heights;  // height, the ground's normal (x and z) and the woods per sample
uniform sampler2D detail;
uniform float growth;
uniform float halfCells;
uniform float cell;
uniform vec3 skyColor;
uniform vec3 zenithColor;
uniform vec2 fog;  // scale and offset of depth into the haze
uniform float grainReach;  // the grain fades out by this distance
out vec3 grainless;
out vec3 grain;
out vec2 ground;  // in repeats of the grain
vec4 Sample(vec2 xz) {
  vec2 n = vec2(textureSize(heights, 0));
  vec2 uv = xz / cell;
  vec2 base = floor(uv);
  vec2 t = uv - base;
  ivec2 i0 = ivec2(mod(base, n));
  ivec2 i1 = ivec2(mod(base + 1.0, n));
  vec4 a = texelFetch(heights, i0, 0);
  vec4 b = texelFetch(heights, ivec2(i1.x, i0.y), 0);
  vec4 c = texelFetch(heights, ivec2(i0.x, i1.y), 0);
  vec4 d = texelFetch(heights, i1, 0);
  return mix(mix(a, b, t.x), mix(c, d, t.x), t.y);
}
void main() {
  vec2 rings = abs(grid) * halfCells;
  vec2 spread = sign(grid) * radius * (pow(vec2(growth), rings) - 1.0) /
                (pow(growth, halfCells) - 1.0);
  vec2 xz = centre + spread;
  vec4 s = Sample(xz);
  float h = s.x;
  vec3 n = normalize(vec3(s.y, sqrt(max(1.0 - s.y * s.y - s.z * s.z, 0.0)), s.z));
  float up = clamp(h / max(hillHeight, 1.0), 0.0, 1.0);
  vec3 color = mix(grass, hill, smoothstep(0.0, 0.5, up));
  color = mix(color, vec3(0.40, 0.46, 0.30), smoothstep(300.0, 700.0, h));  // alpine meadows
  // Mown patches and fields, per vertex: the grid is fine enough where they can be seen, and
  // they fade out before its cells grow larger than a patch.
  float patches = textureLod(detail, xz / 140.0, 0.0).g;
  float fields = textureLod(detail, xz / 1300.0, 0.0).b;
  float near = 1.0 - smoothstep(1500.0, 4000.0, distance(xz, eye.xz));
  color *= mix(1.0, 0.82 + 0.3 * patches, near) * (0.9 + 0.2 * fields);
  // Woods darken the ground under them, so a forest reads as one past where its trees are drawn.
  color = mix(color, woods * (0.8 + 0.4 * patches), 0.85 * smoothstep(0.05, 0.6, s.w));
  float steep = 1.0 - n.y;
  vec3 rock = vec3(0.47, 0.44, 0.40) * (0.85 + 0.3 * fields);
  color = mix(color, rock, smoothstep(0.25, 0.5, steep) * (1.0 - 0.6 * s.w));  // bare slopes
  color = mix(color, rock, smoothstep(700.0, 900.0, h + 120.0 * fields));    // above the woods
  color = mix(color, vec3(0.93, 0.94, 0.96),
              smoothstep(900.0, 1000.0, h + 150.0 * fields) * (1.0 - smoothstep(0.45, 0.7, steep)));
  color = mix(color, vec3(0.66, 0.62, 0.48), 1.0 - smoothstep(waterHeight + 1.0, waterHeight + 3.5, h));  // shores
  float sun = max(dot(n, toLight), 0.0);
  vec3 lit = color * (ambient * (0.825 + 0.125 * n.y) + lightColor * sun);
  float grainShare = 0.28;
  vec3 world = vec3(xz.x, h, xz.y);
  if (h < waterHeight) {
    // A lake: flat, its colour the deep water's with the sky in it, more so seen at a slant.
    world.y = waterHeight;
    vec3 look = normalize(world - eye);
    float slant = pow(1.0 - abs(look.y), 4.0);
    vec3 sky = mix(zenithColor, skyColor, 0.6);
    lit = mix(water * (ambient + lightColor * toLight.y), sky, 0.3 + 0.6 * slant);
    grainShare = 0.0;
  }
  // The haze is worked out here too: a pixel only adds its share of the grain. Cells far enough
  // for the haze to bend across them are a haze-coloured blur anyway.
  float haze = clamp(dot(world - eye, viewForward) * fog.x + fog.y, 0.0, 1.0);
  grainShare *= 1.0 - smoothstep(0.3 * grainReach, grainReach, distance(world, eye));
  grainless = mix(lit * (1.0 - grainShare / 2.0), skyColor, haze);
  grain = lit * (grainShare * (1.0 - haze));
  ground = xz / 9.0;
  gl_Position = viewProjection * vec4(world, 1.0);
}
)";

const char* kFragmentShader = R"(
precision highp float;
in vec3 grainless;
in vec3 grain;
in vec2 ground;
uniform sampler2D grainTexture;
out vec4 fragColor;
void main() {
  // One texture read and one multiply-add a pixel: pixels are what software rendering pays for.
  fragColor = vec4(grainless + grain * texture(grainTexture, ground).r, 1.0);
}
)";

// The grid in square patches, each with vertices of its own, so a patch the camera cannot see
// costs nothing: not one of its vertices is shaded.
constexpr int kPatches = 8;  // per side
constexpr int kPatchCells = kGridCells / kPatches;
constexpr int kPatchVertices = (kPatchCells + 1) * (kPatchCells + 1);
constexpr int kPatchIndices = kPatchCells * kPatchCells * 6;

float GridAt(int line) {
  return -1.0f + 2.0f * static_cast<float>(line) / kGridCells;
}

std::vector<glm::vec2> GridVertices() {
  std::vector<glm::vec2> v;
  v.reserve(static_cast<size_t>(kPatches * kPatches * kPatchVertices));
  for (int pz = 0; pz < kPatches; ++pz)
    for (int px = 0; px < kPatches; ++px)
      for (int j = 0; j <= kPatchCells; ++j)
        for (int i = 0; i <= kPatchCells; ++i)
          v.emplace_back(GridAt(px * kPatchCells + i), GridAt(pz * kPatchCells + j));
  return v;
}

std::vector<uint32_t> GridIndices() {
  std::vector<uint32_t> index;
  const uint32_t stride = kPatchCells + 1;
  for (uint32_t patch = 0; patch < kPatches * kPatches; ++patch)
    for (uint32_t j = 0; j < kPatchCells; ++j)
      for (uint32_t i = 0; i < kPatchCells; ++i) {
        const uint32_t a = patch * kPatchVertices + j * stride + i, b = a + 1, c = a + stride,
                       d = c + 1;
        index.insert(index.end(), {a, b, c, b, d, c});  // front faces up
      }
  return index;
}

// Grid coordinates to metres from the grid's centre: even spacing near it, widening outwards.
float Spread(float s) {
  const float half = kGridCells / 2;
  const float rings = std::abs(s) * half;
  return std::copysign(
      kGridRadius * (std::pow(kGrowth, rings) - 1.0f) / (std::pow(kGrowth, half) - 1.0f), s);
}

// Value noise that repeats every `period` lattice cells (a power of two, so the wrap is a mask),
// its lattice worked out once for every texel that reads it.
class TilingValueNoise {
 public:
  TilingValueNoise(int period, uint32_t seed) : period_(period), lattice_(period * period) {
    for (int y = 0; y < period; ++y)
      for (int x = 0; x < period; ++x) lattice_[y * period + x] = Lattice(x, y, seed);
  }
  // `u`, `v` >= 0: truncation is the floor, without a call into the maths library per texel.
  float At(float u, float v) const {
    const int x = static_cast<int>(u), y = static_cast<int>(v);
    const float fx = u - static_cast<float>(x), fy = v - static_cast<float>(y);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Point(x, y), b = Point(x + 1, y);
    const float c = Point(x, y + 1), d = Point(x + 1, y + 1);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
  }

 private:
  static float Lattice(int x, int y, uint32_t seed) {
    uint32_t h =
        seed ^ (static_cast<uint32_t>(x) * 0x27d4eb2du) ^ (static_cast<uint32_t>(y) * 0x165667b1u);
    h = (h ^ (h >> 15)) * 0x85ebca6bu;
    return static_cast<float>((h ^ (h >> 13)) & 0xffu) / 255.0f;
  }
  float Point(int x, int y) const {
    return lattice_[(y & (period_ - 1)) * period_ + (x & (period_ - 1))];
  }

  int period_;
  std::vector<float> lattice_;
};

// The next level of a square RGBA texture `size` texels across: each texel the mean of four.
std::vector<unsigned char> HalveRgba(const std::vector<unsigned char>& texels, int size) {
  const int half = size / 2;
  std::vector<unsigned char> out(static_cast<size_t>(half) * half * 4);
  auto at = [&](int x, int y, int c) {
    return texels[(static_cast<size_t>(y) * size + x) * 4 + c];
  };
  for (int y = 0; y < half; ++y)
    for (int x = 0; x < half; ++x)
      for (int c = 0; c < 4; ++c) {
        const int sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) + at(2 * x, 2 * y + 1, c) +
                        at(2 * x + 1, 2 * y + 1, c);
        out[(static_cast<size_t>(y) * half + x) * 4 + c] =
            static_cast<unsigned char>((sum + 2) / 4);
      }
  return out;
}

}  // namespace

uint32_t MakeDetailTexture(uint32_t* grain) {
  constexpr int kSize = 256;
  std::vector<unsigned char> texels(kSize * kSize * 4);
  const int periods[3][2] = {{64, 128}, {8, 16}, {4, 8}};  // two octaves per channel
  for (int c = 0; c < 3; ++c) {
    const TilingValueNoise octaves[2] = {{periods[c][0], 97u * (c + 1)},
                                         {periods[c][1], 97u * (c + 1) + 1}};
    const float scales[2] = {static_cast<float>(periods[c][0]) / kSize,
                             static_cast<float>(periods[c][1]) / kSize};
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) {
        const float value = 0.65f * octaves[0].At(x * scales[0], y * scales[0]) +
                            0.35f * octaves[1].At(x * scales[1], y * scales[1]);
        texels[(y * kSize + x) * 4 + c] = static_cast<unsigned char>(value * 255.0f);
      }
  }
  if (grain) {
    // The grass's grain on its own, one level, nearest texel: software rendering reads it at
    // about half the cost of the mipmapped texture (a frame in flight over Classic 3: about 2 ms
    // of 17). The ground fades it out before it is far enough to shimmer.
    std::vector<unsigned char> red(kSize * kSize);
    for (size_t i = 0; i < red.size(); ++i) red[i] = texels[4 * i];
    glGenTextures(1, grain);
    glBindTexture(GL_TEXTURE_2D, *grain);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kSize, kSize, 0, GL_RED, GL_UNSIGNED_BYTE, red.data());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The smaller levels are averaged here: glGenerateMipmap has software rendering compile a
  // shader for it, which costs more than the rest of the first frame.
  int level = 0;
  for (int size = kSize;; size /= 2, ++level) {
    glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size, size, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    if (size == 1) break;
    texels = HalveRgba(texels, size);
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

TerrainRenderer::TerrainRenderer(const char* glslVersion) {
  program_ = LinkProgram(glslVersion, kVertexShader, kFragmentShader);
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  frame_ = FrameUniformLocations::Of(program_);
  u_ = {at("grainTexture"), at("grainReach"), at("centre"),      at("radius"),
        at("heights"),      at("detail"),     at("grass"),       at("hill"),
        at("woods"),        at("water"),      at("waterHeight"), at("hillHeight"),
        at("growth"),       at("halfCells"),  at("cell"),        at("zenithColor")};
  const std::vector<glm::vec2> vertices = GridVertices();
  const std::vector<uint32_t> indices = GridIndices();
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertexBuffer_);
  glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec2)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(glm::vec2), nullptr);
  glGenBuffers(1, &indexBuffer_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
  glGenTextures(1, &heights_);
  detail_ = MakeDetailTexture(&grain_);
}

TerrainRenderer::~TerrainRenderer() {
  glDeleteTextures(1, &heights_);
  glDeleteTextures(1, &detail_);
  glDeleteTextures(1, &grain_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void TerrainRenderer::UploadHeights(const Terrain& terrain) {
  // Height, normal and woods together, so each vertex reads four samples and works out nothing
  // (the normal's y follows from its x and z).
  const std::vector<float>& h = terrain.HeightMap();
  const std::vector<float>& forest = terrain.ForestMap();
  const int n = Terrain::kMapSize;
  auto at = [&](int i, int j) { return h[static_cast<size_t>((j + n) % n) * n + (i + n) % n]; };
  std::vector<glm::vec4> texels(h.size());
  maxHeight_ = 0.0f;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      const glm::vec3 normal = glm::normalize(glm::vec3(
          at(i - 1, j) - at(i + 1, j), 2.0f * Terrain::kMapCell, at(i, j - 1) - at(i, j + 1)));
      const size_t k = static_cast<size_t>(j) * n + i;
      texels[k] = glm::vec4(at(i, j), normal.x, normal.z, forest[k]);
      maxHeight_ = std::max(maxHeight_, at(i, j));
    }
  glBindTexture(GL_TEXTURE_2D, heights_);
  // Fetched texel by texel. Half floats keep the drawn hills within an eighth of a metre of the
  // map (the colliders read the map itself) and the normals within a thousandth, in half the
  // memory of full floats (0.5 MB).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, n, n, 0, GL_RGBA, GL_FLOAT, texels.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  uploaded_ = &terrain;
  uploadedVersion_ = terrain.Version();
}

void TerrainRenderer::Draw(const Terrain& terrain, const FrameUniforms& frame) {
  drawCalls_ = 0;
  if (terrain.HeightMap().empty()) return;
  glActiveTexture(GL_TEXTURE0);
  if (uploaded_ != &terrain || uploadedVersion_ != terrain.Version()) UploadHeights(terrain);
  glBindTexture(GL_TEXTURE_2D, heights_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, detail_);
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, grain_);
  glUseProgram(program_);
  // The grid moves in whole height-map cells, so the hills under it do not swim.
  const glm::vec2 centre =
      glm::floor(glm::vec2(frame.eye.x, frame.eye.z) / Terrain::kMapCell) * Terrain::kMapCell;
  frame_.Set(frame);
  glUniform2fv(u_.centre, 1, glm::value_ptr(centre));
  glUniform1f(u_.radius, kGridRadius);
  glUniform1i(u_.heights, 0);
  glUniform1i(u_.detail, 1);
  glUniform1i(u_.grain, 2);
  glUniform1f(u_.grainReach, kGrainReach);
  glUniform3fv(u_.grass, 1, glm::value_ptr(glm::vec3(terrain.grassColor)));
  glUniform3fv(u_.hill, 1, glm::value_ptr(glm::vec3(terrain.hillColor)));
  glUniform3fv(u_.woods, 1, glm::value_ptr(glm::vec3(terrain.treeColor)));
  glUniform3fv(u_.water, 1, glm::value_ptr(glm::vec3(terrain.waterColor)));
  glUniform1f(u_.waterHeight, terrain.waterHeight);
  glUniform3fv(u_.zenith, 1, glm::value_ptr(frame.zenithColor));
  glUniform1f(u_.hillHeight, terrain.hillHeight);
  glUniform1f(u_.growth, kGrowth);
  glUniform1f(u_.halfCells, kGridCells / 2);
  glUniform1f(u_.cell, Terrain::kMapCell);
  // Pushed back a little in depth, so runways and markings lying on the flat ground always win.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 4.0f);
  glBindVertexArray(vao_);
  const Frustum frustum(frame.viewProjection);
  const float low = std::min(terrain.flatHeight, terrain.waterHeight) - 1.0f;
  const float high = maxHeight_ + 1.0f;
  for (int pz = 0; pz < kPatches; ++pz)
    for (int px = 0; px < kPatches; ++px) {
      const glm::vec2 lo =
          centre + glm::vec2(Spread(GridAt(px * kPatchCells)), Spread(GridAt(pz * kPatchCells)));
      const glm::vec2 hi = centre + glm::vec2(Spread(GridAt((px + 1) * kPatchCells)),
                                              Spread(GridAt((pz + 1) * kPatchCells)));
      if (!frustum.SeesBox(glm::vec3(lo.x, low, lo.y), glm::vec3(hi.x, high, hi.y))) continue;
      const size_t first = static_cast<size_t>(pz * kPatches + px) * kPatchIndices;
      glDrawElements(GL_TRIANGLES, kPatchIndices, GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(first * sizeof(uint32_t)));
      ++drawCalls_;
    }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace tw
