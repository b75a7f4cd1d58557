/*
 * Flattens the object tree into one SceneView for drawing. Visit goes depth first, handing each
 * object's world matrix down to its children, and sorts components by type: meshes and shadows are
 * collected, while the first running camera, first terrain and first light win. Inactive objects
 * are skipped with everything below them.
 */
#include "platform/render/scene_view.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/render/primitives.h"
#include "platform/render/shadow.h"
#include "platform/render/terrain.h"

namespace tw {

namespace {

glm::mat4 LocalMatrix(const Transform& t) {
  return glm::translate(glm::mat4(1.0f), t.LocalPosition()) * glm::mat4_cast(t.LocalRotation()) *
         glm::scale(glm::mat4(1.0f), t.LocalScale());
}

void Visit(const GameObject& object, const glm::mat4& parentToWorld, SceneView& out) {
  if (!object.ActiveInHierarchy()) return;
  const glm::mat4 toWorld = parentToWorld * LocalMatrix(object.GetTransform());
  for (const auto& c : object.Components()) {
    if (auto* mesh = dynamic_cast<const Mesh*>(c.get())) {
      glm::vec3 scale = PrimitiveScale(mesh->GetShape(), mesh->size, mesh->thickness);
      // The size multiplies on the right, so it stretches the mesh along its own axes before the
      // object's transform applies.
      out.meshes.push_back({mesh, glm::scale(toWorld, scale)});
    } else if (auto* camera = dynamic_cast<const Camera*>(c.get())) {
      if (!out.camera && camera->IsRunning()) {
        out.camera = camera;
        out.cameraToWorld = toWorld;
      }
    } else if (auto* shadow = dynamic_cast<const Shadow*>(c.get())) {
      out.shadows.push_back({glm::vec3(toWorld[3]), shadow->radius});
    } else if (auto* terrain = dynamic_cast<const Terrain*>(c.get())) {
      if (!out.terrain) out.terrain = terrain;
    } else if (auto* light = dynamic_cast<const DirectionalLight*>(c.get())) {
      if (!out.light) {
        out.light = light;
        // The zero w keeps the object's position out of the direction, and normalising removes its
        // scale.
        out.lightDirection = glm::normalize(glm::vec3(toWorld * glm::vec4(0, 0, 1, 0)));
      }
    }
  }
  for (size_t i = 0; i < object.ChildCount(); ++i) Visit(*object.Child(i), toWorld, out);
}

}  // namespace

void GatherSceneView(const Engine& engine, SceneView& out) {
  // Visit keeps the first it finds, so the pointers must be null before each walk.
  out.camera = nullptr;
  out.light = nullptr;
  out.meshes.clear();
  out.terrain = nullptr;
  out.shadows.clear();
  for (size_t i = 0; i < engine.RootCount(); ++i) Visit(*engine.Root(i), glm::mat4(1.0f), out);
}

}  // namespace tw
