#pragma once
// The sky: from the horizon's colour (the fog's, so distant ground melts into it) up to the
// zenith's, with clouds. Drawn after the world at the far plane, so only the pixels left
// uncovered are shaded.

#include <cstdint>

#include "platform/render/backend/frame_uniforms.h"

namespace tw {

class SkyRenderer {
 public:
  explicit SkyRenderer(const char* glslVersion);
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  // `detailTexture`: the tiling noise the clouds are shaped by (TerrainRenderer's).
  void Draw(const FrameUniforms& frame, uint32_t detailTexture);

 private:
  uint32_t program_ = 0, vao_ = 0, vertices_ = 0, indices_ = 0;
  int indexCount_ = 0;
  int viewProjection_ = -1, eye_ = -1, toLight_ = -1, horizon_ = -1, zenith_ = -1, detail_ = -1;
};

}  // namespace tw
