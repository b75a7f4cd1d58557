/*
 * Checks how SmoothFollow1 trails its target: each frame it closes part of the gap in heading and
 * height, sits a fixed distance behind along the new heading and looks at the target. The fixture
 * poses both objects, and the tests run frames of known length and compare with values worked out
 * by hand. CamBtn only requests another view; a later frame carries it out, so the target is read
 * after that frame.
 */
#include "presentation/smooth_follow1.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/engine_host.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// The share of a gap closed in a frame is damping × frame time: 15 / 60 = 0.25, and 0.05 with the
// default dampings.
constexpr double kFrame = 1.0 / 60.0;

// Degrees from `a` to `b` the short way round.
float AngleBetween(float a, float b) {
  // The result lies within -180 to 180, so headings of 359.99 and 0.01 count as 0.02 apart.
  return std::remainder(b - a, 360.0f);
}

// Distance, height and dampings keep the component's defaults, which the expected numbers rely on:
// 15 units behind, 5 above, and a damping of 3.
struct ChaseFixture {
  ChaseFixture() {
    target = &engine.CreateObject("Aircraft");
    camera = &engine.CreateObject("Camera");
    chase = &camera->AddComponent<SmoothFollow1>();
    chase->target = target;
  }
  float CameraHeading() const { return tw::HeadingDegrees(camera->GetTransform().Rotation()); }
  float CameraHeight() const { return camera->GetTransform().Position().y; }
  // Sets pure headings, without pitch or roll, and leaves the positions alone.
  void Aim(float targetHeading, float cameraHeading) {
    target->GetTransform().SetRotation(tw::EulerDegrees({0, targetHeading, 0}));
    camera->GetTransform().SetRotation(tw::EulerDegrees({0, cameraHeading, 0}));
  }
  // Horizontal offset of the camera from what it follows, and how squarely it looks at it.
  glm::vec2 Offset() const {
    glm::vec3 d = camera->GetTransform().Position() - chase->target->GetTransform().Position();
    // The y of the result holds the world z.
    return {d.x, d.z};
  }
  float Aim() const {
    glm::vec3 to = chase->target->GetTransform().Position() - camera->GetTransform().Position();
    // 1 means the target is dead ahead. The two positions must differ, or there is no direction to
    // normalize.
    return glm::dot(camera->GetTransform().Forward(), glm::normalize(to));
  }

  tw::EngineHost engine;
  GameObject* target;
  GameObject* camera;
  SmoothFollow1* chase;
};

TEST(SmoothFollow1, HeadingFollowTakesTheShorterWayRound) {
  struct Case {
    float current, wanted, afterOneFrame;
  };
  // rotationDamping 15 at 60 frames per second: a quarter of the difference per frame.
  const Case cases[] = {
      {350, 10, 355}, {10, 350, 5}, {170, 190, 175}, {90, 80, 87.5f}, {0, 180.5f, 315.125f},
  };
  // A gap over 180 degrees is closed the other way: from 0 to 180.5 is taken as -179.5, a quarter
  // of which is -44.875, giving 315.125. Each case needs a fresh camera, since one frame already
  // changes its heading.
  for (const Case& c : cases) {
    ChaseFixture f;
    f.chase->rotationDamping = 15.0f;
    f.Aim(c.wanted, c.current);
    f.engine.Frame(kFrame);
    EXPECT_NEAR(AngleBetween(f.CameraHeading(), c.afterOneFrame), 0.0f, 1e-2f)
        << c.current << " to " << c.wanted << " gave " << f.CameraHeading();
  }
}

TEST(SmoothFollow1, SitsDistanceBehindAlongItsHeadingAndLooksAtTheTarget) {
  ChaseFixture f;
  f.target->GetTransform().SetPosition({10, 20, 30});
  f.Aim(90, 60);
  f.engine.Frame(kFrame);
  const float heading = glm::radians(f.CameraHeading());  // 60 + 30 × 0.05
  EXPECT_NEAR(f.CameraHeading(), 61.5f, 1e-3f);
  // Forward at heading h is (sin h, cos h) in x and z, so behind is its negative. The smoothed
  // 61.5 degrees count here, not the target's 90.
  EXPECT_NEAR(f.Offset().x, -15.0f * std::sin(heading), 1e-3f);
  EXPECT_NEAR(f.Offset().y, -15.0f * std::cos(heading), 1e-3f);
  EXPECT_NEAR(f.Aim(), 1.0f, 1e-5f);
  EXPECT_NEAR(f.camera->GetTransform().Right().y, 0.0f, 1e-5f);  // world vertical as up
}

TEST(SmoothFollow1, HeightCoversFivePercentPerFrameAndALongFrameSnaps) {
  ChaseFixture f;
  f.target->GetTransform().SetPosition({0, 95, 0});  // wanted height 100
  f.Aim(40, 0);
  f.engine.Frame(kFrame);
  // From height 0 the first frame covers 5% of 100. The next covers 5% of the remaining 95, which
  // is 4.75.
  EXPECT_NEAR(f.CameraHeight(), 5.0f, 1e-3f);
  f.engine.Frame(kFrame);
  EXPECT_NEAR(f.CameraHeight(), 9.75f, 1e-3f);

  // The weight is capped at 1. Uncapped, 1.5 times the remaining 90.25 would carry the camera to
  // about 145.
  f.engine.Frame(0.5);  // a weight of 1.5 for both dampings
  EXPECT_NEAR(f.CameraHeight(), 100.0f, 1e-4f);
  EXPECT_NEAR(AngleBetween(f.CameraHeading(), 40.0f), 0.0f, 1e-3f);
  f.engine.Frame(0.5);
  EXPECT_NEAR(f.CameraHeight(), 100.0f, 1e-4f);  // no overshoot on the next one either
}

TEST(SmoothFollow1, SwitchRequestsCycleThroughTheViewsFromViewOne) {
  ChaseFixture f;
  GameObject* views[3];
  for (int i = 0; i < 3; ++i) {
    views[i] = &f.engine.CreateObject("View" + std::to_string(i));
    // The views stand 100 units apart, so a camera 15 units from one cannot be mistaken for
    // following another.
    views[i]->GetTransform().SetPosition({100.0f * i, 0, 50});
    f.chase->cameraSwitchView.push_back(views[i]);
  }
  f.engine.Frame(kFrame);
  EXPECT_EQ(f.chase->target, f.target);  // the editor-set target until the first switch

  // View 0 counts as the current one at the start, so the first switch goes to view 1 and view 0
  // comes up only after wrapping.
  for (int expected : {1, 2, 0, 1}) {
    const tw::Ref<GameObject> before = f.chase->target;
    f.chase->CamBtn();
    EXPECT_EQ(f.chase->target, before);  // the switch itself waits for the next frame
    f.engine.Frame(kFrame);
    EXPECT_FALSE(f.chase->cameraSwitch);
    EXPECT_EQ(f.chase->target, views[expected]);
    EXPECT_NEAR(glm::length(f.Offset()), 15.0f, 1e-3f);  // already following the new view
    EXPECT_NEAR(f.Aim(), 1.0f, 1e-4f);
  }
}

TEST(SmoothFollow1, ASwitchWithoutViewsKeepsTheTargetAndIsReportedOnce) {
  LogCapture log;
  ChaseFixture f;
  // Each request is used up even though there is nothing to switch to, but only the first is
  // logged.
  for (int i = 0; i < 3; ++i) {
    f.chase->CamBtn();
    RunSeconds(f.engine, 0.5);
    EXPECT_FALSE(f.chase->cameraSwitch);
    EXPECT_EQ(f.chase->target, f.target);
  }
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("data error: SmoothFollow1 on \"Camera\""));
}

TEST(SmoothFollow1, SwitchingToAViewThatIsGoneStopsTheCameraWithOneReport) {
  LogCapture log;
  ChaseFixture f;
  // The first switch goes to index 1, the entry that is not set.
  f.chase->cameraSwitchView = {f.target, nullptr};
  // A full second brings the weight to its cap, so the camera is in its final place before the
  // position is noted.
  f.engine.Frame(1.0);
  const glm::vec3 placed = f.camera->GetTransform().Position();
  f.chase->CamBtn();
  RunSeconds(f.engine, 1.0);
  EXPECT_EQ(f.chase->target, nullptr);
  EXPECT_EQ(f.camera->GetTransform().Position(), placed);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Contains("view 1 is not set"));
}

TEST(SmoothFollow1, HoldsStillWhileTimeIsFrozenOrWithNothingToFollow) {
  ChaseFixture f;
  f.target->GetTransform().SetPosition({0, 10, 0});
  f.Aim(0, 0);
  f.engine.Frame(1.0);  // settled
  const glm::vec3 settled = f.camera->GetTransform().Position();
  const glm::quat aimed = f.camera->GetTransform().Rotation();

  f.engine.GetTime().timeScale = 0.0;
  // The target turns while time stands still; the camera must not pick up the new heading.
  f.target->GetTransform().SetRotation(tw::EulerDegrees({10, 120, 30}));
  RunSeconds(f.engine, 2.0);
  EXPECT_EQ(f.camera->GetTransform().Position(), settled);
  EXPECT_NEAR(std::abs(glm::dot(f.camera->GetTransform().Rotation(), aimed)), 1.0f, 1e-6f);

  f.engine.Destroy(*f.target);
  f.engine.GetTime().timeScale = 1.0;
  f.engine.Frame(kFrame);  // its last frame: the camera still follows it
  // Noted after the target's last frame, since the camera may still move in that one.
  const glm::vec3 last = f.camera->GetTransform().Position();
  f.chase->CamBtn();
  RunSeconds(f.engine, 1.0);
  EXPECT_EQ(f.chase->target, nullptr);
  EXPECT_EQ(f.camera->GetTransform().Position(), last);
  EXPECT_TRUE(f.chase->cameraSwitch);  // nothing to switch from: the request waits
}

}  // namespace
