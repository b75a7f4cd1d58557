#pragma once
// The main menu: play, leaving the game behind a confirmation dialog, and the more-apps,
// feedback and privacy-policy pages. The Back key opens and closes the exit dialog.

#include "platform/core/type_registry.h"
#include "presentation/sound_manager.h"

class MainMenuScipt : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<MainMenuScipt>& t);

  tw::Ref<SoundManager> sound;
  tw::Ref<tw::GameObject> exitDialoge;  // with a yes and a no button

  void PlayClicked(tw::GameObject* obj);
  void buttonUnPress(tw::GameObject* obj);
  void ExitBtn();
  void ExitYes();
  void ExitNo();
  void MoreApps(tw::GameObject* obj);
  void feedBack(tw::GameObject* obj);
  void PrivacyPolicy();

  void Start() override;
  void Update() override;

 private:
  void ShowBanner();
  void OpenExitDialog();

  bool exitAdsOnce = false;  // the Back key has asked for its one interstitial this visit
};
