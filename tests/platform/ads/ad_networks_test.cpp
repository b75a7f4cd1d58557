/*
 * Drives the simulated ad networks headless, through an engine whose frames are stepped by hand,
 * and checks the settings that shape their answers. Ad objects are made through the engine's
 * Ads(), asked to load or show, and heard through callbacks once later frames have run. Latency,
 * fill chance, duration and cap are therefore set before the request they are to affect. The
 * second half needs no engine: it feeds AdSettings single assignments and whole files, and checks
 * both the values that result and the wording of each refusal.
 */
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

// The latency of 0.5 s is bracketed: at 0.4 s the ad is still loading, at 0.6 s it has loaded. The
// check straight after LoadAd matters as much, since a callback fired inside the call would run
// before the caller had finished its own set-up.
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
  // Index 1, because one call was already on record before the load. The entry also spells out the
  // request's extras, so a lost "npa" would show here.
  EXPECT_EQ(engine.Ads().Calls()[1].text, "InterstitialAd.LoadAd(npa=1)");
}

// Draws 24 fills at a chance of one half from a given seed. The engine is new on each call, so the
// sequence depends on the seed and not on draws made earlier. A refused draw must also give its
// reason.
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
  // With 24 draws there are 2^24, about 16.8 million, possible patterns, so two seeds giving the
  // same one by luck is very unlikely. A change to the generator could still alter both sequences
  // without failing this test.
  EXPECT_NE(Fills(7), Fills(8));
}

TEST(AdNetworks, ADisposedAdOrOneWhoseEngineIsGoneDoesNothing) {
  // Declared outside the block so that this ad survives the engine that made it; the calls after
  // the block must then cope with an engine that no longer exists.
  std::shared_ptr<tw::AudienceInterstitialAd> outlives;
  {
    tw::EngineHost engine;
    auto ad = engine.Ads().Audience().CreateInterstitialAd("placement");
    int events = 0;
    ad->InterstitialAdDidLoad = [&] { ++events; };
    ad->LoadAd();
    // Disposed while its load is still unanswered: the two seconds run below would deliver the
    // answer if disposal did not cancel it. The second Dispose checks that repeating it is
    // harmless.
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
  // The show is set to last 2 s. One second in, the ad is still up; the further 1.1 s take it to
  // 2.1 s, just past its end. The first second, before Show, is for the load to be answered.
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
  // The order counts as well as the content: the reward has to be heard before the close.
  EXPECT_EQ(events, (std::vector<std::string>{"reward", "closed"}));
  EXPECT_EQ(ad->State(), AdState::Disposed);
  // The record of replaced objects keeps what it was, its state then, and the object.
  ASSERT_EQ(engine.Ads().Retired().size(), 1u);
  EXPECT_EQ(engine.Ads().Retired()[0].what, "RewardedAd(unit)");
  EXPECT_EQ(engine.Ads().Retired()[0].stateThen, AdState::Showing);
  // The record's pointer is weak, so lock() gives the object back only because `ad` still holds it
  // here.
  EXPECT_EQ(engine.Ads().Retired()[0].ad.lock(), ad);
}

// Two videos are closed early, then a third show is tried at once. The cap of 30 s is set before
// Initialize, and hardly any time passes between the shows, so the last one falls well inside it.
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
  // A frame runs between Show and the close so that the video is up before it is cut short, and
  // another before the listener's record is read.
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
  // The SDK was given the listener's address, and the listener, declared after the engine, is
  // destroyed first. Unregistering it keeps the engine from being torn down with a dangling
  // pointer.
  vexel.RemoveListener(&listener);
}

// An assignment that must be refused, and a piece of the message expected. The piece may be
// shorter than the message, so a row can leave out wording it does not care about.
struct BadSetting {
  const char* assignment;
  const char* error;
};

// GoogleTest finds this by argument-dependent lookup and names a failing row by its assignment;
// otherwise it would print the struct's raw bytes. It has to stay in the same namespace as
// BadSetting.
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

// The rows cover a missing "=", a missing key, unknown names, values out of range or of the wrong
// type, and keys at the wrong level. A flag takes only true or false, so "1" is refused for
// pacing.breaks.
INSTANTIATE_TEST_SUITE_P(
    Table, AdSettingsAssign,
    ::testing::Values(
        BadSetting{"admob", "NETWORK.KEY=VALUE"}, BadSetting{"admob.fill", "NETWORK.KEY=VALUE"},
        BadSetting{"mopub.fill=1", "no ad network \"mopub\""},
        BadSetting{"admob.fill=1.5", "admob.fill: expected a chance from 0 to 1, got \"1.5\""},
        BadSetting{"admob.latency=-0.1", "admob.latency: expected a number of seconds, 0 or more"},
        BadSetting{"admob.latency=soon", "expected a number of seconds, 0 or more, got \"soon\""},
        BadSetting{"admob.nofill=yes", "admob.nofill: expected true or false, got \"yes\""},
        BadSetting{"admob.video.fill=1", "no ad kind \"video\""},
        // The number is fine: where it was put is not.
        BadSetting{"chartboost.interstitial.cap=5",
                   "chartboost.interstitial.cap: expected the cap on the network itself, for "
                   "every kind, got it for \"interstitial\""},
        BadSetting{"admob.colour=red", "no ad setting \"colour\""},
        BadSetting{"pacing=1", "pacing=0"},
        BadSetting{"pacing.gap=-1", "pacing.gap: expected a number of seconds, 0 or more"},
        BadSetting{"pacing.breaks=1", "pacing.breaks: expected true or false, got \"1\""},
        BadSetting{"pacing.cap=3", "no pacing setting \"cap\""}));

// Order matters in the first two assignments: the network key puts every Vexel kind at 0, then the
// kind key raises Rewarded alone to 0.25, leaving Banner at 0. Admob, never assigned, keeps its
// default of 1.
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

// The settings file is read like scene data: its errors name the file, the setting, what was
// expected and what was found, or the line and column of a syntax error; nesting that could
// overflow the stack of whatever walks it is refused first.
TEST(AdSettings, ABadFileIsRefusedSayingWhereAndWhy) {
  // 100,000 nested lists against a limit of 256, deep enough that a recursive walk could exhaust
  // the stack before any setting was looked at.
  const std::string deep = std::string(100000, '[') + "1" + std::string(100000, ']');
  const std::pair<std::string, std::string> cases[] = {
      {R"({"admob": {"fill": )" + deep + "}}", "ads.json: data nested deeper than 256 levels"},
      {"{\"admob\": {\"fill\": 1,\n}}", "ads.json: parse error at line 2, column 1"},
      {"{\"admob\":\n {\"fill\": 1e999}}", "ads.json: number overflow at line 2, column 11"},
      {"[1, 2]", "ads.json: expected an object of ad networks, got a list of 2 numbers"},
      {R"({"mopub": {}})", "ads.json: mopub: no ad network \"mopub\""},
      {R"({"admob": 3})", "ads.json: admob: expected an object of settings, got number 3"},
      {R"({"admob": {"fill": "lots"}})",
       "ads.json: admob.fill: expected a chance from 0 to 1, got text \"lots\""},
      {R"({"vexel": {"rewarded": {"latency": [1, 2]}}})",
       "ads.json: vexel.rewarded.latency: expected a number of seconds, 0 or more, got a list of 2 "
       "numbers"},
      {R"({"chartboost": {"interstitial": {"cap": 5}}})",
       "ads.json: chartboost.interstitial.cap: expected the cap on the network itself"},
  };
  const std::string file = testing::TempDir() + "ads.json";
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(message);
    // The stream is a temporary, closed at the end of this statement, so the text is on disk
    // before Load opens the file. Truncating lets all the cases share one name.
    std::ofstream(file, std::ios::trunc) << text;
    tw::AdSettings s;
    std::string error;
    EXPECT_FALSE(s.Load(file, error));
    EXPECT_NE(error.find(message), std::string::npos) << error.substr(0, 300);
    // An error must not echo the whole input: the deeply nested case alone is over 200,000
    // characters long.
    EXPECT_LT(error.size(), 400u);
  }
}

// These numbers mirror the shipped ads.json, so a deliberate change to its pacing has to be made
// here too. The assignments afterwards show that one made after loading overrides the file, first
// for the gap alone, then with "pacing=0" clearing both times and both flags.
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
  // The whole message is compared here, not a part of it, so any change of wording fails. The path
  // must appear exactly as it was passed to Load.
  EXPECT_EQ(error,
            path + ": pacing.gap: expected a number of seconds, 0 or more, got text \"soon\"");
  std::remove(path.c_str());
}

}  // namespace
