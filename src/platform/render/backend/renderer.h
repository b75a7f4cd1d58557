#pragma once
// Draws the scene's meshes with an OpenGL 3.3 core or OpenGL ES 3.0 context current. Every mesh of
// one primitive shape goes out in a single instanced draw call, so a level of hundreds of buildings
// and rings costs a handful of calls (draw calls are what software rendering pays for).

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/render/backend/forest_renderer.h"
#include "platform/render/backend/frame_uniforms.h"
#include "platform/render/backend/frustum.h"
#include "platform/render/backend/sky_renderer.h"
#include "platform/render/backend/terrain_renderer.h"
#include "platform/render/scene_view.h"

namespace tw {

class Engine;
class Terrain;

class Renderer {
 public:
  // `glslVersion`: the context's shader version line (Window::GlslVersion).
  explicit Renderer(const char* glslVersion);
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Clears to the sky and draws the scene into the current framebuffer of the given size.
  void Draw(const Engine& engine, int width, int height);
  // The 3D pass is drawn at this fraction of the framebuffer's size and stretched to fill it
  // (0.25 to 1): far fewer pixels to shade, while the UI over it stays sharp.
  void SetRenderScale(float scale);
  float RenderScale() const { return renderScale_; }
  int DrawCallsLastFrame() const { return drawCalls_; }
  // The last frame's camera clears to a see-through sky (its alpha below 1): what is drawn over
  // nothing stays transparent, as for the game's icons.
  bool SkyWasTransparent() const { return skyTransparent_; }

 private:
  struct GpuMesh {
    uint32_t vao = 0, vertexBuffer = 0;
    int vertexCount = 0;
  };
  struct InstanceData {
    float model[16];
    float color[4];
    float surface;  // Mesh::SurfaceKind
  };
  using Batches = std::map<std::pair<int, int>, std::vector<InstanceData>>;
  using MeshKey = std::pair<int, int>;  // shape, torus thickness in hundredths

  GpuMesh& MeshFor(const Mesh& mesh);
  FrameUniforms FrameFor(int width, int height) const;
  void SetUniforms(const FrameUniforms& frame);
  void Batch(Batches& into, const Mesh& mesh, const glm::mat4& model, const glm::vec4& color);
  void BatchShadows();
  void DrawInstances(const Batches& batches);
  void DrawSeeThrough(const FrameUniforms& frame);
  void DrawScene(int width, int height);
  bool ResizeTarget(int width, int height);  // false when there is no target to draw into

  // Looked up once when the program is linked, not every frame.

  uint32_t program_ = 0;
  uint32_t shadowProgram_ = 0;
  int shadowViewProjection_ = -1;
  FrameUniformLocations frameUniforms_;
  int detailUniform_ = -1;
  uint32_t instanceBuffer_ = 0;
  size_t instanceCapacity_ = 0;
  std::map<MeshKey, GpuMesh> meshes_;
  Batches batches_, shadows_;
  Batches seeThrough_;  // meshes whose colour's alpha is below 1 (a ghost): drawn last, blended
  SceneView view_;
  TerrainRenderer terrain_;
  ForestRenderer forest_;
  SkyRenderer sky_;
  Mesh shadowDisc_;
  int drawCalls_ = 0;
  bool skyTransparent_ = false;
  float renderScale_ = 1.0f;
  uint32_t target_ = 0, targetColor_ = 0, targetDepth_ = 0;  // the scaled 3D pass
  int targetWidth_ = 0, targetHeight_ = 0;
};

}  // namespace tw
