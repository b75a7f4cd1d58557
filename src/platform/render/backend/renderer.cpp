#include "platform/render/backend/renderer.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <string>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/backend/frustum.h"
#include "platform/render/backend/gl_program.h"
#include "platform/render/primitives.h"
#include "platform/render/terrain.h"

namespace tw {

namespace {

// Faces are flat, so each is lit once per corner here and the colour is not interpolated.
// Fog thickens with depth along the view, which interpolates exactly across large faces.
const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;  // locations 2 to 5, one per instance
layout(location = 6) in vec4 color;
layout(location = 7) in float surface;
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 viewForward;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform float ambient;
flat out vec4 litColor;
flat out int surfaceKind;
flat out vec3 faceNormal;
out vec3 local;  // metres in the mesh's own axes, from its centre
out vec2 ground;
out float viewDepth;
void main() {
  vec4 world = model * vec4(position, 1.0);
  mat3 m = mat3(model);
  // For a rotation times a scale, this is the inverse transpose applied to the normal.
  vec3 n = normalize(m * (normal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
  float sun = max(dot(n, toLight), 0.0);
  litColor = vec4(color.rgb * (ambient * (0.825 + 0.125 * n.y) + lightColor * sun), color.a);
  surfaceKind = int(surface + 0.5);
  faceNormal = normal;
  local = position * vec3(length(m[0]), length(m[1]), length(m[2]));
  ground = world.xz;
  viewDepth = dot(world.xyz - eye, viewForward);
  gl_Position = viewProjection * world;
}
)";

// Surfaces get their grain here, from one tiling noise texture: asphalt is mottled, a facade has
// rows of windows on its walls. Plain faces pay for one branch.
const char* kFragmentShader = R"(
precision highp float;
flat in vec4 litColor;
flat in int surfaceKind;
flat in vec3 faceNormal;
in vec3 local;
in vec2 ground;
in float viewDepth;
uniform vec3 skyColor;
uniform vec2 fog;  // scale and offset of depth into the fog amount
uniform sampler2D detail;
out vec4 fragColor;
void main() {
  vec3 color = litColor.rgb;
  if (surfaceKind == 1) {
    color *= 0.82 + 0.36 * texture(detail, ground / 2.5).r;
  } else if (surfaceKind == 2 && abs(faceNormal.y) < 0.5) {
    float along = abs(faceNormal.x) > 0.5 ? local.z : local.x;
    vec2 cell = fract(vec2(along / 3.2, local.y / 3.4));
    float window = step(0.3, cell.x) * step(cell.x, 0.78) * step(0.32, cell.y) * step(cell.y, 0.8);
    color = mix(color, vec3(0.16, 0.22, 0.3) * (0.6 + 0.4 * litColor.g), window * 0.9);
  }
  fragColor = vec4(mix(color, skyColor, clamp(viewDepth * fog.x + fog.y, 0.0, 1.0)), litColor.a);
}
)";

// Shadows are flat dark discs: a program of their own that costs software rendering next to
// nothing to compile (the first frame waits for every program it draws with). The shade is
// interpolated (it is the same at every corner) and drawn with no depth offset of its own (the
// disc lies above the runway's markings, and the ground is pushed back by its own offset), so
// software rendering sets up its triangles with the routine the sky and the UI's fills use.
const char* kShadowVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in mat4 model;
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
out vec4 shade;
void main() {
  shade = color;
  gl_Position = viewProjection * (model * vec4(position, 1.0));
}
)";

// OpenGL ES gives fragment shaders no default float precision, so the precision line is required
// there.
const char* kShadowFragmentShader = R"(
precision mediump float;
in vec4 shade;
out vec4 fragColor;
void main() {
  fragColor = shade;
}
)";

// The part of a mesh key that tells tori apart. Thickness is rounded to hundredths, so 0.254 and
// 0.25 both give 25 and share one GPU mesh; other shapes give 0, so their thickness never splits a
// batch.
int ThicknessKey(const Mesh& mesh) {
  if (mesh.GetShape() != Shape::Torus) return 0;
  return static_cast<int>(std::lround(std::clamp(mesh.thickness, 0.01f, 1.0f) * 100.0f));
}

}  // namespace

Renderer::Renderer(const char* glslVersion)
    : terrain_(glslVersion), forest_(glslVersion), sky_(glslVersion) {
  shadowDisc_.shape = "cylinder";
  program_ = LinkProgram(glslVersion, kVertexShader, kFragmentShader);
  frameUniforms_ = FrameUniformLocations::Of(program_);
  detailUniform_ = glGetUniformLocation(program_, "detail");
  shadowProgram_ = LinkProgram(glslVersion, kShadowVertexShader, kShadowFragmentShader);
  shadowViewProjection_ = glGetUniformLocation(shadowProgram_, "viewProjection");
  glGenBuffers(1, &instanceBuffer_);
}

// OpenGL ignores the name 0 when deleting, so the offscreen target needs no check for the case
// where ResizeTarget never created it.
Renderer::~Renderer() {
  glDeleteFramebuffers(1, &target_);
  glDeleteRenderbuffers(1, &targetColor_);
  glDeleteRenderbuffers(1, &targetDepth_);
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteProgram(program_);
  glDeleteProgram(shadowProgram_);
}

// Returns the GPU copy of a primitive, building it the first time its key is asked for. Building
// changes the bound vertex array and array buffer, so it must not happen between a draw's bindings
// and its draw call.
Renderer::GpuMesh& Renderer::MeshFor(const Mesh& mesh) {
  MeshKey key{static_cast<int>(mesh.GetShape()), ThicknessKey(mesh)};
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  // Built from the rounded key rather than the mesh's own thickness, so the shared geometry does
  // not depend on which mesh asked first.
  MeshData data = MakePrimitive(mesh.GetShape(), static_cast<float>(key.second) / 100.0f);
  GpuMesh& m = meshes_[key];
  m.vertexCount = static_cast<int>(data.positions.size());
  // Position and normal side by side: every mesh then has the same vertex layout, and software
  // rendering builds its vertex code once for all of them instead of once a mesh.
  std::vector<glm::vec3> vertices;
  vertices.reserve(2 * data.positions.size());
  for (size_t i = 0; i < data.positions.size(); ++i)
    vertices.insert(vertices.end(), {data.positions[i], data.normals[i]});
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(glm::vec3)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3), nullptr);
  glEnableVertexAttribArray(1);
  // Each vertex takes 24 bytes: the position at 0 and the normal at 12.
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3),
                        reinterpret_cast<const void*>(sizeof(glm::vec3)));
  // Locations 2 to 7 advance once per instance. Their pointers are left to DrawInstances, because
  // they depend on where a batch lands in the instance buffer.
  for (int i = 2; i <= 7; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
  return m;
}

namespace {

// A unit primitive spans -0.5 to 0.5 on each axis: the sphere around it, scaled by `model`.
float BoundingRadius(const glm::mat4& model) {
  // Half the diagonal of the scaled box, since the length of each column is the scale on that
  // axis: scales of 2, 2 and 1 give 0.5 × 3 = 1.5. Rotation does not change the result.
  return 0.5f * std::sqrt(glm::dot(glm::vec3(model[0]), glm::vec3(model[0])) +
                          glm::dot(glm::vec3(model[1]), glm::vec3(model[1])) +
                          glm::dot(glm::vec3(model[2]), glm::vec3(model[2])));
}

}  // namespace

// At 1 Draw skips the offscreen target; at 0.5 it shades a quarter of the window's pixels.
void Renderer::SetRenderScale(float scale) {
  renderScale_ = std::clamp(scale, 0.25f, 1.0f);
}

// Makes the offscreen target match the given size and tells Draw whether to use it. The storage is
// allocated again only when the size changes.
bool Renderer::ResizeTarget(int width, int height) {
  if (width == targetWidth_ && height == targetHeight_) return true;
  if (!target_) {
    glGenFramebuffers(1, &target_);
    glGenRenderbuffers(1, &targetColor_);
    glGenRenderbuffers(1, &targetDepth_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, targetColor_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, targetDepth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, targetColor_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, targetDepth_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogError("renderer: no offscreen target for the render scale; drawing at full size");
    // Besides making this call return false, this keeps the following frames on the direct path
    // while the scale stays at 1.
    renderScale_ = 1.0f;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  targetWidth_ = width;
  targetHeight_ = height;
  return renderScale_ < 1.0f;
}

void Renderer::Draw(const Engine& engine, int width, int height) {
  GatherSceneView(engine, view_);
  // A 1280 by 720 window at 0.5 is drawn at 640 by 360. The lower bound matters for tiny windows:
  // a width of 1 at 0.25 would round to 0.
  const int w = std::max(1, static_cast<int>(std::lround(width * renderScale_)));
  const int h = std::max(1, static_cast<int>(std::lround(height * renderScale_)));
  // ResizeTarget comes last so that it runs only for a reduced scale and a window that has a size.
  if (renderScale_ >= 1.0f || width <= 0 || height <= 0 || !ResizeTarget(w, h)) {
    DrawScene(width, height);
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target_);
  DrawScene(w, h);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, target_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // Stretches the small image over the window. Only colour is copied: nothing here needs the depth
  // afterwards, and linear filtering is not allowed for depth.
  glBlitFramebuffer(0, 0, w, h, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // DrawScene left the viewport at the reduced size; whatever is drawn next should cover the whole
  // window.
  glViewport(0, 0, width, height);
}

void Renderer::DrawScene(int width, int height) {
  glm::vec4 sky = view_.camera ? view_.camera->skyColor : glm::vec4(0.55f, 0.75f, 0.95f, 1.0f);
  glViewport(0, 0, width, height);
  glClearColor(sky.r, sky.g, sky.b, sky.a);
  skyTransparent_ = sky.a < 1.0f;
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawCalls_ = 0;
  if (!view_.camera || width <= 0 || height <= 0) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  const FrameUniforms frame = FrameFor(width, height);
  const Frustum frustum(frame.viewProjection);
  glUseProgram(program_);
  SetUniforms(frame);

  for (auto& [key, list] : batches_) list.clear();
  for (auto& [key, list] : seeThrough_) list.clear();
  for (const MeshInstance& instance : view_.meshes) {
    if (!frustum.SeesSphere(glm::vec3(instance.model[3]), BoundingRadius(instance.model))) continue;
    const glm::vec4& color = instance.mesh->color;
    Batch(color.a < 1.0f ? seeThrough_ : batches_, *instance.mesh, instance.model, color);
  }
  // Near ones first: what they hide is then rejected before it is shaded.
  const glm::vec3 eye = frame.eye;
  auto distance = [&eye](const InstanceData& d) {
    const glm::vec3 offset = glm::vec3(d.model[12], d.model[13], d.model[14]) - eye;
    return glm::dot(offset, offset);
  };
  for (auto& [key, list] : batches_)
    std::sort(list.begin(), list.end(), [&](const InstanceData& a, const InstanceData& b) {
      return distance(a) < distance(b);
    });
  for (auto& [key, list] : seeThrough_)
    std::sort(list.begin(), list.end(), [&](const InstanceData& a, const InstanceData& b) {
      return distance(a) > distance(b);  // far ones first, so near ones blend over them
    });
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, terrain_.DetailTexture());
  glUniform1i(detailUniform_, 1);
  glActiveTexture(GL_TEXTURE0);
  DrawInstances(batches_);
  glBindVertexArray(0);
  if (view_.terrain) {
    forest_.Draw(*view_.terrain, frame);
    terrain_.Draw(*view_.terrain, frame);
    drawCalls_ += forest_.DrawCallsLastFrame() + terrain_.DrawCallsLastFrame();
  }
  BatchShadows();
  if (!shadows_.empty()) {
    // Over the ground and the runway, never over what stands on them, and not into the depth.
    glUseProgram(shadowProgram_);
    glUniformMatrix4fv(shadowViewProjection_, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawInstances(shadows_);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
  }
  if (view_.camera->skyGradient) {
    sky_.Draw(frame, terrain_.DetailTexture());
    ++drawCalls_;
  }
  DrawSeeThrough(frame);
  glUseProgram(0);
}

// Over everything else, hidden by what stands in front of it, showing what lies behind.
void Renderer::DrawSeeThrough(const FrameUniforms& frame) {
  if (std::all_of(seeThrough_.begin(), seeThrough_.end(),
                  [](const auto& entry) { return entry.second.empty(); }))
    return;
  glUseProgram(program_);
  SetUniforms(frame);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, terrain_.DetailTexture());
  glUniform1i(detailUniform_, 1);
  glActiveTexture(GL_TEXTURE0);
  DrawInstances(seeThrough_);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Adds one instance to the list for its shape. The colour is a parameter rather than taken from
// the mesh, so that one Mesh can serve all the trees or shadows.
void Renderer::Batch(Batches& into, const Mesh& mesh, const glm::mat4& model,
                     const glm::vec4& color) {
  MeshKey key{static_cast<int>(mesh.GetShape()), ThicknessKey(mesh)};
  InstanceData data;
  std::memcpy(data.model, glm::value_ptr(model), sizeof data.model);
  std::memcpy(data.color, glm::value_ptr(color), sizeof data.color);
  data.surface = static_cast<float>(mesh.SurfaceKind());
  into[key].push_back(data);
  // DrawInstances looks the key up with `at`, which throws if it is missing, so the geometry is
  // built here, before any drawing starts.
  MeshFor(mesh);
}

// A soft dark disc on the ground under each Shadow, fading and spreading with height: how high
// the aircraft is, when it matters most, on the way down to the runway.
void Renderer::BatchShadows() {
  shadows_.clear();
  constexpr float kFadeHeight = 90.0f;
  for (const ShadowInstance& s : view_.shadows) {
    float ground = view_.terrain ? view_.terrain->HeightAt(s.position.x, s.position.z) : 0.0f;
    // Terrain below height 0 counts as 0, so a shadow is never placed lower than that.
    ground = std::max(ground, 0.0f);
    const float above = s.position.y - ground;
    if (above < 0.0f || above > kFadeHeight) continue;
    // The disc's diameter. With a radius of 5 at a height of 30 it is 10 × 1.5 = 15, and the
    // opacity below is 0.5 × (1 − 30 / 90), about 0.33. The opacity reaches 0 at kFadeHeight, so
    // the cut-off above is not visible.
    const float spread = 2.0f * s.radius * (1.0f + above / 60.0f);
    const glm::mat4 model = glm::scale(
        glm::translate(glm::mat4(1.0f), glm::vec3(s.position.x, ground + 0.1f, s.position.z)),
        glm::vec3(spread, 0.02f, spread));
    Batch(shadows_, shadowDisc_, model,
          glm::vec4(0.0f, 0.0f, 0.0f, 0.5f * (1.0f - above / kFadeHeight)));
  }
}

// Turns the gathered camera and light into the values shared by the passes. It needs a camera and
// a height above 0, which DrawScene checks before calling.
FrameUniforms Renderer::FrameFor(int width, int height) const {
  const Camera& camera = *view_.camera;
  const glm::mat4& m = view_.cameraToWorld;
  FrameUniforms f;
  f.eye = glm::vec3(m[3]);
  // The 0 in w drops the camera's translation, and normalizing removes any scale on its object.
  f.viewForward = glm::normalize(glm::vec3(m * glm::vec4(0, 0, 1, 0)));
  const glm::vec3 up = glm::normalize(glm::vec3(m * glm::vec4(0, 1, 0, 0)));
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // Left-handed, with depth from -1 to 1: the view looks along +z, and Frustum takes its near and
  // far planes from that depth range.
  const glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect,
                                                     camera.nearClip, camera.farClip);
  f.viewProjection = projection * glm::lookAtLH(f.eye, f.eye + f.viewForward, up);
  const DirectionalLight* light = view_.light;
  f.lightColor = light ? glm::vec3(light->color) * light->intensity : glm::vec3(0.85f);
  f.ambient = light ? light->ambient : 0.4f;
  // The shader wants the direction toward the light, the reverse of the way it shines.
  f.toLight = -view_.lightDirection;
  f.skyColor = glm::vec3(camera.skyColor);
  f.zenithColor = glm::vec3(camera.zenithColor);
  const float fogLength = camera.fogEnd - camera.fogStart;
  // Fog from 500 to 1500 gives a scale of 0.001 and an offset of -0.5, so a depth of 1000 is half
  // fogged. When the end is not beyond the start, both stay 0 and there is no fog.
  if (fogLength > 0.0f) f.fog = glm::vec2(1.0f / fogLength, -camera.fogStart / fogLength);
  f.farClip = camera.farClip;
  return f;
}

void Renderer::SetUniforms(const FrameUniforms& f) {
  frameUniforms_.Set(f);
}

// Packs the batches one after another into the instance buffer and makes one draw call for each
// that is not empty. The caller must have set the program and its uniforms. A second call in the
// same frame writes from the start again, which is fine because OpenGL keeps the results of
// earlier draws as if commands ran in order.
void Renderer::DrawInstances(const Batches& batches) {
  size_t total = 0;
  for (const auto& [key, list] : batches) total += list.size();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  // At least doubling keeps reallocations rare: from a capacity of 100, a total of 120 grows it to
  // 200 and a total of 300 to 300.
  if (total > instanceCapacity_) {
    instanceCapacity_ = std::max<size_t>(total, 2 * instanceCapacity_);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_ * sizeof(InstanceData), nullptr,
                 GL_STREAM_DRAW);
  }
  size_t offset = 0;
  for (const auto& [key, list] : batches) {
    if (list.empty()) continue;
    const GpuMesh& mesh = meshes_.at(key);
    // `offset` counts instances, so a batch that follows three others' instances starts at three
    // times the size of InstanceData.
    const size_t bytes = offset * sizeof(InstanceData);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bytes),
                    static_cast<GLsizeiptr>(list.size() * sizeof(InstanceData)), list.data());
    // The array buffer binding is not part of the vertex array, so the instance buffer stays bound
    // and the pointers below refer to it.
    glBindVertexArray(mesh.vao);
    // A mat4 attribute takes four locations, one per column of four floats. The pointers are set
    // again for every batch because OpenGL 3.3 and ES 3.0 cannot start a draw at a later instance.
    for (int column = 0; column < 4; ++column)
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<const void*>(bytes + column * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(bytes + offsetof(InstanceData, color)));
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(bytes + offsetof(InstanceData, surface)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(list.size()));
    ++drawCalls_;
    offset += list.size();
  }
}

}  // namespace tw
