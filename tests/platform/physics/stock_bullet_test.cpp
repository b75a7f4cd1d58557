// The tuned world (platform/physics/backend/bullet_tuning.cpp) cuts Bullet's step down on the
// claim that none of its shortcuts changes a number. Shipped scenes, flown by the autopilot, are
// stepped in it and in Bullet's own world: every running body's pose after each of 3,000 steps
// must come out the same, bit for bit.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "autopilot/autopilot.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/backend/bullet_tuning.h"
#include "platform/physics/rigid_body.h"
#include "state/progress_keys.h"
#include "test_support.h"

namespace {

constexpr int kSteps = 3000;

struct SceneCase {
  const char* name;
  const char* scene;
  int mode;
  int level;
};

void PrintTo(const SceneCase& c, std::ostream* os) {
  *os << c.name;
}

// One step's poses: each running body's path, then its position and rotation.
struct StepPoses {
  std::vector<std::string> bodies;
  std::vector<float> numbers;
};

void CollectPoses(const tw::GameObject& o, StepPoses& out) {
  if (const auto* b = o.GetComponent<tw::RigidBody>(); b && b->IsRunning()) {
    const tw::Transform& t = o.GetTransform();
    const glm::vec3 p = t.Position();
    const glm::quat r = t.Rotation();
    out.bodies.push_back(o.Path());
    out.numbers.insert(out.numbers.end(), {p.x, p.y, p.z, r.w, r.x, r.y, r.z});
  }
  for (size_t i = 0; i < o.ChildCount(); ++i) CollectPoses(*o.Child(i), out);
}

// Makes the worlds of its lifetime Bullet's own.
struct StockBullet {
  StockBullet() { tw::UseStockBullet(true); }
  ~StockBullet() { tw::UseStockBullet(false); }
};

std::vector<StepPoses> Fly(const SceneCase& c) {
  RegisterGameTypes();
  LogCapture quiet;
  tw::EngineHost engine;
  engine.GetPrefs().SetInt(keys::kMode, c.mode);
  engine.GetPrefs().SetInt(keys::kLevelNo, c.level);
  EXPECT_TRUE(engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR));
  EXPECT_TRUE(engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf(c.scene)));
  EnsureAutopilot(engine);
  std::vector<StepPoses> steps(kSteps);
  for (StepPoses& step : steps) {
    engine.Frame(tw::Time::kFixedDelta);
    for (size_t i = 0; i < engine.RootCount(); ++i) CollectPoses(*engine.Root(i), step);
  }
  return steps;
}

class StockBulletWorld : public ::testing::TestWithParam<SceneCase> {};

TEST_P(StockBulletWorld, MovesEveryBodyAsTheTunedWorldDoes) {
  const std::vector<StepPoses> tuned = Fly(GetParam());
  std::vector<StepPoses> stock;
  {
    StockBullet own;
    stock = Fly(GetParam());
  }
  size_t moved = 0;
  for (int i = 0; i < kSteps; ++i) {
    const StepPoses& a = tuned[i];
    const StepPoses& b = stock[i];
    ASSERT_EQ(a.bodies, b.bodies) << "step " << i;
    for (size_t k = 0; k < a.numbers.size(); ++k)
      ASSERT_EQ(std::memcmp(&a.numbers[k], &b.numbers[k], sizeof(float)), 0)
          << "step " << i << ", " << a.bodies[k / 7] << ", number " << k % 7 << ": tuned "
          << a.numbers[k] << ", stock " << b.numbers[k];
    if (i > 0 && a.numbers != tuned[i - 1].numbers) ++moved;
  }
  // The scene was flown, not left standing.
  EXPECT_GT(moved, kSteps / 2u);
}

INSTANTIATE_TEST_SUITE_P(Shipped, StockBulletWorld,
                         ::testing::Values(SceneCase{"classic_1", "Level", keys::kClassic, 1},
                                           SceneCase{"challenge_2", "Level", keys::kChallenge, 2},
                                           SceneCase{"shuttle", "Shuttle", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
