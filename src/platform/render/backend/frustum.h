#pragma once
// The six planes of a view volume, each facing inwards, for culling on the CPU what the camera
// cannot see before any of it is sent to be drawn.

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace tw {

struct Frustum {
  glm::vec4 planes[6];

  explicit Frustum(const glm::mat4& viewProjection) {
    const glm::mat4 t = glm::transpose(viewProjection);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    for (glm::vec4& p : planes) p /= glm::length(glm::vec3(p));
  }
  // False when the sphere lies wholly behind one of the planes.
  bool SeesSphere(const glm::vec3& centre, float radius) const {
    for (const glm::vec4& p : planes)
      if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
  }
  // False when the box lies wholly behind one of the planes (its corner furthest along each
  // plane's normal is behind it).
  bool SeesBox(const glm::vec3& lo, const glm::vec3& hi) const {
    for (const glm::vec4& p : planes) {
      const glm::vec3 far(p.x >= 0 ? hi.x : lo.x, p.y >= 0 ? hi.y : lo.y, p.z >= 0 ? hi.z : lo.z);
      if (glm::dot(glm::vec3(p), far) + p.w < 0.0f) return false;
    }
    return true;
  }
};

}  // namespace tw
