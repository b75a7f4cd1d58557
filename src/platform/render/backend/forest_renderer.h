#pragma once
// Draws a Terrain's woods: every tree near the camera as a small conifer of two tiers, those
// further off as one flat triangle turned to face the camera, fewer and fewer towards the haze.
// All of them go out in two instanced draw calls, each tree one point and a height: software
// rendering pays per vertex and per pixel, and a far tree is a few pixels whatever its shape.
// Past the drawn trees the ground itself is darkened where the woods are (TerrainRenderer).

#include <cstdint>
#include <vector>

#include <glm/vec4.hpp>

#include "platform/render/backend/frame_uniforms.h"
#include "platform/render/terrain.h"

namespace tw {

class ForestRenderer {
 public:
  explicit ForestRenderer(const char* glslVersion);
  ~ForestRenderer();
  ForestRenderer(const ForestRenderer&) = delete;
  ForestRenderer& operator=(const ForestRenderer&) = delete;

  void Draw(const Terrain& terrain, const FrameUniforms& frame);
  int DrawCallsLastFrame() const { return drawCalls_; }
  int TreesLastFrame() const { return trees_; }

 private:
  struct Shape {
    uint32_t vao = 0, vertices = 0, indices = 0;
    int indexCount = 0;
  };
  void Gather(const Terrain& terrain, const FrameUniforms& frame);
  void MakeShape(Shape& shape, const std::vector<float>& vertices,
                 const std::vector<uint16_t>& indices);
  void DrawShape(const Shape& shape, size_t first, size_t count, bool facing);

  uint32_t program_ = 0, instanceBuffer_ = 0;
  Shape conifer_, facing_;
  int facingUniform_ = -1, colorUniform_ = -1;
  FrameUniformLocations frame_;
  std::vector<PlacedTreeCell> cells_;
  std::vector<glm::vec4> near_, far_;  // base and height, nearest cells first
  int drawCalls_ = 0, trees_ = 0;
};

}  // namespace tw
