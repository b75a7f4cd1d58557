/*
 * Runs the ad manager in a loaded scene and judges it by the calls recorded in engine.Ads() and by
 * the captured log. A test calls Start first, which stores the consent and loads the scene, then
 * drives the manager, the test panel or an event receiver. Loads, polls and the pacing gap move on
 * only as frames are run, so the tests run game time between a request and its check. Outcomes
 * forced before Start also cover what is requested while the scene starts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ads/ads_buttoncalling.h"
#include "ads/ads_manager.h"
#include "ads/applovin_custom_events.h"
#include "app/game_types.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine_host.h"
#include "state/progress_keys.h"
#include "test_support.h"

namespace {

using tw::AdKind;
using tw::AdNetwork;

// The ad manager with its four listeners, every network on, in the only scene of the build list.
class AdsNetworks : public ::testing::Test {
 protected:
  // The consent is stored before the scene loads so that the manager finds it when it starts. An
  // ASSERT that fails in here ends only this helper, not the test that called it.
  void Start(int consent = 1) {
    RegisterGameTypes();
    engine.GetPrefs().SetInt(keys::kGdprPolicy, consent);
    engine.Scenes().SetBuildList({{"Ads", "networks.json"}}, TILTWING_TEST_DATA "/ads");
    ASSERT_TRUE(engine.Scenes().LoadNow(engine, 0));
    engine.Frame(1.0 / 60);
    manager = AdsManager::instance;
    ASSERT_NE(manager, nullptr);
  }
  // Matches the whole text, over all calls since the engine was made, so tests compare totals or
  // take a count beforehand.
  size_t Count(AdNetwork network, const std::string& text) {
    const auto& calls = engine.Ads().Calls();
    return std::count_if(calls.begin(), calls.end(), [&](const tw::AdCall& c) {
      return c.network == network && c.text == text;
    });
  }
  void NothingFills() {
    for (int n = 0; n < tw::kAdNetworkCount; ++n)
      for (int k = 0; k < tw::kAdKindCount; ++k)
        engine.Ads().ForceOutcome(static_cast<AdNetwork>(n), static_cast<AdKind>(k),
                                  tw::AdOutcome::NoFill);
  }

  // Declared before the engine and so destroyed after it: the capture is still there while the
  // engine is torn down.
  LogCapture log;
  tw::EngineHost engine;
  AdsManager* manager = nullptr;
};

TEST_F(AdsNetworks, ADamagedConsentIsAskedAgainInsteadOfWaitingForEver) {
  // 7 is neither declined (0) nor accepted (1), so it is replaced by -1, the dialog opens and no
  // network is called.
  Start(7);
  EXPECT_EQ(engine.GetPrefs().GetInt(keys::kGdprPolicy), -1);
  EXPECT_TRUE(engine.Find("Consent")->ActiveSelf());
  EXPECT_TRUE(log.Contains("\"GDPRPolicy\" holds 7"));
  EXPECT_TRUE(engine.Ads().Calls().empty());
}

TEST_F(AdsNetworks, AReplacedAdmobInterstitialIsDestroyedAndHearsNothingMore) {
  Start();
  // This copy of the shared pointer keeps the first ad alive after the manager has replaced it, so
  // its state can still be read.
  std::shared_ptr<tw::AdmobInterstitial> first = AdsManager::admob_Interstitial;
  ASSERT_NE(first, nullptr);
  manager->RequestInterstitial_Admob();
  EXPECT_EQ(first->State(), tw::AdState::Disposed);
  EXPECT_FALSE(first->OnAdLoaded);
  RunSeconds(engine, 2);
  // Only the new one reports its load.
  EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "HandleAdLoaded event received"), 1);
}

TEST_F(AdsNetworks, AHiddenBannerIsForgottenSoItIsNeverDisposedTwice) {
  Start();
  RunSeconds(engine, 2);  // the first banner is up
  manager->HideBanner();
  // The second call must find the pointer already cleared; otherwise the count of disposals below
  // would be 2.
  manager->HideBanner();
  EXPECT_EQ(AdsManager::adView_FBbanner, nullptr);
  EXPECT_EQ(Count(AdNetwork::Audience, "AdView.Dispose"), 1u);
  EXPECT_FALSE(engine.Ads().Banner(AdNetwork::Audience).shown);
}

TEST_F(AdsNetworks, OnlyOneVexelBannerPollRunsHoweverManyAskForIt) {
  engine.Ads().ForceOutcome(AdNetwork::Vexel, AdKind::Banner, tw::AdOutcome::NoFill);
  Start();
  tw::GameObject& panel = *engine.Find("Panel");
  manager->EnableFaceBook_Banner = manager->EnableAdmob_Banner = false;
  panel.GetComponent<AdsButtoncalling>()->ShowVexelBanner();
  manager->Show_VexelBanner(true);
  manager->Show_VexelBanner(true);
  // Stops between the looks at 1 and 1.5 s. One poll gives three looks by then, while a poll for
  // each of the three requests would give nine.
  RunSeconds(engine, 1.05);
  EXPECT_EQ(Count(AdNetwork::Vexel, "IsReady(Banner)=false"), 3u);  // at 0, 0.5 and 1 s
  // Its owner gone, the poll ends, and a new one may start.
  engine.Destroy(panel);
  engine.Frame(1.0 / 60);
  manager->Show_VexelBanner(true);
  // The new poll looks at once, before another frame is run, which brings the total from 3 to 4.
  EXPECT_EQ(Count(AdNetwork::Vexel, "IsReady(Banner)=false"), 4u);
}

TEST_F(AdsNetworks, ThePriorityCallAsksAppLovinOnlyWhenItIsOn) {
  NothingFills();
  Start();
  RunSeconds(engine, 2);
  manager->Enable_ApplovinAdNetwork = false;
  // Marks where the list of calls ends now, so that AppLovin calls made during Start are not held
  // against the priority call.
  const size_t before = engine.Ads().Calls().size();
  manager->Show_Priority_InterStitialAd();
  for (size_t i = before; i < engine.Ads().Calls().size(); ++i)
    EXPECT_NE(engine.Ads().Calls()[i].network, AdNetwork::AppLovin) << engine.Ads().Calls()[i].text;
  EXPECT_EQ(Count(AdNetwork::Vexel, "Initialize(, testMode=false)"), 2u);
}

// The gap counts from the last interstitial of any network; while it holds, every interstitial
// operation does nothing at all, not even a load, and says why. Rewarded videos are not paced.
TEST_F(AdsNetworks, AHeldBackInterstitialDoesNothingButSaySoAndARewardedVideoStillShows) {
  Start();
  engine.Ads().Settings().pacing.gap = 150;
  RunSeconds(engine, 2);
  manager->ShowChartBoost();
  engine.Frame(1.0 / 60);
  ASSERT_TRUE(engine.Ads().FullScreenShowing());
  engine.Ads().CloseFullScreen(false);
  // The held-back text below says 1 s for this time, because the seconds are cut to a whole
  // number.
  RunSeconds(engine, 1.5);

  const size_t calls = engine.Ads().Calls().size();
  manager->ShowVexelAd();
  manager->ShowInterstitial_FB();
  manager->ShowInterstitial_Admob();
  manager->ShowAppLovin();
  manager->ShowChartBoost();
  manager->Show_Priority_InterStitialAd();
  engine.Frame(1.0 / 60);
  EXPECT_EQ(engine.Ads().Calls().size(), calls);
  EXPECT_FALSE(engine.Ads().FullScreenShowing());
  EXPECT_TRUE(log.Contains(
      "ShowVexelAd held back: 1 s since the last interstitial, 150 s between two At Adsmanager"));
  EXPECT_TRUE(log.Contains("Show_Priority_InterStitialAd held back"));

  ASSERT_TRUE(manager->CheckRewardedVideoIsAvailable());
  manager->ShowRewardedVideo();
  ASSERT_NE(engine.Ads().FullScreen(), nullptr);
  EXPECT_EQ(engine.Ads().FullScreen()->kind, AdKind::Rewarded);
  engine.Ads().CloseFullScreen(true);

  // With the 1.5 s above this makes a little over 150 s since the interstitial. Had the rewarded
  // video restarted the gap, 149 s would be too short and the next show would be held back.
  RunSeconds(engine, 149);
  manager->ShowVexelAd();
  // Two are the Chartboost one and this last one; the rewarded video is not counted.
  EXPECT_EQ(engine.Ads().InterstitialsShown(), 2);
}

TEST_F(AdsNetworks, AHiddenAppLovinAdLoadsTheNextOneAlsoWithTheLogOff) {
  Start();
  manager->debugLogEnable = false;
  auto* receiver =
      engine.Find("AdsManager/ApplovinCustomEvents")->GetComponent<ApplovinCustomEvents>();
  // Both numbers are taken after the log is switched off, so what changes comes from the one
  // event: one more preload and no new line.
  const size_t preloads = Count(AdNetwork::AppLovin, "PreloadInterstitial");
  const size_t lines = log.lines.size();
  receiver->onAppLovinEventReceived("HIDDENINTER");
  EXPECT_EQ(Count(AdNetwork::AppLovin, "PreloadInterstitial"), preloads + 1);
  EXPECT_EQ(log.lines.size(), lines);
  // One text can match a rule of each test: one line from each.
  manager->debugLogEnable = true;
  receiver->onAppLovinEventReceived("DISPLAYEDINTER+REWARDAPPROVEDINFO");
  EXPECT_EQ(std::vector<std::string>(log.lines.end() - 2, log.lines.end()),
            (std::vector<std::string>{"Applovin interstitial is shown now",
                                      "Applovin Rewarded ad display"}));
}

TEST_F(AdsNetworks, TheTestPanelTogglesTwiceBackAndStaysAtTheEndsOfTheBuildList) {
  Start();
  auto& panel = *engine.Find("Panel")->GetComponent<AdsButtoncalling>();
  panel.OnAdmobToggle();
  EXPECT_FALSE(manager->Enable_AdmobAdNetwork);
  panel.OnAdmobToggle();
  EXPECT_TRUE(manager->Enable_AdmobAdNetwork);
  // The build list holds a single scene, index 0, so both steps lead outside it and must end in a
  // log line instead of a load.
  panel.PrevScene();
  panel.NextScene();
  engine.Frame(1.0 / 60);
  EXPECT_NE(engine.Find("Panel"), nullptr);  // nothing was loaded
  EXPECT_TRUE(log.Contains("ad test panel: no scene before build index 0"));
  EXPECT_TRUE(log.Contains("ad test panel: no scene after build index 0"));
}

}  // namespace
