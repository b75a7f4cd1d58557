#include "platform/ui/control_words.h"

#include <gtest/gtest.h>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace {

// A hint that names the keys while the player has them, and keeps its own on-screen words
// otherwise, also words the game writes into it later (a lesson's own hint).
TEST(ControlWords, NameTheKeysWhileThePlayerHasThemAndKeepTheTextsOwnWordsOtherwise) {
  tw::EngineHost engine;
  tw::GameObject& hint = engine.CreateObject("Hint");
  tw::Text& text = hint.AddComponent<tw::Text>();
  text.text = "Push the throttle up.";
  hint.AddComponent<tw::ControlWords>().withKeys = "Push the throttle up ({throttleUp}).";
  engine.Frame(0.02);
  EXPECT_EQ(text.text, "Push the throttle up.");  // no keys named yet: on the screen

  engine.Input().SetControlName(tw::Action::ThrottleUp, "R");
  engine.Frame(0.02);
  EXPECT_EQ(text.text, "Push the throttle up (R).");

  engine.Input().SetControlName(tw::Action::ThrottleUp, "");  // a tap on the screen
  engine.Frame(0.02);
  EXPECT_EQ(text.text, "Push the throttle up.");

  text.text = "Climb through the ring.";  // the game's own words for this lesson
  engine.Input().SetControlName(tw::Action::ThrottleUp, "R");
  engine.Frame(0.02);
  EXPECT_EQ(text.text, "Push the throttle up (R).");
  engine.Input().SetControlName(tw::Action::ThrottleUp, "");
  engine.Frame(0.02);
  EXPECT_EQ(text.text, "Climb through the ring.");
}

}  // namespace
