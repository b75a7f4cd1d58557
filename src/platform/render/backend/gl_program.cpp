/*
 * Compiles a vertex and a fragment shader and links them into a program. A failure is only logged:
 * Compile still returns its shader and LinkProgram its program, so the caller gets no failure
 * value, and a shader that does not compile is normally followed by a link error in the log.
 */
#include "platform/render/backend/gl_program.h"

#include <epoxy/gl.h>

#include <string>

#include "platform/core/log.h"

namespace tw {

namespace {

uint32_t Compile(GLenum kind, const char* glslVersion, const char* source) {
  GLuint shader = glCreateShader(kind);
  // The #version directive must come first and end its line, hence the newline between the parts.
  const char* parts[] = {glslVersion, "\n", source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Longer logs are cut to 1023 characters and a terminator.
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    LogError(std::string("renderer: shader does not compile: ") + info);
  }
  return shader;
}

}  // namespace

uint32_t LinkProgram(const char* glslVersion, const char* vertex, const char* fragment) {
  GLuint program = glCreateProgram();
  GLuint vs = Compile(GL_VERTEX_SHADER, glslVersion, vertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, glslVersion, fragment);
  glAttachShader(program, vs);
  glAttachShader(program, fs);
  glLinkProgram(program);
  // A shader still attached lives on with its program, compiler tree and all; the linked
  // program needs neither once it is linked.
  glDetachShader(program, vs);
  glDetachShader(program, fs);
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

}  // namespace tw
