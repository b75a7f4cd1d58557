/*
 * Looks up a program's frame uniforms by name and uploads a frame's values to them. Set needs no
 * check for a location of -1, because OpenGL silently ignores uploads to it.
 */
#include "platform/render/backend/frame_uniforms.h"

#include <epoxy/gl.h>

#include <glm/gtc/type_ptr.hpp>

namespace tw {

FrameUniformLocations FrameUniformLocations::Of(uint32_t program) {
  auto at = [program](const char* name) { return glGetUniformLocation(program, name); };
  // Filled by position, so the names must follow the order in which the struct declares its
  // fields.
  return {at("viewProjection"), at("eye"),     at("viewForward"), at("toLight"),
          at("lightColor"),     at("ambient"), at("skyColor"),    at("fog")};
}

void FrameUniformLocations::Set(const FrameUniforms& f) const {
  glUniformMatrix4fv(viewProjection, 1, GL_FALSE, glm::value_ptr(f.viewProjection));
  glUniform3fv(eye, 1, glm::value_ptr(f.eye));
  glUniform3fv(viewForward, 1, glm::value_ptr(f.viewForward));
  glUniform3fv(toLight, 1, glm::value_ptr(f.toLight));
  glUniform3fv(lightColor, 1, glm::value_ptr(f.lightColor));
  glUniform1f(ambient, f.ambient);
  glUniform3fv(skyColor, 1, glm::value_ptr(f.skyColor));
  glUniform2fv(fog, 1, glm::value_ptr(f.fog));
}

}  // namespace tw
