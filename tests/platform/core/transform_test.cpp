#include <gtest/gtest.h>

#include "platform/core/transform.h"

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-5f);
  EXPECT_NEAR(a.y, b.y, 1e-5f);
  EXPECT_NEAR(a.z, b.z, 1e-5f);
}

TEST(LookRotation, PointsForwardAlongTheDirectionAndKeepsRightHorizontal) {
  glm::quat q;
  ASSERT_TRUE(tw::LookRotation({1, 0, 0}, {0, 1, 0}, q));
  ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(q * glm::vec3(0, 1, 0), {0, 1, 0});
  ExpectNear(q * glm::vec3(1, 0, 0), {0, 0, -1});  // facing +x, the right hand points to -z

  ASSERT_TRUE(tw::LookRotation({0, 3, 3}, {0, 1, 0}, q));  // climbing at 45 degrees
  ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
}

TEST(LookRotation, RefusesDirectionsWithNoDefinedRotation) {
  glm::quat q = tw::EulerDegrees({0, 30, 0});
  const glm::quat before = q;
  EXPECT_FALSE(tw::LookRotation({0, 0, 0}, {0, 1, 0}, q));
  EXPECT_FALSE(tw::LookRotation({0, 2, 0}, {0, 1, 0}, q));
  EXPECT_EQ(q, before);
}

TEST(HeadingDegrees, MeasuresTurnsToTheRightFromPlusZ) {
  EXPECT_NEAR(tw::HeadingDegrees(tw::EulerDegrees({0, 0, 0})), 0.0f, 1e-4f);
  EXPECT_NEAR(tw::HeadingDegrees(tw::EulerDegrees({0, 90, 0})), 90.0f, 1e-4f);
  EXPECT_NEAR(tw::HeadingDegrees(tw::EulerDegrees({20, 350, 15})), 350.0f, 1e-3f);
}

}  // namespace
