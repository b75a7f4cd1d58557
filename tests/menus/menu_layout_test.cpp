// Every widget of the menu scenes, dialogs and overlays included, lies inside the 1280 x 720
// reference screen, so nothing is cut off on any window shape the layout scales to.

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/ui/ui_layout.h"
#include "test_support.h"

namespace {

// Switching on a parent does not touch a child's own switch, so the walk goes down to every
// descendant, dialogs inside dialogs included.
void ActivateAll(tw::GameObject& object) {
  object.SetActive(true);
  for (size_t i = 0; i < object.ChildCount(); ++i) ActivateAll(*object.Child(i));
}

struct MenuScene {
  const char* scene;
  int mode;
};

class MenuLayout : public ::testing::TestWithParam<MenuScene> {};

TEST_P(MenuLayout, KeepsEveryWidgetOnTheReferenceScreen) {
  RegisterGameTypes();
  LogCapture quiet;
  tw::EngineHost engine;
  // Stored before the load, so that a scene which depends on the mode is built for the one in the
  // table.
  engine.GetPrefs().SetInt("Mode", GetParam().mode);
  ASSERT_TRUE(engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR));
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf(GetParam().scene)));
  // No frame runs between this and the layout, so no per-frame code can hide a widget before it is
  // measured.
  for (size_t i = 0; i < engine.RootCount(); ++i) ActivateAll(*engine.Root(i));

  std::vector<tw::UiItem> items;
  tw::LayoutUi(engine, {tw::kReferenceWidth, tw::kReferenceHeight}, items);
  // With an empty list the loop below would check nothing and the test would pass.
  ASSERT_FALSE(items.empty());
  // Half a unit allows for rounding: a right edge at 1280.4 passes, one at 1281 fails.
  constexpr float kSlack = 0.5f;
  for (const tw::UiItem& item : items) {
    SCOPED_TRACE(item.object->Path());
    EXPECT_GE(item.min.x, -kSlack);
    EXPECT_GE(item.min.y, -kSlack);
    EXPECT_LE(item.max.x, tw::kReferenceWidth + kSlack);
    EXPECT_LE(item.max.y, tw::kReferenceHeight + kSlack);
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuLayout,
                         ::testing::Values(MenuScene{"Splash", 0}, MenuScene{"MainMenu", 0},
                                           MenuScene{"ModeSelection", 0},
                                           MenuScene{"LevelSelection", 1},
                                           MenuScene{"LevelSelection", 2},
                                           MenuScene{"LevelSelection", 3}, MenuScene{"Garage", 0}),
                         [](const auto& info) {
                           // The mode is part of the name because LevelSelection appears three
                           // times and GoogleTest requires unique names, here LevelSelection1 to
                           // LevelSelection3.
                           return std::string(info.param.scene) + std::to_string(info.param.mode);
                         });

}  // namespace
