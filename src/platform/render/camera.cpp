#include "platform/render/camera.h"

namespace tw {

void Camera::Declare(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView)
      .Field("nearClip", &Camera::nearClip)
      .Field("farClip", &Camera::farClip)
      .Field("skyColor", &Camera::skyColor)
      .Field("skyGradient", &Camera::skyGradient)
      .Field("zenithColor", &Camera::zenithColor)
      .Field("fogStart", &Camera::fogStart)
      .Field("fogEnd", &Camera::fogEnd);
}

}  // namespace tw
