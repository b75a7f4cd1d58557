#pragma once
// What the renderer needs from a scene, gathered in one walk over the active objects in
// hierarchy order: the first running camera, the first light, and every mesh's world matrix.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh.h"

namespace tw {

class Engine;
class Terrain;

struct MeshInstance {
  const Mesh* mesh = nullptr;
  glm::mat4 model{1.0f};  // the unit primitive to world, the mesh's size included
};

struct ShadowInstance {
  glm::vec3 position;
  float radius;
};

struct SceneView {
  const Camera* camera = nullptr;
  glm::mat4 cameraToWorld{1.0f};
  const DirectionalLight* light = nullptr;
  glm::vec3 lightDirection{0.3f, -1.0f, 0.2f};  // where the light travels
  std::vector<MeshInstance> meshes;
  const Terrain* terrain = nullptr;  // the first active one
  std::vector<ShadowInstance> shadows;
};

// Reuses `out`'s storage: this runs every frame.
void GatherSceneView(const Engine& engine, SceneView& out);

}  // namespace tw
