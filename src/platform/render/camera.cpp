#include "platform/render/camera.h"

namespace tw {

void Camera::Declare(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView, {1.0f, 179.0f})
      .Field("nearClip", &Camera::nearClip, {0.001f, 1e4f})
      .Field("farClip", &Camera::farClip, {0.01f, 1e7f})
      .Field("skyColor", &Camera::skyColor)
      .Field("fogStart", &Camera::fogStart, {0.0f, 1e7f})
      .Field("fogEnd", &Camera::fogEnd, {0.0f, 1e7f});
}

}  // namespace tw
