// The shipped trainer turned round on the keyboard the way a beginner does it: one arrow key held
// until the aircraft points back the way it came, no pitch key, the throttle left at half.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

#include "app/game_types.h"
#include "autopilot/autopilot.h"
#include "level/aeroplane_controller.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_accelerometer.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"
#include "state/progress_keys.h"
#include "test_support.h"

namespace {

constexpr double kStep = tw::Time::kFixedDelta;

TEST(KeyTurn, TheTrainerTurnsRoundOnAHeldArrowKeyAndHoldsItsHeight) {
  RegisterGameTypes();
  LogCapture quiet;
  tw::EngineHost engine;
  engine.GetPrefs().SetInt(keys::kMode, keys::kClassic);
  engine.GetPrefs().SetInt(keys::kLevelNo, 1);
  ASSERT_TRUE(engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR));
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf("Level")));
  Autopilot& dialogs = EnsureAutopilot(engine);  // it answers the set-up dialogs
  engine.Frame(kStep);
  for (int i = 0; i < 600 && engine.GetTime().timeScale == 0.0; ++i) engine.Frame(kStep);
  ASSERT_EQ(engine.GetTime().timeScale, 1.0);
  dialogs.SetFlying(false);
  tw::GameObject* trainer = engine.Find("Aircraft/Trainer");
  ASSERT_TRUE(trainer && trainer->ActiveInHierarchy());
  auto& body = *trainer->GetComponent<tw::RigidBody>();
  const auto& model = *trainer->GetComponent<AeroplaneController>();
  auto& throttle = *engine.Find("Canvas/Panel/Throttle")->GetComponent<tw::Slider>();

  // Wings level high over the field at about its cruise, the throttle keys opening it to half.
  body.SetPosition({0.0f, 800.0f, 0.0f});
  body.SetRotation(glm::quat(1, 0, 0, 0));
  body.SetVelocity({0.0f, 0.0f, 150.0f / 3.6f});
  body.SetAngularVelocity(glm::vec3(0.0f));
  tw::VirtualAccelerometer keys;
  auto fly = [&](float keyRoll) {
    tw::TiltSources held;
    held.keyRoll = keyRoll;
    engine.Input().HoldAcceleration(keys.Update(held, kStep));
    throttle.SetValue(model.Throttle() < 0.5f ? 1.0f : 0.0f);
    engine.Frame(kStep);
  };
  for (int i = 0; i < 20 / kStep; ++i) fly(0.0f);

  const float from = body.Position().y;
  float lowest = from, turned = 0.0f, seconds = 0.0f;
  glm::vec3 last = body.Velocity();
  while (turned < glm::pi<float>() && seconds < 30.0f) {
    fly(1.0f);
    seconds += static_cast<float>(kStep);
    const glm::vec3 v = body.Velocity();
    turned += std::atan2(last.z * v.x - last.x * v.z, last.x * v.x + last.z * v.z);
    last = v;
    lowest = std::min(lowest, body.Position().y);
  }
  EXPECT_GE(turned, glm::pi<float>()) << "turned right only this far in 30 s";
  EXPECT_GT(lowest, from - 15.0f) << "lost " << from - lowest << " m in the turn";

  // Let go: the wings come level and it stops sinking within a couple of seconds.
  float levelled = -1.0f;
  for (float t = 0.0f; t < 10.0f && levelled < 0.0f; t += static_cast<float>(kStep)) {
    fly(0.0f);
    lowest = std::min(lowest, body.Position().y);
    if (std::abs(model.RollAngle()) < glm::radians(5.0f) && body.Velocity().y > -1.0f) levelled = t;
  }
  EXPECT_GE(levelled, 0.0f);
  EXPECT_LT(levelled, 3.0f);
  EXPECT_GT(lowest, from - 20.0f) << "lost " << from - lowest << " m in all";
}

}  // namespace
