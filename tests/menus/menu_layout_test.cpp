// Every widget of the menu scenes, dialogs and overlays included, lies inside the 1280 x 720
// reference screen, so nothing is cut off on any window shape the layout scales to; and no
// button and no text of a menu meets the banner's strip, whichever network's banner shows.

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "app/game_types.h"
#include "platform/ads/ad_networks.h"
#include "platform/ads/banner_strip.h"
#include "platform/core/engine_host.h"
#include "platform/ui/ui.h"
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

// Where the shipped ad manager puts the banner of each network that has one.
struct BannerAt {
  tw::AdNetwork network;
  std::string position;
};
std::vector<BannerAt> ShippedBanners() {
  tw::EngineHost engine;
  EXPECT_TRUE(engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR));
  EXPECT_TRUE(engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf("Splash")));
  const tw::GameObject* object = engine.Find("AdsManager");
  const AdsManager* ads = object ? object->GetComponent<AdsManager>() : nullptr;
  if (!ads) return {};
  return {{tw::AdNetwork::Audience, ads->FB_BannerAdViewPosition},
          {tw::AdNetwork::Admob, ads->Admob_BannerPosition},
          {tw::AdNetwork::Vexel, ads->vexel_BannerPosition}};
}

bool Meet(const tw::UiItem& item, const tw::ScreenRect& strip) {
  return item.min.x < strip.max.x && strip.min.x < item.max.x && item.min.y < strip.max.y &&
         strip.min.y < item.max.y;
}

class MenuBanner : public ::testing::TestWithParam<MenuScene> {};

// Each menu with everything in it shown at once (all three modes' level panels too) and every
// network's banner up where the shipped ad manager puts it, on the reference screen and on phone
// shapes: no button and no text meets a banner. (The level and shuttle scenes hide the banner
// when they start.)
TEST_P(MenuBanner, KeepsButtonsAndTextsOffTheBanner) {
  RegisterGameTypes();
  LogCapture quiet;
  const std::vector<BannerAt> banners = ShippedBanners();
  ASSERT_EQ(banners.size(), 3u);
  tw::EngineHost engine;
  engine.GetPrefs().SetInt("Mode", GetParam().mode);
  ASSERT_TRUE(engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR));
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf(GetParam().scene)));
  for (size_t i = 0; i < engine.RootCount(); ++i) ActivateAll(*engine.Root(i));

  for (const BannerAt& banner : banners)
    engine.Ads().SetBanner(banner.network, this, true, banner.position);
  const glm::vec2 windows[] = {{1280, 720}, {800, 480}, {2400, 1080}};
  for (const glm::vec2 window : windows) {
    std::vector<tw::UiItem> items;
    tw::LayoutUi(engine, window, items);
    const float k = tw::CanvasFor(window).pixelsPerUnit;
    for (const BannerAt& banner : banners) {
      const tw::ScreenRect strip =
          tw::BannerStrip(banner.network, engine.Ads().Banner(banner.network).position, window, k);
      int checked = 0;
      for (const tw::UiItem& item : items) {
        if (!item.object->GetComponent<tw::Button>() && !item.object->GetComponent<tw::Text>())
          continue;
        ++checked;
        EXPECT_FALSE(Meet(item, strip))
            << item.object->Path() << " at " << window.x << "x" << window.y << " meets the "
            << tw::AdNetworkName(banner.network) << " banner at \"" << banner.position << "\"";
      }
      EXPECT_GT(checked, 0);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Scenes, MenuLayout,
                         ::testing::Values(MenuScene{"Splash", 0}, MenuScene{"MainMenu", 0},
                                           MenuScene{"ModeSelection", 0},
                                           MenuScene{"LevelSelection", 1},
                                           MenuScene{"LevelSelection", 2},
                                           MenuScene{"LevelSelection", 3}, MenuScene{"Garage", 0},
                                           MenuScene{"Shuttle", 0}),
                         [](const auto& info) {
                           return std::string(info.param.scene) + std::to_string(info.param.mode);
                         });

INSTANTIATE_TEST_SUITE_P(Scenes, MenuBanner,
                         ::testing::Values(MenuScene{"Splash", 0}, MenuScene{"MainMenu", 0},
                                           MenuScene{"ModeSelection", 0},
                                           MenuScene{"LevelSelection", 2}, MenuScene{"Garage", 0},
                                           MenuScene{"AdsTest", 0}),
                         [](const auto& info) {
                           return std::string(info.param.scene) + std::to_string(info.param.mode);
                         });

}  // namespace
