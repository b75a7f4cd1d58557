#include "platform/ads/ad_networks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "platform/ads/admob.h"
#include "platform/ads/audience_network.h"
#include "platform/ads/vexel_ads.h"
#include "platform/core/engine_host.h"
#include "test_support.h"

namespace {

using tw::AdKind;
using tw::AdNetwork;
using tw::AdState;

constexpr double kFrame = 1.0 / 60;

TEST(AdNetworks, AnswersArriveBetweenFramesAfterTheLatencyNeverInsideTheCall) {
  tw::EngineHost engine;
  engine.Ads().Settings().Of(AdNetwork::Admob, AdKind::Interstitial).latency = 0.5;
  auto ad = engine.Ads().Admob().CreateInterstitial("unit");
  bool loaded = false;
  ad->OnAdLoaded = [&] { loaded = true; };
  ad->LoadAd(tw::AdmobRequest().AddExtra("npa", "1"));
  EXPECT_FALSE(loaded);
  EXPECT_EQ(ad->State(), AdState::Loading);
  RunSeconds(engine, 0.4);
  EXPECT_FALSE(loaded);
  RunSeconds(engine, 0.2);
  EXPECT_TRUE(loaded);
  EXPECT_TRUE(ad->IsLoaded());
  EXPECT_EQ(engine.Ads().Calls()[1].text, "InterstitialAd.LoadAd(npa=1)");
}

std::vector<bool> Fills(uint64_t seed) {
  tw::EngineHost engine;
  engine.Ads().Settings().Of(AdNetwork::Audience, AdKind::Interstitial).fill = 0.5;
  engine.Ads().Seed(seed);
  std::vector<bool> fills;
  for (int i = 0; i < 24; ++i) {
    std::string error;
    fills.push_back(engine.Ads().DrawFill(AdNetwork::Audience, AdKind::Interstitial, error));
    if (!fills.back()) {
      EXPECT_EQ(error, "No fill");
    }
  }
  return fills;
}

TEST(AdNetworks, TheSameSeedReplaysTheSameFills) {
  EXPECT_EQ(Fills(7), Fills(7));
  EXPECT_NE(Fills(7), Fills(8));
}

TEST(AdNetworks, ADisposedAdOrOneWhoseEngineIsGoneDoesNothing) {
  std::shared_ptr<tw::AudienceInterstitialAd> outlives;
  {
    tw::EngineHost engine;
    auto ad = engine.Ads().Audience().CreateInterstitialAd("placement");
    int events = 0;
    ad->InterstitialAdDidLoad = [&] { ++events; };
    ad->LoadAd();
    ad->Dispose();
    ad->Dispose();
    ad->LoadAd();
    EXPECT_FALSE(ad->Show());
    RunSeconds(engine, 2);
    EXPECT_EQ(events, 0);
    EXPECT_EQ(ad->State(), AdState::Disposed);
    EXPECT_FALSE(engine.Ads().FullScreenShowing());
    outlives = engine.Ads().Audience().CreateInterstitialAd("placement");
  }
  outlives->LoadAd();
  EXPECT_FALSE(outlives->Show());
  outlives->Dispose();
}

TEST(AdNetworks, AFullScreenAdEndsByItselfHeadlessAndARetiredOneGoesOnlyOnceClosed) {
  tw::EngineHost engine;
  engine.Ads().SetEndsByItself(true);
  engine.Ads().Settings().Of(AdNetwork::Admob, AdKind::Rewarded).duration = 2;
  auto ad = engine.Ads().Admob().CreateRewardedAd("unit");
  std::vector<std::string> events;
  ad->OnUserEarnedReward = [&](double, const std::string&) { events.push_back("reward"); };
  ad->OnAdClosed = [&] { events.push_back("closed"); };
  ad->LoadAd({});
  RunSeconds(engine, 1);
  ad->Show();
  ad->Retire();  // replaced while on screen: it stays until it has played
  RunSeconds(engine, 1);
  EXPECT_TRUE(engine.Ads().FullScreenShowing());
  EXPECT_FALSE(engine.Ads().CloseButtonShown());  // a video closes at its end
  RunSeconds(engine, 1.1);
  EXPECT_FALSE(engine.Ads().FullScreenShowing());
  EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"}));
  EXPECT_EQ(ad->State(), AdState::Disposed);
}

TEST(AdNetworks, AVideoClosedEarlyIsSkippedAndTheCapHoldsBackTheNextInterstitial) {
  tw::EngineHost engine;
  tw::VexelSdk& vexel = engine.Ads().Vexel();
  struct Listener : tw::VexelAdsListener {
    std::vector<std::string> heard;
    void OnVexelAdsReady(const std::string& id) override { heard.push_back("ready " + id); }
    void OnVexelAdsDidFinish(const std::string& id, tw::VexelShowResult r) override {
      heard.push_back(id + " " + tw::VexelShowResultName(r));
    }
    void OnVexelAdsDidError(const std::string&) override { heard.push_back("error"); }
    void OnVexelAdsDidStart(const std::string& id) override { heard.push_back("start " + id); }
  } listener;
  vexel.AddListener(&listener);
  engine.Ads().Settings().Of(AdNetwork::Vexel).frequencyCap = 30;
  vexel.Initialize("game", false);
  RunSeconds(engine, 2);
  vexel.Show("rewardedVideo");
  engine.Frame(kFrame);
  engine.Ads().CloseFullScreen(false);
  engine.Frame(kFrame);
  EXPECT_EQ(listener.heard.back(), "rewardedVideo Skipped");
  vexel.Show("video");
  engine.Frame(kFrame);
  engine.Ads().CloseFullScreen(false);
  vexel.Show(vexel.kDefaultPlacement);  // 30 s have not passed: held back, still ready
  engine.Frame(kFrame);
  EXPECT_FALSE(engine.Ads().FullScreenShowing());
  EXPECT_TRUE(vexel.IsReady());
  vexel.RemoveListener(&listener);
}

struct BadSetting {
  const char* assignment;
  const char* error;
};

void PrintTo(const BadSetting& b, std::ostream* out) {
  *out << b.assignment;
}

class AdSettingsAssign : public ::testing::TestWithParam<BadSetting> {};

TEST_P(AdSettingsAssign, RefusesWithTheReason) {
  tw::AdSettings settings;
  std::string error;
  EXPECT_FALSE(settings.Assign(GetParam().assignment, error));
  EXPECT_NE(error.find(GetParam().error), std::string::npos) << error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, AdSettingsAssign,
    ::testing::Values(BadSetting{"admob", "NETWORK.KEY=VALUE"},
                      BadSetting{"admob.fill", "NETWORK.KEY=VALUE"},
                      BadSetting{"mopub.fill=1", "no ad network \"mopub\""},
                      BadSetting{"admob.fill=1.5", "fill takes a chance from 0 to 1"},
                      BadSetting{"admob.fill=-0.1", "0 or more"},
                      BadSetting{"admob.latency=soon", "latency takes a number"},
                      BadSetting{"admob.nofill=yes", "nofill takes true or false"},
                      BadSetting{"admob.video.fill=1", "no ad kind \"video\""},
                      BadSetting{"admob.banner.cap=3", "cap is a network's"},
                      BadSetting{"admob.colour=red", "no ad setting \"colour\""},
                      BadSetting{"pacing=1", "pacing=0"},
                      BadSetting{"pacing.gap=-1", "gap takes a number of seconds of 0 or more"},
                      BadSetting{"pacing.breaks=1", "breaks takes true or false"},
                      BadSetting{"pacing.cap=3", "no pacing setting \"cap\""}));

TEST(AdSettings, ANetworkKeySetsEveryKindAndAKindKeyOnlyItsOwn) {
  tw::AdSettings s;
  std::string error;
  ASSERT_TRUE(s.Assign("vexel.fill=0", error)) << error;
  ASSERT_TRUE(s.Assign("vexel.rewarded.fill=0.25", error)) << error;
  ASSERT_TRUE(s.Assign("chartboost.fail=No network", error)) << error;
  ASSERT_TRUE(s.Assign("chartboost.cap=30", error)) << error;
  EXPECT_EQ(s.Of(AdNetwork::Vexel, AdKind::Banner).fill, 0);
  EXPECT_EQ(s.Of(AdNetwork::Vexel, AdKind::Rewarded).fill, 0.25);
  EXPECT_EQ(s.Of(AdNetwork::Admob, AdKind::Rewarded).fill, 1);
  EXPECT_EQ(s.Of(AdNetwork::Chartboost, AdKind::Interstitial).fail, "No network");
  EXPECT_EQ(s.Of(AdNetwork::Chartboost).frequencyCap, 30);
}

TEST(AdSettings, TheShippedFileLoadsWithItsPacing) {
  tw::AdSettings s;
  std::string error;
  ASSERT_TRUE(s.Load(TILTWING_TEST_DATA "/../../assets/ads.json", error)) << error;
  EXPECT_EQ(s.pacing.start, 180);
  EXPECT_EQ(s.pacing.gap, 150);
  EXPECT_TRUE(s.pacing.firstLevel);
  EXPECT_TRUE(s.pacing.breaks);
  // A run's own pacing: one rule, or none at all.
  ASSERT_TRUE(s.Assign("pacing.gap=60", error)) << error;
  EXPECT_EQ(s.pacing.gap, 60);
  ASSERT_TRUE(s.Assign("pacing=0", error)) << error;
  EXPECT_EQ(s.pacing.start, 0);
  EXPECT_EQ(s.pacing.gap, 0);
  EXPECT_FALSE(s.pacing.firstLevel);
  EXPECT_FALSE(s.pacing.breaks);
}

TEST(AdSettings, AWrongPacingKeyInTheFileNamesTheFileTheKeyAndWhatItTakes) {
  const std::string path = ::testing::TempDir() + "/pacing_ads.json";
  std::ofstream(path) << R"({"admob": {"fill": 1}, "pacing": {"start": 180, "gap": "soon"}})";
  tw::AdSettings s;
  std::string error;
  EXPECT_FALSE(s.Load(path, error));
  EXPECT_EQ(error, path + ": pacing.gap: gap takes a number of seconds of 0 or more, got \"soon\"");
  std::remove(path.c_str());
}

}  // namespace
