#pragma once
// A level's own light: when its level is switched on, it gives the scene's camera its sky and fog
// and the sun its colour, strength and angle, so a level can be flown at dusk in the same scene
// as the daylight ones.

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/type_registry.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"

class SkyPalette : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<SkyPalette>& t);

  tw::Ref<tw::Camera> camera;
  tw::Ref<tw::DirectionalLight> sun;
  glm::vec4 skyColor{0.55f, 0.75f, 0.95f, 1.0f};
  float fogStart = 250.0f;
  float fogEnd = 1500.0f;
  glm::vec4 sunColor{1.0f, 0.97f, 0.9f, 1.0f};
  float sunIntensity = 0.85f;
  float ambient = 0.4f;
  glm::vec3 sunRotation{50.0f, 35.0f, 0.0f};  // degrees, as a scene object's rotation

  void OnEnable() override;
};
