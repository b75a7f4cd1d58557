// Each shipped menu starts the keys on its main button, so one Return takes a new player on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_layout.h"
#include "test_support.h"

namespace {

struct MainButton {
  const char* scene;
  int mode;
  const char* button;  // the path below the canvas
};

TEST(MenuFocus, EachMenuStartsOnItsMainButton) {
  const MainButton cases[] = {
      {"MainMenu", 0, "Canvas/PlayButton"},
      {"ModeSelection", 0, "Canvas/TrainingButton"},
      {"Garage", 1, "Canvas/PlayButton"},
  };
  RegisterGameTypes();
  // Every case gets its own engine, prefs and scene list, so nothing one menu leaves behind
  // decides where the next one starts.
  for (const MainButton& c : cases) {
    SCOPED_TRACE(c.scene);
    LogCapture quiet;
    tw::EngineHost engine;
    engine.GetPrefs().SetInt("Mode", c.mode);
    ASSERT_TRUE(engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR));
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf(c.scene)));
    RunSeconds(engine, 0.5);

    const glm::vec2 window(tw::kReferenceWidth, tw::kReferenceHeight);
    std::vector<tw::UiItem> items;
    tw::LayoutUi(engine, window, items);
    // A new focus for every scene: after a single Update, Focused() is the starting choice and
    // cannot be one carried over from the menu before.
    tw::UiFocus focus;
    focus.Update(items, window, true, 10.0);
    const tw::GameObject* expected = engine.Find(c.button);
    ASSERT_NE(expected, nullptr);
    // Both pointers are asserted, not merely expected, because the next line dereferences them.
    // Comparing paths instead of addresses makes a failure print which widget took the focus.
    ASSERT_NE(focus.Focused(), nullptr);
    EXPECT_EQ(focus.Focused()->Path(), expected->Path());
  }
}

}  // namespace
