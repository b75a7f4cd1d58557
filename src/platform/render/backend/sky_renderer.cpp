#include "platform/render/backend/sky_renderer.h"

#include <epoxy/gl.h>

#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <vector>

#include "platform/render/backend/gl_program.h"

namespace tw {

namespace {

// A dome round the eye, fixed to the world's axes so the clouds on it hold still as the view
// turns: kAround columns of cells, kRings rings from just under the horizon to overhead, closer
// together near the horizon where the clouds are seen at a slant. The gradient and the clouds
// are worked out once a vertex and a pixel only takes its interpolated colour (software rendering
// pays for every instruction a pixel runs); the clouds are broad and soft, so the cells are fine
// enough for them.
constexpr int kAround = 96;
constexpr int kRings = 22;

// The colour reaches the pixels as four interpolated channels, as the UI's flat fills take
// theirs: software rendering then sets up the triangles of both with one routine, built once.
// Two layers of cloud: broad heaps low down, thin streaks high up, both from the tiling noise
// texture the ground's grain comes from, each fading into the haze towards the horizon.
const char* kVertexShader = R"(
layout(location = 0) in vec3 direction;  // from the eye, world axes
uniform mat4 viewProjection;
uniform vec3 eye;
uniform vec3 toLight;
uniform vec4 horizon;
uniform vec4 zenith;
uniform sampler2D detail;
out vec4 color;
void main() {
  vec3 d = normalize(direction);
  float up = clamp(d.y, 0.0, 1.0);
  vec4 sky = mix(horizon, zenith, sqrt(up));
  // The low layer: heaps about a kilometre across, greyer underneath where they are thick.
  float t = max(1800.0 - eye.y, 100.0) / max(d.y, 0.015);
  vec2 p = eye.xz + d.xz * t;
  vec4 n = textureLod(detail, p / 9000.0, 0.0);
  float density = 0.4 * n.b + 0.6 * n.g;
  float fade = 1.0 - smoothstep(9000.0, 30000.0, t);
  float heaps = smoothstep(0.5, 0.64, density) * fade;
  float sunSide = 0.5 + 0.5 * dot(d, toLight);
  vec3 cloud = mix(vec3(0.70, 0.73, 0.78), vec3(1.0, 0.99, 0.97),
                   0.55 + 0.3 * sunSide - 0.5 * smoothstep(0.62, 0.8, density));
  // The high layer: faint streaks.
  float t2 = max(6500.0 - eye.y, 500.0) / max(d.y, 0.015);
  vec2 q = eye.xz + d.xz * t2;
  float streaks = smoothstep(0.5, 0.75, textureLod(detail, vec2(q.x / 26000.0, q.y / 14000.0), 0.0).g) *
                  0.35 * (1.0 - smoothstep(20000.0, 60000.0, t2));
  vec3 rgb = mix(sky.rgb, vec3(0.96, 0.97, 1.0), streaks);
  rgb = mix(rgb, cloud, heaps * 0.95);
  // Towards the horizon everything melts into the haze.
  rgb = mix(rgb, horizon.rgb, 1.0 - smoothstep(0.0, 0.12, d.y));
  color = vec4(rgb, sky.a);
  // On the far plane: drawn only where nothing else was.
  gl_Position = (viewProjection * vec4(eye + direction, 1.0)).xyww;
}
)";

const char* kFragmentShader = R"(
precision highp float;
in vec4 color;
out vec4 fragColor;
void main() {
  fragColor = color;
}
)";

}  // namespace

SkyRenderer::SkyRenderer(const char* glslVersion) {
  program_ = LinkProgram(glslVersion, kVertexShader, kFragmentShader);
  viewProjection_ = glGetUniformLocation(program_, "viewProjection");
  eye_ = glGetUniformLocation(program_, "eye");
  toLight_ = glGetUniformLocation(program_, "toLight");
  horizon_ = glGetUniformLocation(program_, "horizon");
  zenith_ = glGetUniformLocation(program_, "zenith");
  detail_ = glGetUniformLocation(program_, "detail");
  std::vector<float> directions;
  for (int ring = 0; ring <= kRings; ++ring) {
    // From a little under the horizon (the ground's far edge) to overhead.
    const float share = static_cast<float>(ring) / kRings;
    const float elevation = -0.05f + (1.5707963f + 0.05f) * share * share;
    for (int k = 0; k <= kAround; ++k) {
      const float azimuth = 6.2831853f * static_cast<float>(k) / kAround;
      directions.insert(directions.end(),
                        {std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
                         std::cos(elevation) * std::cos(azimuth)});
    }
  }
  std::vector<uint16_t> indices;
  constexpr int stride = kAround + 1;
  for (int ring = 0; ring < kRings; ++ring)
    for (int k = 0; k < kAround; ++k) {
      const auto a = static_cast<uint16_t>(ring * stride + k), b = static_cast<uint16_t>(a + 1);
      const auto c = static_cast<uint16_t>(a + stride), d = static_cast<uint16_t>(c + 1);
      indices.insert(indices.end(), {a, b, c, b, d, c});
    }
  indexCount_ = static_cast<int>(indices.size());
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vertices_);
  glBindBuffer(GL_ARRAY_BUFFER, vertices_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(directions.size() * sizeof(float)),
               directions.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 3 * sizeof(float), nullptr);
  glGenBuffers(1, &indices_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

SkyRenderer::~SkyRenderer() {
  glDeleteBuffers(1, &vertices_);
  glDeleteBuffers(1, &indices_);
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void SkyRenderer::Draw(const FrameUniforms& frame, uint32_t detailTexture) {
  glUseProgram(program_);
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  glUniform3fv(eye_, 1, glm::value_ptr(frame.eye));
  glUniform3fv(toLight_, 1, glm::value_ptr(frame.toLight));
  glUniform4fv(horizon_, 1, glm::value_ptr(glm::vec4(frame.skyColor, 1.0f)));
  glUniform4fv(zenith_, 1, glm::value_ptr(glm::vec4(frame.zenithColor, 1.0f)));
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, detailTexture);
  glUniform1i(detail_, 1);
  glActiveTexture(GL_TEXTURE0);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawElements(GL_TRIANGLES, indexCount_, GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

}  // namespace tw
