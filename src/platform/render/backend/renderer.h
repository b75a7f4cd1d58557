#pragma once
// Draws the scene's meshes with an OpenGL 3.3 core or OpenGL ES 3.0 context current. Every mesh of
// one primitive shape goes out in a single instanced draw call, so a level of hundreds of buildings
// and rings costs a handful of calls (draw calls are what software rendering pays for).

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/render/scene_view.h"

namespace tw {

class Engine;

class Renderer {
 public:
  // `glslVersion`: the context's shader version line (Window::GlslVersion).
  explicit Renderer(const char* glslVersion);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the sky and draws the scene into the current framebuffer of the given size.
  void Draw(const Engine& engine, int width, int height);
  int DrawCallsLastFrame() const { return drawCalls_; }

 private:
  struct GpuMesh {
    uint32_t vao = 0, vertexBuffer = 0;
    int vertexCount = 0;
  };
  struct InstanceData {
    float model[16];
    float color[4];
  };
  using MeshKey = std::pair<int, int>;  // shape, torus thickness in hundredths

  GpuMesh& MeshFor(const Mesh& mesh);
  void SetUniforms(int width, int height);
  void DrawInstances();

  // Looked up once when the program is linked, not every frame.
  struct UniformLocations {
    int viewProjection = -1, eye = -1, viewForward = -1, toLight = -1, lightColor = -1,
        ambient = -1, skyColor = -1, fog = -1;
  };

  uint32_t program_ = 0;
  UniformLocations uniforms_;
  uint32_t instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  std::map<MeshKey, GpuMesh> meshes_;
  std::map<MeshKey, std::vector<InstanceData>> batches_;
  SceneView view_;
  int drawCalls_ = 0;
};

}  // namespace tw
