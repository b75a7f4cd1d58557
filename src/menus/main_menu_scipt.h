#pragma once
// The main menu: play, leaving the game behind a confirmation dialog, and the more-apps,
// feedback and privacy-policy pages, and the consent question again ("Privacy choices", which
// says what the stored answer is). The Back key opens and closes the exit dialog.

#include <string>

#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"
#include "presentation/sound_manager.h"

class MainMenuScipt : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<MainMenuScipt>& t);

  tw::Ref<SoundManager> sound;
  tw::Ref<tw::GameObject> exitDialoge;    // with a yes and a no button
  tw::Ref<tw::GameObject> consentDialog;  // accept and decline, as on the first run
  tw::Ref<tw::Text> consentAnswer;        // in the dialog: the answer stored now
  std::string acceptedText = "Your current answer: Accept";
  std::string declinedText = "Your current answer: Decline";
  std::string unansweredText = "You have not answered yet";

  void PlayClicked(tw::GameObject* obj);
  void buttonUnPress(tw::GameObject* obj);
  void ExitBtn();
  void ExitYes();
  void ExitNo();
  void MoreApps(tw::GameObject* obj);
  void feedBack(tw::GameObject* obj);
  void PrivacyPolicy();
  void PrivacyChoices();
  void PrivacyAnswer(bool isAgree);  // stored and handed to every network at once

  void Start() override;
  void Update() override;

 private:
  void ShowBanner();
  void OpenExitDialog();

  bool exitAdsOnce = false;  // the Back key has asked for its one interstitial this visit
};
