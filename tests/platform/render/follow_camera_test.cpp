#include "platform/render/follow_camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine_host.h"
#include "platform/core/scene_loader.h"
#include "platform/platform_types.h"
#include "platform/ui/ui.h"
#include "test_support.h"

namespace {

using tw::GameObject;

constexpr double kFrame = 1.0 / 60.0;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Where the rig should settle: `distance` back along the target's heading, `height` above it.
glm::vec3 RestingPlace(const tw::FollowCamera& rig, const GameObject& target) {
  const tw::Transform& t = target.GetTransform();
  const float heading = glm::radians(tw::HeadingDegrees(t.Rotation()));
  return t.Position() + glm::vec3(-rig.distance * std::sin(heading), rig.height,
                                  -rig.distance * std::cos(heading));
}

// How squarely the camera looks at the target: 1 dead ahead.
float Aim(const GameObject& camera, const GameObject& target) {
  const glm::vec3 to = target.GetTransform().Position() - camera.GetTransform().Position();
  return glm::dot(camera.GetTransform().Forward(), glm::normalize(to));
}

float HorizontalDistance(const GameObject& a, const GameObject& b) {
  glm::vec3 d = a.GetTransform().Position() - b.GetTransform().Position();
  return std::hypot(d.x, d.z);
}

struct RigFixture {
  RigFixture() {
    target = &engine.CreateObject("Aircraft");
    target->GetTransform().SetPosition({5, 2, -3});
    target->GetTransform().SetRotation(tw::EulerDegrees({0, 90, 0}));
    camera = &engine.CreateObject("Camera");
    rig = &camera->AddComponent<tw::FollowCamera>();
  }
  const glm::vec3& CameraPosition() const { return camera->GetTransform().LocalPosition(); }
  const glm::quat& CameraRotation() const { return camera->GetTransform().LocalRotation(); }

  tw::EngineHost engine;
  GameObject* target;
  GameObject* camera;
  tw::FollowCamera* rig;
};

TEST(FollowCamera, ANewTargetIsACutToBehindAndAboveIt) {
  RigFixture f;
  f.engine.GetTime().timeScale = 0.0;  // levels start frozen and must already show the aircraft
  f.rig->SetTarget(f.target);
  EXPECT_EQ(f.rig->Target(), f.target);
  ExpectNear(f.CameraPosition(), {5 - f.rig->distance, 2 + f.rig->height, -3});
  EXPECT_NEAR(Aim(*f.camera, *f.target), 1.0f, 1e-5f);
  ExpectNear(f.camera->GetTransform().Up(), {0, 1, 0}, 0.5f);  // upright, tilted down only
  EXPECT_NEAR(f.camera->GetTransform().Right().y, 0.0f, 1e-5f);
}

// Aiming beyond the target puts it low in the picture: the camera's place is the same, its aim is
// the point `lookAhead` on past the target, level with it.
TEST(FollowCamera, ALookAheadAimsPastTheTargetFromTheSamePlace) {
  RigFixture f;
  f.rig->lookAhead = 30.0f;
  f.rig->SetTarget(f.target);
  ExpectNear(f.CameraPosition(), {5 - f.rig->distance, 2 + f.rig->height, -3});
  const glm::vec3 ahead = f.target->GetTransform().Position() + glm::vec3(30, 0, 0);
  const glm::vec3 to = glm::normalize(ahead - f.CameraPosition());
  EXPECT_NEAR(glm::dot(f.camera->GetTransform().Forward(), to), 1.0f, 1e-5f);
  EXPECT_LT(Aim(*f.camera, *f.target), 0.999f);  // the target is below the middle now
}

TEST(FollowCamera, KeepsAFlyingTurningTargetInViewAtItsDistance) {
  RigFixture f;
  f.rig->SetTarget(f.target);
  tw::Transform& t = f.target->GetTransform();
  float heading = 90.0f;
  for (int frame = 0; frame < 600; ++frame) {
    // 80 units per second, climbing, and turning at 40 degrees per second for the first 6 s.
    if (frame < 360) heading += 40.0f * static_cast<float>(kFrame);
    t.SetRotation(tw::EulerDegrees({-10, heading, 25}));
    t.SetPosition(t.Position() + t.Forward() * 80.0f * static_cast<float>(kFrame));
    f.engine.Frame(kFrame);
    ASSERT_GT(Aim(*f.camera, *f.target), 0.95f) << "frame " << frame;
    ASSERT_NEAR(HorizontalDistance(*f.camera, *f.target), f.rig->distance, 1e-2f);
    ASSERT_GT(f.CameraPosition().y, t.Position().y) << "frame " << frame;
  }
  // Four seconds of straight flight later it sits squarely behind.
  ExpectNear(f.CameraPosition(), RestingPlace(*f.rig, *f.target), 0.05f);
  EXPECT_NEAR(Aim(*f.camera, *f.target), 1.0f, 1e-4f);
}

TEST(FollowCamera, ClosesTheGapWithoutOvershootAndALongFrameSnaps) {
  RigFixture f;
  f.rig->SetTarget(f.target);
  tw::Transform& t = f.target->GetTransform();
  t.SetRotation(tw::EulerDegrees({0, 180, 0}));
  t.SetPosition({5, 30, -3});

  float previousGap = 1e9f;
  for (int frame = 0; frame < 20; ++frame) {
    f.engine.Frame(kFrame);
    const float gap = glm::length(f.CameraPosition() - RestingPlace(*f.rig, *f.target));
    EXPECT_LT(gap, previousGap);
    previousGap = gap;
  }
  EXPECT_GT(previousGap, 1.0f);  // smoothed, not rigid
  // Still on the side it came from: the swing takes the short way, it does not cross over.
  EXPECT_LT(f.CameraPosition().x, 5.0f);

  f.engine.Frame(1.0);  // damping × dt is over 1 for both
  ExpectNear(f.CameraPosition(), RestingPlace(*f.rig, *f.target));
  EXPECT_NEAR(Aim(*f.camera, *f.target), 1.0f, 1e-5f);
}

TEST(FollowCamera, HoldsStillWithoutATargetOrWhileTimeIsFrozen) {
  RigFixture f;
  f.camera->GetTransform().SetPosition({1, 2, 3});
  RunSeconds(f.engine, 1.0);  // no target: nothing happens
  ExpectNear(f.CameraPosition(), {1, 2, 3});

  f.rig->SetTarget(f.target);
  const glm::vec3 placed = f.CameraPosition();
  const glm::quat aimed = f.CameraRotation();
  f.engine.GetTime().timeScale = 0.0;
  f.target->GetTransform().SetRotation(tw::EulerDegrees({0, 200, 0}));
  f.target->GetTransform().SetPosition({40, 10, 40});
  RunSeconds(f.engine, 2.0);
  EXPECT_EQ(f.CameraPosition(), placed);
  EXPECT_EQ(f.CameraRotation(), aimed);

  f.engine.Destroy(*f.target);
  f.engine.Frame(kFrame);  // gone at the end of the frame
  f.engine.GetTime().timeScale = 1.0;
  RunSeconds(f.engine, 1.0);
  EXPECT_EQ(f.rig->Target(), nullptr);
  EXPECT_EQ(f.CameraPosition(), placed);
}

TEST(FollowCamera, KeepsItsSideThroughAVerticalClimb) {
  RigFixture f;
  f.rig->SetTarget(f.target);  // heading 90: the camera is on the -x side
  f.target->GetTransform().SetRotation(tw::EulerDegrees({-90, 90, 0}));  // nose straight up
  RunSeconds(f.engine, 2.0);
  EXPECT_NEAR(f.CameraPosition().x, 5 - f.rig->distance, 1e-3f);
  EXPECT_NEAR(f.CameraPosition().z, -3.0f, 1e-3f);
  EXPECT_GT(Aim(*f.camera, *f.target), 0.99f);
}

TEST(FollowCamera, SceneDataSetsTheTargetAndTheRigPlacesItselfWhenTheSceneWakes) {
  tw::RegisterPlatformTypes();
  tw::EngineHost engine;
  auto result = tw::StageScene(engine, nlohmann::json::parse(R"({"objects": [
    {"name": "Plane", "position": [0, 1, 50], "children": [{"name": "CameraTarget",
      "position": [0, 2, 0]}]},
    {"name": "Camera", "components": [{"type": "FollowCamera", "target": "Plane/CameraTarget",
      "distance": 20, "height": 6, "positionDamping": 2, "lookDamping": 0}]}]})"),
                               "test.json", TILTWING_TEST_DATA "/templates");
  ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
  engine.CommitStaged();
  engine.GetTime().timeScale = 0.0;
  engine.Frame(kFrame);
  GameObject* camera = engine.Find("Camera");
  auto* rig = camera->GetComponent<tw::FollowCamera>();
  EXPECT_EQ(rig->Target(), engine.Find("Plane/CameraTarget"));
  ExpectNear(camera->GetTransform().Position(), {0, 9, 30});
}

// The camera-switch button steps through the views and wraps round; each switch is a cut, even
// while the game is frozen (a paused player can still pick a view).
TEST(FollowCamera, NextViewStepsThroughTheViewsAndWrapsRound) {
  RigFixture f;
  f.engine.GetTime().timeScale = 0.0;
  f.rig->NextView();  // no views: nothing changes
  EXPECT_FLOAT_EQ(f.rig->distance, 14.0f);
  f.rig->views = {{14, 4}, {30, 10}, {8, 2}};
  f.rig->SetTarget(f.target);

  const float expected[][2] = {{30, 10}, {8, 2}, {14, 4}, {30, 10}};
  for (const auto& view : expected) {
    f.rig->NextView();
    EXPECT_FLOAT_EQ(f.rig->distance, view[0]);
    EXPECT_FLOAT_EQ(f.rig->height, view[1]);
    ExpectNear(f.CameraPosition(), {5 - view[0], 2 + view[1], -3});
  }
}

}  // namespace
