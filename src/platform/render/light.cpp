/*
 * Registers the sun's colour and its two strengths as named fields.
 */
#include "platform/render/light.h"

namespace tw {

void DirectionalLight::Declare(TypeBuilder<DirectionalLight>& t) {
  t.Field("color", &DirectionalLight::color)
      .Field("intensity", &DirectionalLight::intensity)
      .Field("ambient", &DirectionalLight::ambient);
}

}  // namespace tw
