/*
 * Follows the ad manager from the splash scene through the consent question to the next scene.
 * Load sets up the two scenes and loads the splash, whose scene file decides which networks and
 * logs are on; a stored answer has to be set before it. Tests then answer through
 * SetGDPRActivation, run game time, and check the stored answer, the dialog, the active scene, the
 * log and the recorded ad calls.
 */
#include <gtest/gtest.h>

#include "ads/ads_manager.h"
#include "app/game_types.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine_host.h"
#include "state/progress_keys.h"
#include "test_support.h"

namespace {

// A splash scene of the test data followed by a stand-in for the main menu.
class AdsManagerStart : public ::testing::Test {
 protected:
  void Load(const char* splash) {
    RegisterGameTypes();
    // The instance is static and shared by all tests of the process, so a manager left by an
    // earlier engine would show up here.
    ASSERT_EQ(AdsManager::instance, nullptr);
    engine.Scenes().SetBuildList({{"Splash", splash}, {"Next", "next.json"}},
                                 TILTWING_TEST_DATA "/ads");
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, 0));
  }
  bool ConsentShown() { return engine.Find("Consent")->ActiveSelf(); }
  std::string Scene() { return engine.Scenes().ActiveName(); }

  LogCapture log;
  tw::EngineHost engine;
};

TEST_F(AdsManagerStart, FirstRunAsksAndStaysOnTheSplashUntilAnswered) {
  Load("first_run.json");
  // The default of 99 tells a stored -1 from a key that was never written.
  EXPECT_EQ(engine.GetPrefs().GetInt(keys::kGdprPolicy, 99), -1);
  EXPECT_TRUE(ConsentShown());
  // Five times the 2 s delay, so staying on the splash shows that it waits for the answer and not
  // for time.
  RunSeconds(engine, 10);
  EXPECT_EQ(Scene(), "Splash");
  // No network hears anything before the answer.
  EXPECT_FALSE(log.Contains("InitializeGoogleMobileAds At Adsmanager"));
  EXPECT_TRUE(engine.Ads().Calls().empty());
  EXPECT_TRUE(log.Contains("vexel_BannerPosition \"sideways\" is not a banner position"));
  EXPECT_FALSE(log.Contains("Admob_BannerPosition"));

  AdsManager::instance->SetGDPRActivation(false);
  EXPECT_EQ(engine.GetPrefs().GetInt(keys::kGdprPolicy), 0);
  EXPECT_FALSE(ConsentShown());
  // 1.9 s and then 0.2 s enclose the 2 s delay, which counts from the answer: 10 s had already
  // gone by before it.
  RunSeconds(engine, 1.9);
  EXPECT_EQ(Scene(), "Splash");
  RunSeconds(engine, 0.2);
  EXPECT_EQ(Scene(), "Next");
  EXPECT_TRUE(log.Contains("splash deactive"));
  EXPECT_NE(engine.Find("AdsManager"), nullptr);
}

// The stored answer: declined (0) or accepted (1).
class AdsManagerStoredAnswer : public AdsManagerStart, public ::testing::WithParamInterface<int> {};

TEST_P(AdsManagerStoredAnswer, SkipsTheDialogAndLeavesAfterTheDelay) {
  engine.GetPrefs().SetInt(keys::kGdprPolicy, GetParam());
  Load("first_run.json");
  engine.Frame(1.0 / 60);
  EXPECT_FALSE(ConsentShown());
  EXPECT_EQ(engine.GetPrefs().GetInt(keys::kGdprPolicy), GetParam());
  // With an answer already stored the delay runs from the start, so just over 2 s is enough.
  RunSeconds(engine, 2.1);
  EXPECT_EQ(Scene(), "Next");
}

INSTANTIATE_TEST_SUITE_P(DeclinedAndAccepted, AdsManagerStoredAnswer, ::testing::Values(0, 1));

TEST_F(AdsManagerStart, WithEveryNetworkOffOnlyTheManagersOwnLinesAreWritten) {
  Load("networks_off.json");
  engine.Frame(1.0 / 60);
  AdsManager::instance->SetGDPRActivation(true);
  RunSeconds(engine, 3.5);
  // Compares the complete log in order, so an extra line from a network that is off fails the
  // test.
  EXPECT_EQ(log.lines,
            (std::vector<std::string>{"Adsmanager Awaked", "Adsmanager Enabled",
                                      "Adsmanager Started", "Initialization of All ads",
                                      "InitializeBanner At Adsmanager", "splash deactive"}));
  EXPECT_TRUE(engine.Ads().Calls().empty());
  // The listener is looked up only for an enabled Vexel Ads.
  EXPECT_EQ(AdsManager::instance->VexelAdEventListener(), nullptr);
}

TEST_F(AdsManagerStart, EachNetworkStepWritesItsLineAndTheAnswerReachesTheNetworksFirst) {
  Load("first_run.json");
  engine.Frame(1.0 / 60);
  AdsManager::instance->SetGDPRActivation(true);
  for (const char* line : {"Adsmanager Started", "Initialization of All ads",
                           "InitializeGoogleMobileAds At Adsmanager",
                           "Create Chartboost At Adsmanager", "InitVexelAd At AdsManager"})
    EXPECT_TRUE(log.Contains(line)) << line;
  // No frame runs after the answer, so these calls are made within SetGDPRActivation itself.
  const std::vector<tw::AdCall>& calls = engine.Ads().Calls();
  // Ends the test here if there are fewer calls, since the checks below index the first four.
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0].text, "AddDataUseConsent(Behavioral)");
  EXPECT_EQ(calls[1].text, "SetHasUserConsent(true)");
  EXPECT_EQ(calls[2].text, "SetMetaData(gdpr, consent=true)");
  EXPECT_EQ(calls[3].text, "Initialize()");  // AdMob, with the scene's (empty) application id
}

TEST_F(AdsManagerStart, WithTheDebugLogOffTheAdLayerWritesNothing) {
  Load("quiet.json");
  engine.Frame(1.0 / 60);
  AdsManager::instance->SetGDPRActivation(true);
  RunSeconds(engine, 3.5);
  // Shows that the whole start took place, so the empty log is not the result of nothing having
  // happened.
  EXPECT_EQ(Scene(), "Next");
  // The text after << is evaluated only on failure, when there is a first line to read.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

TEST_F(AdsManagerStart, DefaultPositionsAreValid) {
  Load("quiet.json");  // sets only the splash picture and the dialog
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
}

}  // namespace
