/*
 * Builds each unit shape as shared corners plus indexed triangles, then expands it into separate
 * flat-shaded triangles. MakePrimitive has MakeIndexed choose the builder and passes the result to
 * Flatten. The builders name faces counter-clockwise from outside, Quad and Triangle store them
 * reversed, and Flatten's normal depends on that reversal, so the three must change together.
 */
#include "platform/render/primitives.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

namespace tw {

namespace {

// A multiple of four puts ring points on both ends of the x and z axes, so round shapes touch the
// sides of their unit box.
constexpr int kRoundSegments = 12;
// An even count puts one ring on the equator, where the sphere reaches its full radius.
constexpr int kSphereRings = 6;
constexpr int kTorusSegments = 14;
constexpr int kTubeSegments = 4;

// Shapes are built as shared corners and triangles over them, then split into flat faces.
struct Indexed {
  std::vector<glm::vec3> corners;
  std::vector<uint32_t> triangles;
};

uint32_t Add(Indexed& m, const glm::vec3& p) {
  m.corners.push_back(p);
  return static_cast<uint32_t>(m.corners.size() - 1);
}

// Two triangles a-b-c, a-c-d, given counter-clockwise seen from outside; stored clockwise.
void Quad(Indexed& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  m.triangles.insert(m.triangles.end(), {a, c, b, a, d, c});
}

void Triangle(Indexed& m, uint32_t a, uint32_t b, uint32_t c) {
  m.triangles.insert(m.triangles.end(), {a, c, b});
}

MeshData Flatten(const Indexed& m) {
  MeshData out;
  for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
    const glm::vec3 a = m.corners[m.triangles[i]], b = m.corners[m.triangles[i + 1]],
                    c = m.corners[m.triangles[i + 2]];
    // The stored order is reversed, so c - a comes first to point the normal outward. For the
    // plane's first triangle, (0, 0, 1) cross (1, 0, 1) gives (0, 1, 0), which is up.
    const glm::vec3 n = glm::cross(c - a, b - a);
    if (glm::dot(n, n) < 1e-12f) continue;  // a cone's apex leaves slivers of no area
    out.positions.insert(out.positions.end(), {a, b, c});
    out.normals.insert(out.normals.end(), 3, glm::normalize(n));
  }
  return out;
}

Indexed UnitBox() {
  Indexed m;
  // The bits of a corner's index pick its sides: bit 0 is x, bit 1 is y, bit 2 is z. Corner 5 is
  // thus +x, -y, +z, and the face lists below rely on it.
  for (int i = 0; i < 8; ++i)
    Add(m, {(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  Quad(m, 0, 2, 3, 1);  // -z
  Quad(m, 4, 5, 7, 6);  // +z
  Quad(m, 0, 4, 6, 2);  // -x
  Quad(m, 1, 3, 7, 5);  // +x
  Quad(m, 0, 1, 5, 4);  // -y
  Quad(m, 2, 6, 7, 3);  // +y
  return m;
}

glm::vec3 Around(int i, int count, float radius, float y) {
  float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(count);
  return {radius * std::cos(a), y, radius * std::sin(a)};
}

// A top radius of 0 makes a cone: the top ring falls together at the apex, half of each side quad
// has no area and is dropped by Flatten, and the top cap is left out.
Indexed Cylinder(float topRadius) {
  Indexed m;
  const int n = kRoundSegments;
  uint32_t bottomCentre = Add(m, {0, -0.5f, 0});
  uint32_t topCentre = Add(m, {0, 0.5f, 0});
  for (int i = 0; i < n; ++i) {
    Add(m, Around(i, n, 0.5f, -0.5f));
    Add(m, Around(i, n, topRadius, 0.5f));
  }
  for (int i = 0; i < n; ++i) {
    // Corners 0 and 1 are the centres, followed by bottom and top pairs. The last segment, i = 11,
    // joins corners 24 and 25 back to 2 and 3.
    uint32_t b0 = 2 + 2 * i, t0 = b0 + 1;
    uint32_t b1 = 2 + 2 * ((i + 1) % n), t1 = b1 + 1;
    // Around() turns from +x toward +z, which is clockwise seen from above.
    Quad(m, b0, t0, t1, b1);
    Triangle(m, bottomCentre, b0, b1);
    if (topRadius > 0.0f) Triangle(m, topCentre, t1, t0);
  }
  return m;
}

Indexed Sphere() {
  Indexed m;
  const int n = kRoundSegments;
  uint32_t south = Add(m, {0, -0.5f, 0});
  uint32_t north = Add(m, {0, 0.5f, 0});
  for (int r = 1; r < kSphereRings; ++r) {
    // Rings 1 to 5 lie at latitudes -60 to 60 degrees in steps of 30; the poles are single
    // corners, so they get no ring.
    float lat = glm::pi<float>() * (static_cast<float>(r) / kSphereRings - 0.5f);
    for (int i = 0; i < n; ++i) Add(m, Around(i, n, 0.5f * std::cos(lat), 0.5f * std::sin(lat)));
  }
  // Ring numbers start at 1, after the two poles. The modulo closes the seam: at(2, 12) is corner
  // 14, the same as at(2, 0).
  auto at = [n](int ring, int i) { return static_cast<uint32_t>(2 + (ring - 1) * n + i % n); };
  for (int i = 0; i < n; ++i) {
    Triangle(m, south, at(1, i), at(1, i + 1));
    Triangle(m, north, at(kSphereRings - 1, i + 1), at(kSphereRings - 1, i));
    for (int r = 1; r + 1 < kSphereRings; ++r)
      Quad(m, at(r, i), at(r + 1, i), at(r + 1, i + 1), at(r, i + 1));
  }
  return m;
}

Indexed Torus(float thickness) {
  Indexed m;
  const float tube = thickness * 0.5f;
  // Setting the tube's centre line in by its own radius keeps the outer edge at 0.5. A thickness
  // of 0.1 gives tube 0.05 and major 0.45, so the hole's radius is 0.4.
  const float major = 0.5f - tube;
  for (int i = 0; i < kTorusSegments; ++i) {
    float a = glm::two_pi<float>() * static_cast<float>(i) / kTorusSegments;
    glm::vec3 out(std::cos(a), std::sin(a), 0.0f);
    for (int j = 0; j < kTubeSegments; ++j) {
      float b = glm::two_pi<float>() * static_cast<float>(j) / kTubeSegments;
      Add(m, out * (major + tube * std::cos(b)) + glm::vec3(0, 0, tube * std::sin(b)));
    }
  }
  // Both directions wrap, so the last segment meets the first: at(14, 4) is corner 0.
  auto at = [](int i, int j) {
    return static_cast<uint32_t>((i % kTorusSegments) * kTubeSegments + j % kTubeSegments);
  };
  for (int i = 0; i < kTorusSegments; ++i)
    for (int j = 0; j < kTubeSegments; ++j)
      Quad(m, at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
  return m;
}

Indexed Plane() {
  Indexed m;
  uint32_t a = Add(m, {-0.5f, 0, -0.5f}), b = Add(m, {-0.5f, 0, 0.5f});
  uint32_t c = Add(m, {0.5f, 0, 0.5f}), d = Add(m, {0.5f, 0, -0.5f});
  Quad(m, a, b, c, d);
  return m;
}

Indexed DoubleSidedQuad() {
  Indexed m;
  uint32_t a = Add(m, {-0.5f, -0.5f, 0}), b = Add(m, {0.5f, -0.5f, 0});
  uint32_t c = Add(m, {0.5f, 0.5f, 0}), d = Add(m, {-0.5f, 0.5f, 0});
  Quad(m, a, b, c, d);
  // The same corners in reverse order give a second face with its normal toward -z; the first one
  // faces +z.
  Quad(m, a, d, c, b);
  return m;
}

Indexed MakeIndexed(Shape shape, float torusThickness) {
  switch (shape) {
    case Shape::Box:
      return UnitBox();
    case Shape::Cylinder:
      return Cylinder(0.5f);
    case Shape::Cone:
      return Cylinder(0.0f);
    case Shape::Sphere:
      return Sphere();
    case Shape::Torus:
      return Torus(torusThickness);
    case Shape::Plane:
      return Plane();
    case Shape::Quad:
      return DoubleSidedQuad();
  }
  // Reached only by a value that is none of the enumerators, since each case returns.
  return UnitBox();
}

}  // namespace

MeshData MakePrimitive(Shape shape, float torusThickness) {
  return Flatten(MakeIndexed(shape, torusThickness));
}

glm::vec3 PrimitiveScale(Shape shape, const glm::vec3& size, float torusThickness) {
  // The unit torus is only torusThickness deep, so z is divided by it: depth 2 at thickness 0.1
  // needs a scale of 20. The thickness must not be zero.
  if (shape == Shape::Torus) return {size.x, size.y, size.z / torusThickness};
  return size;
}

}  // namespace tw
