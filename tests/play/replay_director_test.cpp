#include "play/replay_director.h"

#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "app/game_types.h"
#include "autopilot/autopilot.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine_host.h"
#include "platform/core/transform.h"
#include "state/progress_keys.h"
#include "state/replay_session.h"
#include "test_support.h"

namespace {

// The shipped game: the splash (for its ad manager), then Classic level 1 flown by the autopilot
// to its level-complete dialog, recorded on the way.
class FlownLevel : public testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    ReplaySession::Current().Reset();
    tw::Prefs& prefs = engine.GetPrefs();
    prefs.SetInt(keys::kGdprPolicy, 1);
    prefs.SetInt(keys::kMode, keys::kClassic);
    prefs.SetInt(keys::kLevelNo, 1);
    prefs.SetInt(keys::kCash, 900);
    ASSERT_TRUE(engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR));
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf("Splash")));
    for (int i = 0; i < 5; ++i) engine.Frame(tw::Time::kFixedDelta);
    ASSERT_NE(AdsManager::instance, nullptr);
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf("Level")));
    Autopilot& pilot = EnsureAutopilot(engine);
    for (int i = 0; i < 20000 && pilot.Outcome() == LevelOutcome::None; ++i)
      engine.Frame(tw::Time::kFixedDelta);
    ASSERT_EQ(pilot.Outcome(), LevelOutcome::Completed);
    pilot.SetFlying(false);
    for (int i = 0; i < 200; ++i) engine.Frame(tw::Time::kFixedDelta);  // frozen behind it
    ASSERT_NE(ReplaySession::Current().Finished(), nullptr);
    flight = *ReplaySession::Current().Finished();
  }
  void TearDown() override { ReplaySession::Current().Reset(); }
  glm::vec3 Position() { return engine.Find("Aircraft/Trainer")->GetTransform().Position(); }
  glm::quat Rotation() { return engine.Find("Aircraft/Trainer")->GetTransform().Rotation(); }

  LogCapture log;
  tw::EngineHost engine;
  Recording flight;
};

// Going back begins the flight again, so a jump lands where running there lands, to the bit.
TEST_F(FlownLevel, AJumpBackLandsExactlyWhereRunningThereDid) {
  ReplayDirector director(engine);
  std::string error;
  ASSERT_TRUE(director.Begin(flight, error)) << error;
  director.RunTo(2000);
  EXPECT_EQ(director.Step(), 2000);
  const glm::vec3 at = Position();
  const glm::quat turned = Rotation();
  director.RunTo(4000);
  ASSERT_NE(Position(), at);
  ReplaySession::Current().View().jumpTo = 2000;
  director.Frame(0.0);  // the jump, then a frame that stands still
  EXPECT_EQ(director.Step(), 2000);
  EXPECT_EQ(Position(), at);
  EXPECT_EQ(Rotation(), turned);
  director.End();
}

// Watching again runs on a copy of the progress the flight started from: the player's store,
// its recordings and the ad networks hear nothing of it, and Back leaves the result as it was.
TEST_F(FlownLevel, WatchingAgainChangesNothingAndBackLeavesTheDialog) {
  const tw::Prefs* players = &engine.GetPrefs();
  const auto progress = engine.GetPrefs().All();
  const auto last = engine.GetPrefs().FindRecording("last.2.1");
  const auto best = engine.GetPrefs().FindRecording("best.2.1");
  ASSERT_TRUE(last && best);
  const size_t adCalls = engine.Ads().Calls().size();

  ReplaySession::Current().Ask(ReplaySession::Request::kWatch);
  ReplayDirector director(engine);
  director.Frame(1.0 / 60.0);
  ASSERT_TRUE(director.Active());
  EXPECT_NE(&engine.GetPrefs(), players);
  EXPECT_EQ(engine.GetPrefs().GetInt(keys::kCash), 900);  // as the flight began
  for (int i = 0; i < 300; ++i) director.Frame(1.0 / 60.0);
  EXPECT_GT(director.Step(), 200);
  ReplaySession::Current().View().back = true;
  director.Frame(1.0 / 60.0);
  EXPECT_FALSE(director.Active());
  EXPECT_EQ(&engine.GetPrefs(), players);
  EXPECT_EQ(engine.GetPrefs().All(), progress);
  EXPECT_EQ(engine.GetPrefs().FindRecording("last.2.1"), last);
  EXPECT_EQ(engine.GetPrefs().FindRecording("best.2.1"), best);
  EXPECT_EQ(engine.Ads().Calls().size(), adCalls);
  EXPECT_TRUE(engine.Find("Canvas/LevelCompleteDialog")->ActiveInHierarchy());
  EXPECT_EQ(ReplaySession::Current().FirstMismatch(), 0);
  EXPECT_EQ(static_cast<size_t>(ReplaySession::Current().PosesMatched()), flight.poses.size());
  EXPECT_EQ(ReplaySession::Current().ReplayedCash(), flight.cash);
}

}  // namespace
