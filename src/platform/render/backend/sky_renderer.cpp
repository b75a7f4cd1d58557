#include "platform/render/backend/sky_renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/render/backend/gl_program.h"

namespace tw {

namespace {

// One triangle that covers the screen, at the far plane.
// The corners' points on the far plane go out with their own depth, so the world position each
// pixel gets is exact and the pixel only normalises it.
const char* kVertexShader = R"(
uniform mat4 inverseViewProjection;
uniform mat4 viewProjection;
out vec3 world;
void main() {
  vec2 corner = vec2(float((gl_VertexID & 1) << 2) - 1.0, float((gl_VertexID & 2) << 1) - 1.0);
  vec4 far = inverseViewProjection * vec4(corner, 1.0, 1.0);
  world = far.xyz / far.w;
  // Exactly on the far plane (a round trip through the matrices could land just past it and be
  // clipped), with the point's own w so the world position is interpolated in perspective.
  float w = (viewProjection * vec4(world, 1.0)).w;
  gl_Position = vec4(corner * w, w, w);
}
)";

const char* kFragmentShader = R"(
precision highp float;
in vec3 world;
uniform vec3 eye;
uniform vec3 horizon;
uniform vec3 zenith;
out vec4 fragColor;
void main() {
  float up = clamp(normalize(world - eye).y, 0.0, 1.0);
  fragColor = vec4(mix(horizon, zenith, sqrt(up)), 1.0);
}
)";

}  // namespace

SkyRenderer::SkyRenderer(const char* glslVersion) {
  program_ = LinkProgram(glslVersion, kVertexShader, kFragmentShader);
  inverseViewProjection_ = glGetUniformLocation(program_, "inverseViewProjection");
  horizon_ = glGetUniformLocation(program_, "horizon");
  viewProjection_ = glGetUniformLocation(program_, "viewProjection");
  eye_ = glGetUniformLocation(program_, "eye");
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
  glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(frame.viewProjection));
  glUniform3fv(eye_, 1, glm::value_ptr(frame.eye));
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
