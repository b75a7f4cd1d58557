#pragma once
// What every pass of a frame shares: the view, the sun and the fog.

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

}  // namespace tw
