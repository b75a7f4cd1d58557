#pragma once
// The sky: from the horizon's colour (the fog's, so distant ground melts into it) up to the
// zenith's. Drawn after the world at the far plane, so only the pixels left uncovered are shaded.

#include <cstdint>

#include "platform/render/backend/frame_uniforms.h"

namespace tw {

class SkyRenderer {
 public:
  explicit SkyRenderer(const char* glslVersion);
  ~SkyRenderer();
  SkyRenderer(const SkyRenderer&) = delete;
  SkyRenderer& operator=(const SkyRenderer&) = delete;

  void Draw(const FrameUniforms& frame);

 private:
  uint32_t program_ = 0, vao_ = 0;
  int inverseViewProjection_ = -1, horizon_ = -1, zenith_ = -1, cells_ = -1;
};

}  // namespace tw
