/*
 * Exposes the camera's settings as fields, converts world points to view space, and finds the
 * camera to draw from. That search takes the engine's roots in order and descends depth first,
 * trying an object's own components before its children. It stops at the first running camera.
 */
#include "platform/render/camera.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tw {

void Camera::Declare(TypeBuilder<Camera>& t) {
  t.Field("fieldOfView", &Camera::fieldOfView, {1.0f, 179.0f})
      .Field("nearClip", &Camera::nearClip, {0.001f, 1e4f})
      .Field("farClip", &Camera::farClip, {0.01f, 1e7f})
      .Field("skyColor", &Camera::skyColor)
      .Field("skyGradient", &Camera::skyGradient)
      .Field("zenithColor", &Camera::zenithColor)
      .Field("fogStart", &Camera::fogStart, {0.0f, 1e7f})
      .Field("fogEnd", &Camera::fogEnd, {0.0f, 1e7f});
}

glm::vec3 Camera::ToViewSpace(const glm::vec3& world) const {
  const Transform& t = Object().GetTransform();
  // The position must be subtracted before the inverse rotation is applied. An unrotated camera at
  // z 5 sees a point at z 9 as z 4.
  return glm::inverse(t.Rotation()) * (world - t.Position());
}

namespace {

const Camera* FirstRunningCamera(const GameObject& object) {
  // An inactive object rules out its whole subtree.
  if (!object.ActiveInHierarchy()) return nullptr;
  for (const auto& c : object.Components())
    if (auto* camera = dynamic_cast<const Camera*>(c.get()); camera && camera->IsRunning())
      return camera;
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (const Camera* camera = FirstRunningCamera(*object.Child(i))) return camera;
  return nullptr;
}

}  // namespace

const Camera* FindViewCamera(const Engine& engine) {
  for (size_t i = 0; i < engine.RootCount(); ++i)
    if (const Camera* camera = FirstRunningCamera(*engine.Root(i))) return camera;
  return nullptr;
}

}  // namespace tw
