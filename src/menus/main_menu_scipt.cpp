/*
 * Connects the main menu's buttons and the Back key to scene loads, two dialogs and the ads
 * manager. Start asks for the banner after a short delay; from then on each press is handled on
 * its own, with exitAdsOnce as the one flag carried between presses. Every use of the ads manager
 * first checks that there is one, so the menu still works without it.
 */
#include "menus/main_menu_scipt.h"

#include "ads/ads_manager.h"
#include "menus/menu_buttons.h"
#include "platform/core/engine.h"
#include "state/progress_keys.h"

namespace {
// Seconds from Start to the banner request.
constexpr double kBannerDelay = 0.5;
}

void MainMenuScipt::Declare(tw::TypeBuilder<MainMenuScipt>& t) {
  t.Field("sound", &MainMenuScipt::sound)
      .Field("exitDialoge", &MainMenuScipt::exitDialoge)
      .Field("consentDialog", &MainMenuScipt::consentDialog)
      .Field("consentAnswer", &MainMenuScipt::consentAnswer)
      .Field("acceptedText", &MainMenuScipt::acceptedText)
      .Field("declinedText", &MainMenuScipt::declinedText)
      .Field("unansweredText", &MainMenuScipt::unansweredText)
      .Operation("PlayClicked", &MainMenuScipt::PlayClicked)
      .Operation("buttonUnPress", &MainMenuScipt::buttonUnPress)
      .Operation("ExitBtn", &MainMenuScipt::ExitBtn)
      .Operation("ExitYes", &MainMenuScipt::ExitYes)
      .Operation("ExitNo", &MainMenuScipt::ExitNo)
      .Operation("MoreApps", &MainMenuScipt::MoreApps)
      .Operation("feedBack", &MainMenuScipt::feedBack)
      .Operation("PrivacyPolicy", &MainMenuScipt::PrivacyPolicy)
      .Operation("PrivacyChoices", &MainMenuScipt::PrivacyChoices)
      .Operation("PrivacyAnswer", &MainMenuScipt::PrivacyAnswer);
}

void MainMenuScipt::Start() {
  exitAdsOnce = false;
  Invoke([this] { ShowBanner(); }, kBannerDelay);
}

void MainMenuScipt::Update() {
  if (!GetEngine().Input().BackKeyDown()) return;
  // An open exit dialog makes Back a cancel: it closes without a click sound or an interstitial.
  if (exitDialoge && exitDialoge->ActiveSelf()) {
    exitDialoge->SetActive(false);
    return;
  }
  menus::Click(sound);
  // Limits only the Back key; ExitBtn and PlayClicked ask for an interstitial at each press.
  if (!exitAdsOnce) {
    exitAdsOnce = true;
    if (AdsManager* ads = AdsManager::instance) ads->ShowAppLovin();
  }
  OpenExitDialog();
}

void MainMenuScipt::ShowBanner() {
  if (AdsManager* ads = AdsManager::instance) ads->ShowBanner();
}

void MainMenuScipt::OpenExitDialog() {
  if (exitDialoge) exitDialoge->SetActive(true);
}

void MainMenuScipt::PlayClicked(tw::GameObject* obj) {
  tw::ShowPressed(obj);
  menus::Click(sound);
  if (AdsManager* ads = AdsManager::instance) ads->ShowAppLovin();
  menus::LoadSceneBeside(GetEngine(), 1);
}

// Undoes on release the press look that PlayClicked gives its button.
void MainMenuScipt::buttonUnPress(tw::GameObject* obj) {
  tw::ShowReleased(obj);
}

void MainMenuScipt::ExitBtn() {
  menus::Click(sound);
  if (AdsManager* ads = AdsManager::instance) ads->ShowAppLovin();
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
  if (AdsManager* ads = AdsManager::instance) ads->MoreApps();
}

void MainMenuScipt::feedBack(tw::GameObject*) {
  menus::Click(sound);
  if (AdsManager* ads = AdsManager::instance) ads->RateUs();
}

void MainMenuScipt::PrivacyPolicy() {
  if (AdsManager* ads = AdsManager::instance) ads->PrivacyPolicy();
}

// Reads the stored answer afresh at each opening instead of keeping a copy.
void MainMenuScipt::PrivacyChoices() {
  menus::Click(sound);
  if (consentAnswer) {
    // The fallback of -1 keeps "no answer stored" apart from a stored 0, which means declined; any
    // value but 0 and 1 reads as unanswered.
    const int answer = GetEngine().GetPrefs().GetInt(keys::kGdprPolicy, -1);
    consentAnswer->text = answer == 1 ? acceptedText : answer == 0 ? declinedText : unansweredText;
  }
  if (consentDialog) consentDialog->SetActive(true);
}

void MainMenuScipt::PrivacyAnswer(bool isAgree) {
  menus::Click(sound);
  if (consentDialog) consentDialog->SetActive(false);
  if (AdsManager* ads = AdsManager::instance) ads->SetGDPRActivation(isAgree);
}
