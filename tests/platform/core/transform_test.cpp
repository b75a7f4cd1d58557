#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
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

TEST(EulerDegreesOf, GivesBackTheAnglesARotationWasMadeFrom) {
  for (const glm::vec3& angles :
       {glm::vec3(0, 0, 0), glm::vec3(30, 0, 0), glm::vec3(0, 150, 0), glm::vec3(0, 0, -45),
        glm::vec3(-20, 120, 35), glm::vec3(80, -170, 100)}) {
    SCOPED_TRACE(angles.x + angles.y + angles.z);
    const glm::vec3 back = tw::EulerDegreesOf(tw::EulerDegrees(angles));
    EXPECT_NEAR(back.x, angles.x, 1e-3f);
    EXPECT_NEAR(back.y, angles.y, 1e-3f);
    EXPECT_NEAR(back.z, angles.z, 1e-3f);
  }
}

TEST(HeadingDegrees, MeasuresTurnsToTheRightFromPlusZ) {
  EXPECT_NEAR(tw::HeadingDegrees(tw::EulerDegrees({0, 0, 0})), 0.0f, 1e-4f);
  EXPECT_NEAR(tw::HeadingDegrees(tw::EulerDegrees({0, 90, 0})), 90.0f, 1e-4f);
  EXPECT_NEAR(tw::HeadingDegrees(tw::EulerDegrees({20, 350, 15})), 350.0f, 1e-3f);
}

}  // namespace

// World values are kept between looks; a change anywhere up the chain (position, rotation, scale,
// or a world-space set) is seen at once below it.
TEST(Transform, WorldValuesFollowEveryChangeUpTheChain) {
  tw::EngineHost engine;
  tw::GameObject& root = engine.CreateObject("root");
  tw::GameObject& middle = engine.CreateObject("middle", &root);
  tw::GameObject& leaf = engine.CreateObject("leaf", &middle);
  tw::Transform& r = root.GetTransform();
  tw::Transform& m = middle.GetTransform();
  tw::Transform& l = leaf.GetTransform();
  l.SetLocalPosition({0, 0, 1});
  ExpectNear(l.Position(), {0, 0, 1});
  ExpectNear(l.Position(), {0, 0, 1});  // kept

  r.SetLocalPosition({10, 0, 0});
  ExpectNear(l.Position(), {10, 0, 1});
  m.SetLocalRotation(tw::EulerDegrees({0, 90, 0}));  // +z turns to +x
  ExpectNear(l.Position(), {11, 0, 0});
  ExpectNear(l.Forward(), {1, 0, 0});
  r.SetLocalScale({2, 2, 2});
  ExpectNear(l.Position(), {12, 0, 0});
  ExpectNear(glm::vec3(l.LocalToWorld()[3]), {12, 0, 0});
  r.SetRotation(tw::EulerDegrees({0, -90, 0}));  // turns the middle's turn back
  ExpectNear(l.Forward(), {0, 0, 1});
  ExpectNear(l.Position(), {10, 0, 2});
  l.SetPosition({0, 0, 0});
  ExpectNear(l.Position(), {0, 0, 0});
  ExpectNear(m.Position(), {10, 0, 0});
}

// The world matrix and the world rotation are kept apart: whichever is looked at first, and
// however many changes only one of them saw looked at, both come out as a chain read afresh.
TEST(Transform, RotationsAndPositionsReadInAnyOrderMatchAFreshChain) {
  tw::EngineHost engine;
  auto chain = [&](const char* name) {
    tw::GameObject& root = engine.CreateObject(name);
    tw::GameObject& leaf = engine.CreateObject("leaf", &engine.CreateObject("middle", &root));
    leaf.GetTransform().SetLocalPosition({0, 1, 2});
    return std::pair<tw::Transform*, tw::Transform*>{&root.GetTransform(), &leaf.GetTransform()};
  };
  auto [root, leaf] = chain("kept");
  for (int change = 0; change < 6; ++change) {
    const glm::quat turn = tw::EulerDegrees({7.0f * change, 31.0f * change, 3.0f});
    root->SetLocalRotation(turn);
    if (change % 2) leaf->Rotation();  // a look at the rotation alone
    root->SetLocalPosition({change, 0.5f * change, -1});
    if (change % 3 == 0) leaf->Position();  // and at the matrix alone
    leaf->SetLocalRotation(glm::inverse(turn));
    auto [freshRoot, freshLeaf] = chain("fresh");
    freshRoot->SetLocalRotation(turn);
    freshRoot->SetLocalPosition({change, 0.5f * change, -1});
    freshLeaf->SetLocalRotation(glm::inverse(turn));
    if (change % 2) {
      EXPECT_EQ(leaf->Rotation(), freshLeaf->Rotation());
      EXPECT_EQ(leaf->LocalToWorld(), freshLeaf->LocalToWorld());
    } else {
      EXPECT_EQ(leaf->LocalToWorld(), freshLeaf->LocalToWorld());
      EXPECT_EQ(leaf->Rotation(), freshLeaf->Rotation());
    }
    EXPECT_EQ(leaf->Position(), freshLeaf->Position());
  }
}
