#include "platform/render/primitives.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace {

using tw::Shape;

// Volume from the triangles (divergence theorem). Its sign tells which way they wind: a shape
// wound the other way round would vanish under back-face culling.
double SignedVolume(const tw::MeshData& m) {
  double v = 0.0;
  for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
    const glm::dvec3 a(m.positions[i]), b(m.positions[i + 1]), c(m.positions[i + 2]);
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

// How many faces have a normal that does not point out of the shape. Out of a convex shape is
// away from its centre; out of the ring's tube is away from the tube's centre line.
int InwardNormals(const tw::MeshData& m, Shape shape, float thickness) {
  int inward = 0;
  for (size_t i = 0; i + 2 < m.positions.size(); i += 3) {
    const glm::vec3 centroid = (m.positions[i] + m.positions[i + 1] + m.positions[i + 2]) / 3.0f;
    glm::vec3 inside(0.0f);
    if (shape == Shape::Torus)
      inside = glm::vec3(glm::normalize(glm::vec2(centroid)) * (0.5f - thickness / 2), 0.0f);
    for (size_t k = 0; k < 3; ++k) inward += glm::dot(m.normals[i + k], centroid - inside) <= 0.0f;
  }
  return inward;
}

TEST(Primitives, ClosedShapesWindAlikeFaceOutwardAndFillTheUnitBox) {
  constexpr double pi = glm::pi<double>();
  struct Case {
    Shape shape;
    double volume;     // of the smooth shape
    double tolerance;  // what few segments lose
  };
  const float t = 0.1f;  // torus tube width
  const double tube = t / 2.0;
  const Case cases[] = {
      {Shape::Box, 1.0, 1e-6},
      {Shape::Cylinder, pi * 0.25, 0.06},
      {Shape::Cone, pi * 0.25 / 3.0, 0.02},
      {Shape::Sphere, pi / 6.0, 0.08},
      {Shape::Torus, 2.0 * pi * pi * (0.5 - tube) * tube * tube, 0.01},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.shape));
    tw::MeshData m = tw::MakePrimitive(c.shape, t);
    ASSERT_EQ(m.positions.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.positions.size());
    // Clockwise seen from outside: negative with the right-hand rule.
    EXPECT_NEAR(-SignedVolume(m), c.volume, c.tolerance);
    EXPECT_EQ(InwardNormals(m, c.shape, t), 0);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : m.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const glm::vec3 extent(1.0f, 1.0f, c.shape == Shape::Torus ? t : 1.0f);
    EXPECT_LT(glm::length(hi - lo - extent), 0.15f);
    EXPECT_LT(glm::length(hi + lo), 1e-4f);  // centred
  }
}

}  // namespace
