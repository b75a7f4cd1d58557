#include "platform/render/backend/sky_renderer.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>

#include "platform/render/backend/gl_program.h"

namespace tw {

namespace {

// A grid over the screen at the far plane, coloured at its corners: the gradient is worked out
// once a vertex, and a pixel only takes its interpolated colour (software rendering pays for
// every instruction a pixel runs). kRows cells up the screen follow the curve closely enough.
// Cells wholly below the horizon are left out: the ground covers them, and where it does not
// (past its edge) the clear colour is the horizon's own.
constexpr int kColumns = 8;
constexpr int kRows = 24;

// The colour reaches the pixels as four interpolated channels (the alpha comes with the uniforms,
// so it is not a constant the compiler folds away), as the UI's flat fills take theirs: software
// rendering then sets up the triangles of both with one routine, built once.
const char* kVertexShader = R"(
uniform mat4 inverseViewProjection;
uniform vec4 horizon;
uniform vec4 zenith;
uniform ivec2 cells;
out vec4 color;
vec2 Corner(ivec2 at) {
  return vec2(at) / vec2(cells) * 2.0 - 1.0;
}
// How far up the view through a point of the screen looks: -1 to 1.
float Up(vec2 corner) {
  vec4 near = inverseViewProjection * vec4(corner, -1.0, 1.0);
  vec4 far = inverseViewProjection * vec4(corner, 1.0, 1.0);
  return normalize(far.xyz / far.w - near.xyz / near.w).y;
}
void main() {
  // Six vertices a cell, two triangles.
  int cell = gl_VertexID / 6, k = gl_VertexID - 6 * (gl_VertexID / 6);
  ivec2 first = ivec2(cell - cells.x * (cell / cells.x), cell / cells.x);
  ivec2 at = first + ivec2(k == 1 || k == 2 || k == 4 ? 1 : 0, k == 2 || k == 4 || k == 5 ? 1 : 0);
  float highest = max(max(Up(Corner(first)), Up(Corner(first + ivec2(1, 0)))),
                      max(Up(Corner(first + ivec2(0, 1))), Up(Corner(first + ivec2(1, 1)))));
  vec2 corner = Corner(at);
  color = mix(horizon, zenith, sqrt(clamp(Up(corner), 0.0, 1.0)));
  // A cell below the horizon goes behind the far plane, where it is clipped away.
  gl_Position = vec4(corner, highest < -0.01 ? 2.0 : 1.0, 1.0);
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
  inverseViewProjection_ = glGetUniformLocation(program_, "inverseViewProjection");
  horizon_ = glGetUniformLocation(program_, "horizon");
  zenith_ = glGetUniformLocation(program_, "zenith");
  cells_ = glGetUniformLocation(program_, "cells");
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
  glUniform4fv(horizon_, 1, glm::value_ptr(glm::vec4(frame.skyColor, 1.0f)));
  glUniform4fv(zenith_, 1, glm::value_ptr(glm::vec4(frame.zenithColor, 1.0f)));
  glUniform2i(cells_, kColumns, kRows);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 6 * kColumns * kRows);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
  glDepthFunc(GL_LESS);
  glEnable(GL_CULL_FACE);
}

}  // namespace tw
