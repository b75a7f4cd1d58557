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
#include "platform/render/primitives.h"

namespace tw {

namespace {

// Faces are flat, so each is lit once per corner here and the colour is not interpolated.
// Fog thickens with depth along the view, which interpolates exactly across large faces.
// The sources leave out their #version line: the context's own goes first (desktop or ES), and
// the ES one needs a default float precision for the fragment stage.
const char* kVertexShader = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in mat4 model;  // locations 2 to 5, one per instance
layout(location = 6) in vec4 color;
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 viewForward;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform float ambient;
flat out vec3 litColor;
out float viewDepth;
void main() {
  vec4 world = model * vec4(position, 1.0);
  mat3 m = mat3(model);
  // For a rotation times a scale, this is the inverse transpose applied to the normal.
  vec3 n = normalize(m * (normal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2]))));
  float sun = max(dot(n, toLight), 0.0);
  litColor = color.rgb * (ambient * (0.825 + 0.125 * n.y) + lightColor * sun);
  viewDepth = dot(world.xyz - eye, viewForward);
  gl_Position = viewProjection * world;
}
)";

const char* kFragmentShader = R"(
precision highp float;
flat in vec3 litColor;
in float viewDepth;
uniform vec3 skyColor;
uniform vec2 fog;  // scale and offset of depth into the fog amount
out vec4 fragColor;
void main() {
  fragColor = vec4(mix(litColor, skyColor, clamp(viewDepth * fog.x + fog.y, 0.0, 1.0)), 1.0);
}
)";

uint32_t Compile(GLenum kind, const char* glslVersion, const char* source) {
  GLuint shader = glCreateShader(kind);
  const char* parts[] = {glslVersion, "\n", source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    LogError(std::string("renderer: shader does not compile: ") + info);
  }
  return shader;
}

uint32_t Link(const char* glslVersion, const char* vertex, const char* fragment) {
  GLuint program = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, glslVersion, vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, glslVersion, fragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetProgramInfoLog(program, sizeof info, nullptr, info);
    LogError(std::string("renderer: shaders do not link: ") + info);
  }
  return program;
}

int ThicknessKey(const Mesh& mesh) {
  if (mesh.GetShape() != Shape::Torus) return 0;
  return static_cast<int>(std::lround(std::clamp(mesh.thickness, 0.01f, 1.0f) * 100.0f));
}

}  // namespace

Renderer::Renderer(const char* glslVersion) {
  program_ = Link(glslVersion, kVertexShader, kFragmentShader);
  auto at = [this](const char* name) { return glGetUniformLocation(program_, name); };
  uniforms_ = {at("viewProjection"), at("eye"),     at("viewForward"), at("toLight"),
               at("lightColor"),     at("ambient"), at("skyColor"),    at("fog")};
  glGenBuffers(1, &instanceBuffer_);
}

Renderer::~Renderer() {
  for (auto& [key, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vertexBuffer);
  }
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteProgram(program_);
}

Renderer::GpuMesh& Renderer::MeshFor(const Mesh& mesh) {
  MeshKey key{static_cast<int>(mesh.GetShape()), ThicknessKey(mesh)};
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return it->second;
  MeshData data = MakePrimitive(mesh.GetShape(), static_cast<float>(key.second) / 100.0f);
  GpuMesh& m = meshes_[key];
  m.vertexCount = static_cast<int>(data.positions.size());
  const size_t bytes = data.positions.size() * sizeof(glm::vec3);
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertexBuffer);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(2 * bytes), nullptr, GL_STATIC_DRAW);
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.positions.data());
  glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bytes), static_cast<GLsizeiptr>(bytes),
                  data.normals.data());
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(glm::vec3),
                        reinterpret_cast<const void*>(bytes));
  for (int i = 2; i <= 6; ++i) {
    glEnableVertexAttribArray(i);
    glVertexAttribDivisor(i, 1);
  }
  glBindVertexArray(0);
  return m;
}

void Renderer::Draw(const Engine& engine, int width, int height) {
  GatherSceneView(engine, view_);
  glm::vec4 sky = view_.camera ? view_.camera->skyColor : glm::vec4(0.55f, 0.75f, 0.95f, 1.0f);
  glViewport(0, 0, width, height);
  glClearColor(sky.r, sky.g, sky.b, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  drawCalls_ = 0;
  if (!view_.camera || width <= 0 || height <= 0) return;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  glUseProgram(program_);
  SetUniforms(width, height);

  for (auto& [key, list] : batches_) list.clear();
  for (const MeshInstance& instance : view_.meshes) {
    MeshKey key{static_cast<int>(instance.mesh->GetShape()), ThicknessKey(*instance.mesh)};
    InstanceData data;
    std::memcpy(data.model, glm::value_ptr(instance.model), sizeof data.model);
    std::memcpy(data.color, glm::value_ptr(instance.mesh->color), sizeof data.color);
    batches_[key].push_back(data);
    MeshFor(*instance.mesh);
  }
  // Near ones first: what they hide is then rejected before it is shaded.
  const glm::vec3 eye(view_.cameraToWorld[3]);
  auto distance = [&eye](const InstanceData& d) {
    const glm::vec3 offset = glm::vec3(d.model[12], d.model[13], d.model[14]) - eye;
    return glm::dot(offset, offset);
  };
  for (auto& [key, list] : batches_)
    std::sort(list.begin(), list.end(), [&](const InstanceData& a, const InstanceData& b) {
      return distance(a) < distance(b);
    });
  DrawInstances();
  glBindVertexArray(0);
  glUseProgram(0);
}

void Renderer::SetUniforms(int width, int height) {
  const Camera& camera = *view_.camera;
  const glm::mat4& m = view_.cameraToWorld;
  glm::vec3 eye(m[3]);
  glm::vec3 forward = glm::normalize(glm::vec3(m * glm::vec4(0, 0, 1, 0)));
  glm::vec3 up = glm::normalize(glm::vec3(m * glm::vec4(0, 1, 0, 0)));
  float aspect = static_cast<float>(width) / static_cast<float>(height);
  glm::mat4 projection = glm::perspectiveLH_NO(glm::radians(camera.fieldOfView), aspect,
                                               camera.nearClip, camera.farClip);
  glm::mat4 viewProjection = projection * glm::lookAtLH(eye, eye + forward, up);

  const DirectionalLight* light = view_.light;
  glm::vec3 lightColor = light ? glm::vec3(light->color) * light->intensity : glm::vec3(0.85f);
  float ambient = light ? light->ambient : 0.4f;
  glUniformMatrix4fv(uniforms_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniform3fv(uniforms_.eye, 1, glm::value_ptr(eye));
  glUniform3fv(uniforms_.viewForward, 1, glm::value_ptr(forward));
  glUniform3fv(uniforms_.toLight, 1, glm::value_ptr(-view_.lightDirection));
  glUniform3fv(uniforms_.lightColor, 1, glm::value_ptr(lightColor));
  glUniform1f(uniforms_.ambient, ambient);
  glUniform3fv(uniforms_.skyColor, 1, glm::value_ptr(glm::vec3(camera.skyColor)));
  const float fogLength = camera.fogEnd - camera.fogStart;
  if (fogLength > 0.0f)
    glUniform2f(uniforms_.fog, 1.0f / fogLength, -camera.fogStart / fogLength);
  else
    glUniform2f(uniforms_.fog, 0.0f, 0.0f);
}

void Renderer::DrawInstances() {
  size_t total = 0;
  for (const auto& [key, list] : batches_) total += list.size();
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  if (total > instanceCapacity_) {
    instanceCapacity_ = std::max<size_t>(total, 2 * instanceCapacity_);
    glBufferData(GL_ARRAY_BUFFER, instanceCapacity_ * sizeof(InstanceData), nullptr,
                 GL_STREAM_DRAW);
  }
  size_t offset = 0;
  for (const auto& [key, list] : batches_) {
    if (list.empty()) continue;
    const GpuMesh& mesh = meshes_.at(key);
    const size_t bytes = offset * sizeof(InstanceData);
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(bytes),
                    static_cast<GLsizeiptr>(list.size() * sizeof(InstanceData)), list.data());
    glBindVertexArray(mesh.vao);
    for (int column = 0; column < 4; ++column)
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                            reinterpret_cast<const void*>(bytes + column * 4 * sizeof(float)));
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                          reinterpret_cast<const void*>(bytes + offsetof(InstanceData, color)));
    glDrawArraysInstanced(GL_TRIANGLES, 0, mesh.vertexCount, static_cast<GLsizei>(list.size()));
    ++drawCalls_;
    offset += list.size();
  }
}

}  // namespace tw
