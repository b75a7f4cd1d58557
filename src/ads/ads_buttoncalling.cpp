/*
 * Turns presses on the ad test screen into calls on the ad manager. Declare binds operation names
 * to methods, and the ad methods hand WithAds a lambda that works on the manager it is given. The
 * five network toggles share one helper that flips a field chosen by member pointer. The scene
 * steps leave the manager out and go to the engine's scene manager after a range check.
 */
#include "ads/ads_buttoncalling.h"

#include "ads/ad_calls.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {

// The flip changes the live field and nothing else: it stores nothing and neither starts nor stops
// a network. Start-up steps that test a switch, such as CreateChartboost, are not run again, so a
// network that was off at start-up is not initialised by switching it on here.
void Toggle(bool AdsManager::*flag) {
  WithAds([flag](AdsManager& ads) { ads.*flag = !(ads.*flag); });
}

}  // namespace

void AdsButtoncalling::Declare(tw::TypeBuilder<AdsButtoncalling>& t) {
  // The names are plain strings that the compiler cannot check against their users. Renaming a
  // method therefore leaves its string to be kept or changed separately, odd spellings such as
  // "ShowRewardeAd" included.
  t.Operation("ShowBanner", &AdsButtoncalling::ShowBanner)
      .Operation("HideBanner", &AdsButtoncalling::HideBanner)
      .Operation("ShowFBBanner", &AdsButtoncalling::ShowFBBanner)
      .Operation("ShowAdmobBanner", &AdsButtoncalling::ShowAdmobBanner)
      .Operation("ShowVexelBanner", &AdsButtoncalling::ShowVexelBanner)
      .Operation("ShowInterstitial", &AdsButtoncalling::ShowInterstitial)
      .Operation("showfbinterstitial", &AdsButtoncalling::showfbinterstitial)
      .Operation("ShowApplovin", &AdsButtoncalling::ShowApplovin)
      .Operation("ShowChartBoost", &AdsButtoncalling::ShowChartBoost)
      .Operation("ShowVexelAd", &AdsButtoncalling::ShowVexelAd)
      .Operation("ShowPriorityInterstitial", &AdsButtoncalling::ShowPriorityInterstitial)
      .Operation("ShowRewardeAd", &AdsButtoncalling::ShowRewardeAd)
      .Operation("ShowApplovinRewardeAd", &AdsButtoncalling::ShowApplovinRewardeAd)
      .Operation("ShowVexelRewardeAd", &AdsButtoncalling::ShowVexelRewardeAd)
      .Operation("ShowFB_RewardedVideo", &AdsButtoncalling::ShowFB_RewardedVideo)
      .Operation("OnAdmobToggle", &AdsButtoncalling::OnAdmobToggle)
      .Operation("OnVexelToggle", &AdsButtoncalling::OnVexelToggle)
      .Operation("OnApplovinToggle", &AdsButtoncalling::OnApplovinToggle)
      .Operation("OnChartboostToggle", &AdsButtoncalling::OnChartboostToggle)
      .Operation("OnFacebookToggle", &AdsButtoncalling::OnFacebookToggle)
      .Operation("NextScene", &AdsButtoncalling::NextScene)
      .Operation("PrevScene", &AdsButtoncalling::PrevScene);
}

void AdsButtoncalling::ShowBanner() {
  WithAds([](AdsManager& ads) { ads.ShowBanner(); });
}

void AdsButtoncalling::HideBanner() {
  WithAds([](AdsManager& ads) { ads.HideBanner(); });
}

void AdsButtoncalling::ShowFBBanner() {
  // This button asks for a load, LoadBanner_FB, and not for Show_Banner_FB, which takes a show or
  // hide flag.
  WithAds([](AdsManager& ads) { ads.LoadBanner_FB(); });
}

void AdsButtoncalling::ShowAdmobBanner() {
  WithAds([](AdsManager& ads) { ads.ShowAdmob_Banner(); });
}

// The poll belongs to this panel: it stops when the panel's scene goes.
void AdsButtoncalling::ShowVexelBanner() {
  // If a poll already runs on another owner, such as AdmobEvent after a failed banner, this press
  // starts no second one, and the running poll keeps its own owner.
  WithAds([this](AdsManager& ads) { ads.StartVexelBannerRoutine(*this); });
}

void AdsButtoncalling::ShowInterstitial() {
  WithAds([](AdsManager& ads) { ads.ShowInterstitial_Admob(); });
}

void AdsButtoncalling::showfbinterstitial() {
  WithAds([](AdsManager& ads) { ads.ShowInterstitial_FB(); });
}

void AdsButtoncalling::ShowApplovin() {
  WithAds([](AdsManager& ads) { ads.ShowAppLovin(); });
}

void AdsButtoncalling::ShowChartBoost() {
  WithAds([](AdsManager& ads) { ads.ShowChartBoost(); });
}

void AdsButtoncalling::ShowVexelAd() {
  WithAds([](AdsManager& ads) { ads.ShowVexelAd(); });
}

void AdsButtoncalling::ShowPriorityInterstitial() {
  WithAds([](AdsManager& ads) { ads.Show_Priority_InterStitialAd(); });
}

void AdsButtoncalling::ShowRewardeAd() {
  WithAds([](AdsManager& ads) { ads.ShowAdmob_RewardAd(); });
}

void AdsButtoncalling::ShowApplovinRewardeAd() {
  WithAds([](AdsManager& ads) { ads.ShowApplovinRewardedVideo(); });
}

void AdsButtoncalling::ShowVexelRewardeAd() {
  WithAds([](AdsManager& ads) { ads.ShowVexel_RewardAd(); });
}

void AdsButtoncalling::ShowFB_RewardedVideo() {
  WithAds([](AdsManager& ads) { ads.Show_FB_RewardedVideo(); });
}

void AdsButtoncalling::OnAdmobToggle() {
  Toggle(&AdsManager::Enable_AdmobAdNetwork);
}

void AdsButtoncalling::OnVexelToggle() {
  Toggle(&AdsManager::Enable_VexelAdNetwork);
}

void AdsButtoncalling::OnApplovinToggle() {
  Toggle(&AdsManager::Enable_ApplovinAdNetwork);
}

void AdsButtoncalling::OnChartboostToggle() {
  Toggle(&AdsManager::Enable_ChartboostAdNetwork);
}

void AdsButtoncalling::OnFacebookToggle() {
  Toggle(&AdsManager::Enable_FaceBookAdNetwork);
}

void AdsButtoncalling::NextScene() {
  StepScene(+1);
}

void AdsButtoncalling::PrevScene() {
  StepScene(-1);
}

// The ends of the build list have no scene beyond them: the panel says so and stays.
void AdsButtoncalling::StepScene(int step) {
  tw::SceneManager& scenes = GetEngine().Scenes();
  // Build indices count from 0. With four scenes, stepping +1 from index 3 gives 4, which equals
  // the list size and is refused; stepping -1 from index 0 gives -1, refused by the first test.
  // The cast keeps the comparison between signed numbers.
  const int target = scenes.ActiveIndex() + step;
  if (target < 0 || target >= static_cast<int>(scenes.BuildList().size())) {
    // The active index has not changed at this point, so the message names the scene the panel
    // stays on.
    tw::Log(std::string("ad test panel: no scene ") + (step < 0 ? "before" : "after") +
            " build index " + std::to_string(scenes.ActiveIndex()));
    return;
  }
  scenes.LoadScene(target);
}
