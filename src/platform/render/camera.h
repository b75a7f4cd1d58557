#pragma once
// The point of view the renderer draws from: the first running Camera in hierarchy order. It
// looks along its object's +z with +y up; whatever moves the object (a follow rig) moves the view.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/type_registry.h"

namespace tw {

class Engine;

class Camera : public Behaviour {
 public:
  static void Declare(TypeBuilder<Camera>& t);
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 2000.0f;
  glm::vec4 skyColor{0.55f, 0.75f, 0.95f, 1.0f};  // at the horizon, and the fog's
  // With skyGradient the sky deepens from skyColor at the horizon to zenithColor overhead.
  bool skyGradient = false;
  glm::vec4 zenithColor{0.30f, 0.50f, 0.85f, 1.0f};
  // Linear distance fog into the sky colour; fogEnd <= fogStart turns it off.
  float fogStart = 250.0f;
  float fogEnd = 1500.0f;

  // `world` as this camera sees it: +x right, +y up, +z ahead, in world units.
  glm::vec3 ToViewSpace(const glm::vec3& world) const;
};

// The camera the renderer draws from, or null.
const Camera* FindViewCamera(const Engine& engine);

}  // namespace tw
