#include "platform/render/animation.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"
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

// A pop with a fade stays a while, fades out and hides; the next award shows it again at its own
// colour, and one during the fade brings it straight back.
TEST(Animation, AFadingPopGoesWithinItsTimeAndComesBackWhole) {
  tw::EngineHost engine;
  tw::GameObject& reward = engine.CreateObject("Reward");
  auto& text = reward.AddComponent<tw::Text>();
  text.color.a = 0.8f;
  auto& pop = reward.AddComponent<tw::Animation>();
  pop.duration = 0.4f;
  pop.hold = 0.6f;
  pop.fade = 0.5f;
  engine.Frame(1.0 / 60);
  for (int award = 0; award < 2; ++award) {
    SCOPED_TRACE(award);
    pop.Play();
    EXPECT_TRUE(reward.ActiveSelf());
    RunSeconds(engine, 0.9);
    EXPECT_FLOAT_EQ(text.color.a, 0.8f);  // held
    RunSeconds(engine, 0.35);
    EXPECT_LT(text.color.a, 0.5f);  // fading
    EXPECT_GT(text.color.a, 0.0f);
    if (award == 0) {
      pop.Play();  // another award mid-fade
      RunSeconds(engine, 0.1);
      EXPECT_FLOAT_EQ(text.color.a, 0.8f);
      RunSeconds(engine, 1.2);
    }
    RunSeconds(engine, 0.3);
    EXPECT_FALSE(reward.ActiveSelf());
    EXPECT_FLOAT_EQ(text.color.a, 0.8f);  // hidden, at its own colour for the next award
    EXPECT_FALSE(pop.IsPlaying());
  }
}

}  // namespace
