#include "platform/render/backend/sky_renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/render/backend/gl_program.h"

namespace tw {

namespace {

// One triangle that covers the screen, at the far plane.
const char* kVertexShader = R"(
out vec2 ndc;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  ndc = corner;
  gl_Position = vec4(corner, 1.0, 1.0);
}
)";

const char* kFragmentShader = R"(
precision highp float;
in vec2 ndc;
uniform mat4 inverseViewProjection;
uniform vec3 horizon;
uniform vec3 zenith;
out vec4 fragColor;
void main() {
  vec4 near = inverseViewProjection * vec4(ndc, -1.0, 1.0);
  vec4 far = inverseViewProjection * vec4(ndc, 1.0, 1.0);
  vec3 direction = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = clamp(direction.y, 0.0, 1.0);
  fragColor = vec4(mix(horizon, zenith, sqrt(up)), 1.0);
}
)";

}  // namespace

SkyRenderer::SkyRenderer(const char* glslVersion) {
  program_ = LinkProgram(glslVersion, kVertexShader, kFragmentShader);
  inverseViewProjection_ = glGetUniformLocation(program_, "inverseViewProjection");
  horizon_ = glGetUniformLocation(program_, "horizon");
  zenith_ = glGetUniformLocation(program_, "zenith");
  glGenVertexArrays(1, &vao_);  // attribute-less, but a core context wants one bound
}

SkyRenderer::~SkyRenderer() {
  glDeleteVertexArrays(1, &vao_);
  glDeleteProgram(program_);
}

void SkyRenderer::Draw(const FrameUniforms& frame) {
  glUseProgram(program_);
  const glm::mat4 inverse = glm::inverse(frame.viewProjection);
  glUniformMatrix4fv(inverseViewProjection_, 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3fv(horizon_, 1, glm::value_ptr(frame.skyColor));
  glUniform3fv(zenith_, 1, glm::value_ptr(frame.zenithColor));
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

}  // namespace tw
