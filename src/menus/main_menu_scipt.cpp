#include "menus/main_menu_scipt.h"

#include "ads/ads_manager.h"
#include "menus/menu_buttons.h"
#include "platform/engine.h"

namespace {
constexpr double kBannerDelay = 0.5;
}

void MainMenuScipt::Declare(tw::TypeBuilder<MainMenuScipt>& t) {
  t.Field("sound", &MainMenuScipt::sound)
      .Field("exitDialoge", &MainMenuScipt::exitDialoge)
      .Operation("PlayClicked", &MainMenuScipt::PlayClicked)
      .Operation("buttonUnPress", &MainMenuScipt::buttonUnPress)
      .Operation("ExitBtn", &MainMenuScipt::ExitBtn)
      .Operation("ExitYes", &MainMenuScipt::ExitYes)
      .Operation("ExitNo", &MainMenuScipt::ExitNo)
      .Operation("MoreApps", &MainMenuScipt::MoreApps)
      .Operation("feedBack", &MainMenuScipt::feedBack)
      .Operation("PrivacyPolicy", &MainMenuScipt::PrivacyPolicy);
}

void MainMenuScipt::Start() {
  exitAdsOnce = false;
  Invoke([this] { ShowBanner(); }, kBannerDelay);
}

void MainMenuScipt::Update() {
  if (!GetEngine().Input().BackKeyDown()) return;
  if (exitDialoge && exitDialoge->ActiveSelf()) {
    exitDialoge->SetActive(false);
    return;
  }
  menus::Click(sound);
  if (!exitAdsOnce) {
    exitAdsOnce = true;
    if (AdsManager* ads = menus::Ads()) ads->ShowAppLovin();
  }
  OpenExitDialog();
}

void MainMenuScipt::ShowBanner() {
  if (AdsManager* ads = menus::Ads()) ads->ShowBanner();
}

void MainMenuScipt::OpenExitDialog() {
  if (exitDialoge) exitDialoge->SetActive(true);
}

void MainMenuScipt::PlayClicked(tw::GameObject* obj) {
  menus::ScaleButton(obj, menus::kPressedScale);
  menus::Click(sound);
  if (AdsManager* ads = menus::Ads()) ads->ShowAppLovin();
  menus::LoadSceneBeside(GetEngine(), 1);
}

void MainMenuScipt::buttonUnPress(tw::GameObject* obj) {
  menus::ScaleButton(obj, 1.0f);
}

void MainMenuScipt::ExitBtn() {
  menus::Click(sound);
  if (AdsManager* ads = menus::Ads()) ads->ShowAppLovin();
  OpenExitDialog();
}

void MainMenuScipt::ExitYes() {
  GetEngine().RequestQuit();
}

void MainMenuScipt::ExitNo() {
  menus::Click(sound);
  if (exitDialoge) exitDialoge->SetActive(false);
}

void MainMenuScipt::MoreApps(tw::GameObject*) {
  menus::Click(sound);
  if (AdsManager* ads = menus::Ads()) ads->MoreApps();
}

void MainMenuScipt::feedBack(tw::GameObject*) {
  menus::Click(sound);
  if (AdsManager* ads = menus::Ads()) ads->RateUs();
}

void MainMenuScipt::PrivacyPolicy() {
  if (AdsManager* ads = menus::Ads()) ads->PrivacyPolicy();
}
