#pragma once
// The sun, the sky's light and the depth the haze grows with, as the scenery and the terrain both
// work them out: GLSL put in front of their vertex shaders (WithLighting), so the two are lit
// alike.

#include <string>

namespace tw {

inline constexpr const char* kLightingGlsl = R"(
uniform vec3 eye;
uniform vec3 viewForward;
uniform vec3 toLight;
uniform vec3 lightColor;
uniform float ambient;
// A surface of `color` facing `n`, in the sun and in the sky's light (brighter facing up).
vec3 Lit(vec3 color, vec3 n) {
  return color * (ambient * (0.825 + 0.125 * n.y) + lightColor * max(dot(n, toLight), 0.0));
}
// How far ahead along the view `world` lies: the haze thickens with it.
float ViewDepth(vec3 world) {
  return dot(world - eye, viewForward);
}
)";

inline std::string WithLighting(const char* vertexShader) {
  return std::string(kLightingGlsl) + vertexShader;
}

}  // namespace tw
