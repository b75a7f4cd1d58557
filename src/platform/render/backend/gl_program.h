#pragma once
// Shader programs from sources without their #version line: the context's own goes first, so the
// same sources build on OpenGL 3.3 core and on OpenGL ES 3.0. Errors go to the log.

#include <cstdint>

namespace tw {

uint32_t LinkProgram(const char* glslVersion, const char* vertex, const char* fragment);

}  // namespace tw
