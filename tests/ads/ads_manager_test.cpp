/*
 * Loads the splash, another scene and the splash again, and checks that the first ad manager stays
 * the registered one throughout. The scene files put a second manager in its way, which has to
 * give up its place.
 */
#include "ads/ads_manager.h"

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "test_support.h"

namespace {

TEST(AdsManager, FirstManagerStaysForLaterScenesAndASecondOneRemovesItself) {
  RegisterGameTypes();
  tw::EngineHost engine;
  engine.Scenes().SetBuildList({{"Splash", "splash.json"}, {"Other", "second.json"}},
                               TILTWING_TEST_DATA "/scenes");
  ASSERT_TRUE(engine.Scenes().LoadNow(engine, 0));
  AdsManager* first = AdsManager::instance;
  ASSERT_NE(first, nullptr);

  engine.Scenes().LoadScene("Other");
  engine.Frame(1.0 / 60);
  EXPECT_EQ(AdsManager::instance, first);

  engine.Scenes().LoadScene("Splash");  // a second manager arrives with the splash
  engine.Frame(1.0 / 60);
  engine.Frame(1.0 / 60);
  EXPECT_EQ(AdsManager::instance, first);
  // The unchanged pointer would not reveal a duplicate that lives on unregistered, so the managers
  // among the root objects are counted too.
  int managers = 0;
  for (size_t i = 0; i < engine.RootCount(); ++i)
    if (engine.Root(i)->GetComponent<AdsManager>()) ++managers;
  EXPECT_EQ(managers, 1);
}

}  // namespace
