/*
 * Checks that a scale pop follows game time, can be restarted midway and ends at the object's own
 * scale.
 */
#include "platform/render/animation.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "test_support.h"

namespace {

TEST(Animation, PopSwellsAndSettlesBackInGameTime) {
  tw::EngineHost engine;
  tw::GameObject& reward = engine.CreateObject("Reward");
  reward.GetTransform().SetLocalScale(glm::vec3(2.0f));
  auto& pop = reward.AddComponent<tw::Animation>();
  pop.duration = 0.4f;
  engine.Frame(1.0 / 60);

  engine.GetTime().timeScale = 0.0;  // a reward shown while frozen waits
  pop.Play();
  RunSeconds(engine, 1.0);
  EXPECT_EQ(reward.GetTransform().LocalScale(), glm::vec3(2.0f));

  engine.GetTime().timeScale = 1.0;
  RunSeconds(engine, 0.2);
  EXPECT_GT(reward.GetTransform().LocalScale().x, 2.4f);
  pop.Play();  // again mid-pop: starts over from the same rest size
  // Outlasts the full 0.4 s counted from the restart. A rest size taken from the swollen scale
  // would end above 2.
  RunSeconds(engine, 0.45);
  EXPECT_FALSE(pop.IsPlaying());
  EXPECT_EQ(reward.GetTransform().LocalScale(), glm::vec3(2.0f));
}

}  // namespace
