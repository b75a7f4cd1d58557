#include "platform/render/backend/terrain_renderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/backend/gl_program.h"
#include "platform/render/terrain.h"

namespace tw {

namespace {

constexpr int kGridCells = 160;  // per side
constexpr float kGridRadius = 14000.0f;
constexpr float kLinearShare = 0.12f;  // of the grid's reach spread evenly; the rest widens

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
uniform highp sampler2D heights;
out vec3 litColor;
out vec2 ground;
out float viewDepth;
uniform float linearShare;
uniform float cell;
float Height(vec2 xz) {
  ivec2 size = textureSize(heights, 0);
  vec2 uv = xz / cell;
  vec2 base = floor(uv);
  vec2 t = uv - base;
  vec2 n = vec2(size);
  ivec2 i0 = ivec2(mod(base, n));
  ivec2 i1 = ivec2(mod(base + 1.0, n));
  float a = texelFetch(heights, i0, 0).r;
  float b = texelFetch(heights, ivec2(i1.x, i0.y), 0).r;
  float c = texelFetch(heights, ivec2(i0.x, i1.y), 0).r;
  float d = texelFetch(heights, i1, 0).r;
  return mix(mix(a, b, t.x), mix(c, d, t.x), t.y);
}
void main() {
  vec2 spread = radius * (linearShare * grid + (1.0 - linearShare) * grid * abs(grid));
  vec2 xz = centre + spread;
  float h = Height(xz);
  vec3 n = normalize(vec3(Height(xz - vec2(cell, 0.0)) - Height(xz + vec2(cell, 0.0)), 2.0 * cell,
                          Height(xz - vec2(0.0, cell)) - Height(xz + vec2(0.0, cell))));
  vec3 world = vec3(xz.x, h, xz.y);
  float up = clamp(h / max(hillHeight, 1.0), 0.0, 1.0);
  vec3 color = mix(grass, hill, smoothstep(0.0, 0.5, up));
  color = mix(color, vec3(0.45, 0.42, 0.36), smoothstep(0.55, 0.8, 1.0 - n.y));  // bare slopes
  float sun = max(dot(n, toLight), 0.0);
  litColor = color * (ambient * (0.825 + 0.125 * n.y) + lightColor * sun);
  ground = xz;
  viewDepth = dot(world - eye, viewForward);
  gl_Position = viewProjection * vec4(world, 1.0);
}
)";

const char* kFragmentShader = R"(
precision highp float;
in vec3 litColor;
in vec2 ground;
in float viewDepth;
uniform vec3 skyColor;
uniform vec2 fog;
uniform sampler2D detail;
out vec4 fragColor;
void main() {
  // Blades up close, mown patches further out, fields from the air.
  float fine = texture(detail, ground / 9.0).r;
  float patches = texture(detail, ground / 140.0).g;
  float fields = texture(detail, ground / 1300.0).b;
  vec3 color = litColor * (0.78 + 0.18 * fine + 0.22 * patches) * (0.9 + 0.2 * fields);
  fragColor = vec4(mix(color, skyColor, clamp(viewDepth * fog.x + fog.y, 0.0, 1.0)), 1.0);
}
)";

std::vector<glm::vec2> GridVertices() {
  std::vector<glm::vec2> v;
  v.reserve(static_cast<size_t>(kGridCells + 1) * (kGridCells + 1));
  for (int j = 0; j <= kGridCells; ++j)
    for (int i = 0; i <= kGridCells; ++i)
      v.emplace_back(-1.0f + 2.0f * static_cast<float>(i) / kGridCells,
                     -1.0f + 2.0f * static_cast<float>(j) / kGridCells);
  return v;
}

std::vector<uint32_t> GridIndices() {
  std::vector<uint32_t> index;
  const uint32_t stride = kGridCells + 1;
  for (uint32_t j = 0; j < kGridCells; ++j)
    for (uint32_t i = 0; i < kGridCells; ++i) {
      const uint32_t a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
      index.insert(index.end(), {a, b, c, b, d, c});  // front faces up
    }
  return index;
}

float Lattice(int x, int y, int period, uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  uint32_t h =
      seed ^ (static_cast<uint32_t>(x) * 0x27d4eb2du) ^ (static_cast<uint32_t>(y) * 0x165667b1u);
  h = (h ^ (h >> 15)) * 0x85ebca6bu;
  return static_cast<float>((h ^ (h >> 13)) & 0xffu) / 255.0f;
}

float TilingValueNoise(float u, float v, int period, uint32_t seed) {
  const int x = static_cast<int>(std::floor(u)), y = static_cast<int>(std::floor(v));
  const float fx = u - static_cast<float>(x), fy = v - static_cast<float>(y);
  const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  const float a = Lattice(x, y, period, seed), b = Lattice(x + 1, y, period, seed);
  const float c = Lattice(x, y + 1, period, seed), d = Lattice(x + 1, y + 1, period, seed);
  return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

}  // namespace

uint32_t MakeDetailTexture() {
  constexpr int kSize = 256;
  std::vector<unsigned char> texels(kSize * kSize * 4);
  const int periods[3][2] = {{64, 128}, {8, 16}, {4, 8}};  // two octaves per channel
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (int c = 0; c < 3; ++c) {
        float value = 0.0f;
        for (int o = 0; o < 2; ++o) {
          const float scale = static_cast<float>(periods[c][o]) / kSize;
          value += (o == 0 ? 0.65f : 0.35f) *
                   TilingValueNoise(x * scale, y * scale, periods[c][o], 97u * (c + 1) + o);
        }
        texels[(y * kSize + x) * 4 + c] = static_cast<unsigned char>(value * 255.0f);
      }
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kSize, kSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
  return texture;
}

TerrainRenderer::TerrainRenderer(const char* glslVersion) {
  program_ = LinkProgram(glslVersion, kVertexShader, kFragmentShader);
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  u_ = {at("viewProjection"), at("eye"),      at("viewForward"), at("toLight"), at("lightColor"),
        at("ambient"),        at("skyColor"), at("fog"),         at("centre"),  at("radius"),
        at("heights"),        at("detail"),   at("grass"),       at("hill"),    at("hillHeight"),
        at("linearShare"),    at("cell")};
  const std::vector<glm::vec2> vertices = GridVertices();
  const std::vector<uint32_t> indices = GridIndices();
  indexCount_ = static_cast<int>(indices.size());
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
  detail_ = MakeDetailTexture();
}

TerrainRenderer::~TerrainRenderer() {
  glDeleteTextures(1, &heights_);
  glDeleteTextures(1, &detail_);
  glDeleteBuffers(1, &vertexBuffer_);
  glDeleteBuffers(1, &indexBuffer_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void TerrainRenderer::UploadHeights(const Terrain& terrain) {
  glBindTexture(GL_TEXTURE_2D, heights_);
  // Fetched texel by texel (32-bit float textures are not filterable on OpenGL ES).
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, Terrain::kMapSize, Terrain::kMapSize, 0, GL_RED, GL_FLOAT,
               terrain.HeightMap().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  uploaded_ = &terrain;
  uploadedVersion_ = terrain.Version();
}

void TerrainRenderer::Draw(const Terrain& terrain, const FrameUniforms& frame) {
  if (terrain.HeightMap().empty()) return;
  glActiveTexture(GL_TEXTURE0);
  if (uploaded_ != &terrain || uploadedVersion_ != terrain.Version()) UploadHeights(terrain);
  glBindTexture(GL_TEXTURE_2D, heights_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, detail_);
  glUseProgram(program_);
  // The grid moves in whole height-map cells, so the hills under it do not swim.
  const glm::vec2 centre =
      glm::floor(glm::vec2(frame.eye.x, frame.eye.z) / Terrain::kMapCell) * Terrain::kMapCell;
  glUniformMatrix4fv(u_.viewProjection, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  glUniform3fv(u_.eye, 1, glm::value_ptr(frame.eye));
  glUniform3fv(u_.viewForward, 1, glm::value_ptr(frame.viewForward));
  glUniform3fv(u_.toLight, 1, glm::value_ptr(frame.toLight));
  glUniform3fv(u_.lightColor, 1, glm::value_ptr(frame.lightColor));
  glUniform1f(u_.ambient, frame.ambient);
  glUniform3fv(u_.skyColor, 1, glm::value_ptr(frame.skyColor));
  glUniform2fv(u_.fog, 1, glm::value_ptr(frame.fog));
  glUniform2fv(u_.centre, 1, glm::value_ptr(centre));
  glUniform1f(u_.radius, kGridRadius);
  glUniform1i(u_.heights, 0);
  glUniform1i(u_.detail, 1);
  glUniform3fv(u_.grass, 1, glm::value_ptr(glm::vec3(terrain.grassColor)));
  glUniform3fv(u_.hill, 1, glm::value_ptr(glm::vec3(terrain.hillColor)));
  glUniform1f(u_.hillHeight, terrain.hillHeight);
  glUniform1f(u_.linearShare, kLinearShare);
  glUniform1f(u_.cell, Terrain::kMapCell);
  // Pushed back a little in depth, so runways and markings lying on the flat ground always win.
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(1.0f, 4.0f);
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glActiveTexture(GL_TEXTURE0);
}

}  // namespace tw
