#include "platform/render/backend/forest_renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/render/backend/frustum.h"
#include "platform/render/backend/gl_program.h"

namespace tw {

namespace {

constexpr float kReach = 4500.0f;      // no tree drawn further off: the darkened ground takes over
constexpr float kShapeReach = 650.0f;  // conifers this near, flat triangles beyond
constexpr float kThinFrom = 700.0f;    // every tree up to here, then fewer and fewer

// A tree is one instance: its base and height. Its shape's corners are in its own axes (across,
// up as a share of its height, across); a far tree's axes turn to face the camera. Each tree's
// shade and turn come from a hash of where it stands, so nothing flickers as the view moves.
const char* kVertexShader = R"(
layout(location = 0) in vec3 corner;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 tree;  // base on the ground, height
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 viewForward;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform float ambient;
uniform vec3 skyColor;
uniform vec2 fog;
uniform float facing;  // 1: turned to the camera
uniform vec3 color;
out vec4 shade;
void main() {
  float tone = fract(sin(dot(tree.xz, vec2(12.9898, 78.233))) * 43758.5453);
  vec2 toEye = normalize(eye.xz - tree.xz + vec2(0.001, 0.0));
  float turn = tone * 6.2832;
  vec2 ahead = mix(vec2(cos(turn), sin(turn)), toEye, facing);
  vec3 across = vec3(ahead.y, 0.0, -ahead.x);
  vec3 depth = vec3(ahead.x, 0.0, ahead.y);
  vec3 world = tree.xyz + tree.w * (across * corner.x + vec3(0.0, corner.y, 0.0) + depth * corner.z);
  vec3 n = normalize(across * normal.x + vec3(0.0, normal.y, 0.0) + depth * normal.z);
  float sun = max(dot(n, toLight), 0.0);
  vec3 c = color * (0.8 + 0.4 * tone) * (0.6 + 0.5 * corner.y);
  vec3 lit = c * (ambient * (0.825 + 0.125 * n.y) + lightColor * sun);
  float haze = clamp(dot(world - eye, viewForward) * fog.x + fog.y, 0.0, 1.0);
  shade = vec4(mix(lit, skyColor, haze), 1.0);
  gl_Position = viewProjection * vec4(world, 1.0);
}
)";

const char* kFragmentShader = R"(
precision mediump float;
in vec4 shade;
out vec4 fragColor;
void main() {
  fragColor = shade;
}
)";

// Two tiers of six sides, each a cone: corners and their normals, then the triangles. The
// normals lean out of the slope, so the crown is lit round rather than in facets.
void ConiferShape(std::vector<float>& vertices, std::vector<uint16_t>& indices) {
  struct Tier {
    float foot, top, radius;
  };
  constexpr Tier kTiers[] = {{0.06f, 0.62f, 0.36f}, {0.36f, 1.0f, 0.25f}};
  constexpr int kSides = 6;
  for (const Tier& tier : kTiers) {
    const auto first = static_cast<uint16_t>(vertices.size() / 6);
    const float lift = tier.radius / (tier.top - tier.foot);
    for (int k = 0; k < kSides; ++k) {
      const float a = 6.2831853f * static_cast<float>(k) / kSides;
      const glm::vec3 n = glm::normalize(glm::vec3(std::cos(a), lift, std::sin(a)));
      vertices.insert(vertices.end(), {tier.radius * std::cos(a), tier.foot,
                                       tier.radius * std::sin(a), n.x, n.y, n.z});
    }
    vertices.insert(vertices.end(), {0.0f, tier.top, 0.0f, 0.0f, 1.0f, 0.0f});
    const auto apex = static_cast<uint16_t>(first + kSides);
    for (int k = 0; k < kSides; ++k)  // front faces outwards
      indices.insert(indices.end(), {static_cast<uint16_t>(first + (k + 1) % kSides),
                                     static_cast<uint16_t>(first + k), apex});
  }
}

// One triangle standing on the ground, seen face on: a conifer's outline at a few pixels.
void FacingShape(std::vector<float>& vertices, std::vector<uint16_t>& indices) {
  // The normal leans towards the camera and up, as a cone's sunlit side would.
  vertices = {-0.34f, 0.05f, 0.0f, 0.0f, 0.8f, 0.6f, 0.34f, 0.05f, 0.0f,
              0.0f,   0.8f,  0.6f, 0.0f, 1.0f, 0.0f, 0.0f,  0.8f,  0.6f};
  indices = {0, 1, 2};
}

}  // namespace

ForestRenderer::ForestRenderer(const char* glslVersion) {
  program_ = LinkProgram(glslVersion, kVertexShader, kFragmentShader);
  frame_ = FrameUniformLocations::Of(program_);
  facingUniform_ = glGetUniformLocation(program_, "facing");
  colorUniform_ = glGetUniformLocation(program_, "color");
  glGenBuffers(1, &instanceBuffer_);
  std::vector<float> vertices;
  std::vector<uint16_t> indices;
  ConiferShape(vertices, indices);
  MakeShape(conifer_, vertices, indices);
  vertices.clear();
  indices.clear();
  FacingShape(vertices, indices);
  MakeShape(facing_, vertices, indices);
}

ForestRenderer::~ForestRenderer() {
  for (Shape* shape : {&conifer_, &facing_}) {
    glDeleteVertexArrays(1, &shape->vao);
    glDeleteBuffers(1, &shape->vertices);
    glDeleteBuffers(1, &shape->indices);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteProgram(program_);
}

void ForestRenderer::MakeShape(Shape& shape, const std::vector<float>& vertices,
                               const std::vector<uint16_t>& indices) {
  glGenVertexArrays(1, &shape.vao);
  glBindVertexArray(shape.vao);
  glGenBuffers(1, &shape.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, shape.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(float)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                        reinterpret_cast<const void*>(3 * sizeof(float)));
  glGenBuffers(1, &shape.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, shape.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(2);
  glVertexAttribDivisor(2, 1);
  glBindVertexArray(0);
  shape.indexCount = static_cast<int>(indices.size());
}

// The trees to draw this frame, nearest cells first (what they hide is then rejected before it
// is shaded): near ones as conifers, the rest thinned out with distance, each cell's trees being
// in a random order of their own, so its first few are a fair sample of it.
void ForestRenderer::Gather(const Terrain& terrain, const FrameUniforms& frame) {
  near_.clear();
  far_.clear();
  const glm::vec2 eye(frame.eye.x, frame.eye.z);
  terrain.TreeCellsNear(eye, kReach, cells_);
  const Frustum frustum(frame.viewProjection);
  auto distanceTo = [&eye](const PlacedTreeCell& placed) {
    const glm::vec2 lo = placed.cell->origin + placed.offset;
    const glm::vec2 nearest = glm::clamp(eye, lo, lo + glm::vec2(Terrain::kTreeCell));
    return glm::distance(nearest, eye);
  };
  std::sort(cells_.begin(), cells_.end(), [&](const PlacedTreeCell& a, const PlacedTreeCell& b) {
    return distanceTo(a) < distanceTo(b);
  });
  for (const PlacedTreeCell& placed : cells_) {
    const TreeCell& cell = *placed.cell;
    const glm::vec2 lo = cell.origin + placed.offset;
    const glm::vec2 hi = lo + glm::vec2(Terrain::kTreeCell);
    if (!frustum.SeesBox(glm::vec3(lo.x, cell.low, lo.y), glm::vec3(hi.x, cell.high, hi.y)))
      continue;
    const float distance = std::hypot(distanceTo(placed), std::max(frame.eye.y - cell.high, 0.0f));
    // A far tree covers a few pixels, and each costs software rendering as much to set up as a
    // large one: beyond kThinFrom the woods thin out quickly, the ground's tint keeping them dark.
    const float keep =
        1.0f - 0.9f * std::clamp((distance - kThinFrom) / (kReach - kThinFrom), 0.0f, 1.0f);
    const size_t count =
        static_cast<size_t>(keep * keep * keep * static_cast<float>(cell.trees.size()));
    const glm::vec3 offset(placed.offset.x, 0.0f, placed.offset.y);
    const bool mixed = distance < kShapeReach;
    for (size_t i = 0; i < count; ++i) {
      const TerrainTree& tree = cell.trees[i];
      const glm::vec4 instance(tree.base + offset, tree.height);
      if (mixed && glm::distance(glm::vec3(instance), frame.eye) < kShapeReach)
        near_.push_back(instance);
      else
        far_.push_back(instance);
    }
  }
}

void ForestRenderer::DrawShape(const Shape& shape, size_t first, size_t count, bool facing) {
  if (count == 0) return;
  glBindVertexArray(shape.vao);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(glm::vec4),
                        reinterpret_cast<const void*>(first * sizeof(glm::vec4)));
  glUniform1f(facingUniform_, facing ? 1.0f : 0.0f);
  glDrawElementsInstanced(GL_TRIANGLES, shape.indexCount, GL_UNSIGNED_SHORT, nullptr,
                          static_cast<GLsizei>(count));
  ++drawCalls_;
}

void ForestRenderer::Draw(const Terrain& terrain, const FrameUniforms& frame) {
  drawCalls_ = 0;
  Gather(terrain, frame);
  trees_ = static_cast<int>(near_.size() + far_.size());
  if (trees_ == 0) return;
  glUseProgram(program_);
  frame_.Set(frame);
  glUniform3fv(colorUniform_, 1, glm::value_ptr(glm::vec3(terrain.treeColor)));
  // New storage each frame, never rewritten in place: software rendering would wait for the
  // frame before, still being drawn from the old, to finish.
  near_.insert(near_.end(), far_.begin(), far_.end());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(near_.size() * sizeof(glm::vec4)),
               near_.data(), GL_STREAM_DRAW);
  const size_t nearCount = near_.size() - far_.size();
  DrawShape(conifer_, 0, nearCount, false);
  glDisable(GL_CULL_FACE);  // a facing triangle's winding depends on which way it was turned
  DrawShape(facing_, nearCount, far_.size(), true);
  glEnable(GL_CULL_FACE);
  glBindVertexArray(0);
}

}  // namespace tw
