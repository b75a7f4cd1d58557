#pragma once
// What every pass of a frame shares: the view, the sun and the fog.

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace tw {

struct FrameUniforms {
  glm::mat4 viewProjection{1.0f};
  glm::vec3 eye{0.0f};
  glm::vec3 viewForward{0.0f, 0.0f, 1.0f};
  glm::vec3 toLight{0.0f, 1.0f, 0.0f};
  glm::vec3 lightColor{0.85f};
  float ambient = 0.4f;
  glm::vec3 skyColor{0.55f, 0.75f, 0.95f};  // at the horizon, and the fog's colour
  glm::vec3 zenithColor{0.55f, 0.75f, 0.95f};
  glm::vec2 fog{0.0f};  // scale and offset of view depth into the fog amount
  float farClip = 2000.0f;
};

// Where a program keeps the uniforms above (-1 for those it does not use), looked up once when
// it is linked; Set writes them into the program in use.
struct FrameUniformLocations {
  int viewProjection = -1, eye = -1, viewForward = -1, toLight = -1, lightColor = -1, ambient = -1,
      skyColor = -1, fog = -1;
  static FrameUniformLocations Of(uint32_t program);
  void Set(const FrameUniforms& frame) const;
};

}  // namespace tw
