/*
 * Copies a level's sky, fog and sun settings onto the shared camera and light when the component
 * is enabled. The copy is made once, so a field changed later shows only after the next enable.
 */
#include "presentation/sky_palette.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

void SkyPalette::Declare(tw::TypeBuilder<SkyPalette>& t) {
  t.Field("camera", &SkyPalette::camera)
      .Field("sun", &SkyPalette::sun)
      .Field("skyColor", &SkyPalette::skyColor)
      .Field("fogStart", &SkyPalette::fogStart, {0.0f, 1e7f})
      .Field("fogEnd", &SkyPalette::fogEnd, {0.0f, 1e7f})
      .Field("sunColor", &SkyPalette::sunColor)
      .Field("sunIntensity", &SkyPalette::sunIntensity)
      .Field("ambient", &SkyPalette::ambient)
      .Field("sunRotation", &SkyPalette::sunRotation);
}

// The two references are handled apart: if one is missing, that is logged and the other still gets
// its values.
void SkyPalette::OnEnable() {
  if (camera) {
    camera->skyColor = skyColor;
    camera->fogStart = fogStart;
    camera->fogEnd = fogEnd;
  } else {
    tw::LogError("data error: " + Object().Path() + ": SkyPalette.camera is not set");
  }
  if (sun) {
    sun->color = sunColor;
    sun->intensity = sunIntensity;
    sun->ambient = ambient;
    sun->Object().GetTransform().SetLocalRotation(tw::EulerDegrees(sunRotation));
  } else {
    tw::LogError("data error: " + Object().Path() + ": SkyPalette.sun is not set");
  }
}
