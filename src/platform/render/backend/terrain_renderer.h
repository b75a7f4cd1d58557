#pragma once
// Draws a Terrain: one grid centred under the camera whose cells widen with distance (fine where
// the player looks closely, coarse towards the horizon), lifted by the height map in the vertex
// shader, and shaded with a tiling detail texture made in code, so grass reads as grass going
// past at any height.

#include <cstdint>

#include "platform/render/backend/frame_uniforms.h"

namespace tw {

class Terrain;

class TerrainRenderer {
 public:
  explicit TerrainRenderer(const char* glslVersion);
  ~TerrainRenderer();
  TerrainRenderer(const TerrainRenderer&) = delete;
  TerrainRenderer& operator=(const TerrainRenderer&) = delete;

  void Draw(const Terrain& terrain, const FrameUniforms& frame);
  // The detail texture, for other surfaces that want the same grain (unit 1 while drawing).
  uint32_t DetailTexture() const { return detail_; }
  int DrawCallsLastFrame() const { return drawCalls_; }

 private:
  void UploadHeights(const Terrain& terrain);

  uint32_t program_ = 0, vao_ = 0, vertexBuffer_ = 0, indexBuffer_ = 0;
  uint32_t heights_ = 0, detail_ = 0, grain_ = 0;
  int drawCalls_ = 0;
  float maxHeight_ = 0.0f;
  const Terrain* uploaded_ = nullptr;
  uint32_t uploadedVersion_ = 0;
  struct Uniforms {
    int grain, grainReach, centre, radius, heights, detail, grass, hill, woods, water, waterHeight,
        hillHeight, growth, halfCells, cell, zenith;
  } u_{};
  FrameUniformLocations frame_;
};

// A tiling texture of value noise, a different grain in each channel, with its mip levels; made
// once, in code. With `grain`, also its first channel alone in a texture of one level.
uint32_t MakeDetailTexture(uint32_t* grain = nullptr);

}  // namespace tw
