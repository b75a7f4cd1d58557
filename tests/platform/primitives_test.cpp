#include "platform/primitives.h"

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace {

using tw::Shape;

// Volume from the stored triangles (divergence theorem). Its sign tells which way they wind:
// one shape wound the other way round would vanish under back-face culling.
double SignedVolume(const tw::MeshData& m) {
  double v = 0.0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    const glm::dvec3 a(m.positions[m.indices[i]]), b(m.positions[m.indices[i + 1]]),
        c(m.positions[m.indices[i + 2]]);
    v += glm::dot(a, glm::cross(b, c)) / 6.0;
  }
  return v;
}

TEST(Primitives, ClosedShapesWindAlikeAndFillTheUnitBox) {
  constexpr double pi = glm::pi<double>();
  struct Case {
    Shape shape;
    double volume;     // of the smooth shape
    double tolerance;  // what few segments lose
  };
  const double t = 0.1;  // torus tube width
  const Case cases[] = {
      {Shape::Box, 1.0, 1e-6},
      {Shape::Cylinder, pi * 0.25, 0.06},
      {Shape::Cone, pi * 0.25 / 3.0, 0.02},
      {Shape::Sphere, pi / 6.0, 0.08},
      {Shape::Torus, 2.0 * pi * pi * (0.5 - t / 2) * (t / 2) * (t / 2), 0.005},
  };
  for (const Case& c : cases) {
    tw::MeshData m = tw::MakePrimitive(c.shape, static_cast<float>(t));
    ASSERT_EQ(m.indices.size() % 3, 0u);
    // Stored clockwise seen from outside: negative with the right-hand rule.
    EXPECT_NEAR(-SignedVolume(m), c.volume, c.tolerance) << static_cast<int>(c.shape);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& p : m.positions) {
      lo = glm::min(lo, p);
      hi = glm::max(hi, p);
    }
    const glm::vec3 expected(1.0f, 1.0f, c.shape == Shape::Torus ? t : 1.0f);
    EXPECT_LT(glm::length(hi - lo - expected), 0.15f) << static_cast<int>(c.shape);
    EXPECT_LT(glm::length(hi + lo), 1e-4f) << static_cast<int>(c.shape);  // centred
  }
}

}  // namespace
