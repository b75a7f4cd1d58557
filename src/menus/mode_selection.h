#pragma once
// The mode selection: Training, Classic and Challenge. Classic opens once Training lesson 6 is
// open, Challenge once Classic level 6 is; until then their lock overlays, active in the scene,
// cover the buttons and show the locked dialog with their own message instead.

#include <string>

#include "platform/core/type_registry.h"
#include "presentation/sound_manager.h"

class ModeSelection : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ModeSelection>& t);

  tw::Ref<SoundManager> sound;
  tw::Ref<tw::GameObject> loading;
  tw::Ref<tw::GameObject> LockedDialoge;  // child 0's child 0 holds the message label
  tw::Ref<tw::GameObject> classicModeLock;
  tw::Ref<tw::GameObject> challengeModeLock;

  void TrainingMode(const std::string& sceneName);
  void ClassicMode(const std::string& sceneName);
  void ChallengeMode(const std::string& sceneName);
  // The airport shuttle is open from the start and keeps no progress: it writes no "Mode".
  void ShuttleMode(const std::string& sceneName);
  void Locked(const std::string& locktext);
  void LockedOk();
  void Back(const std::string& sceneName);

  void Start() override;
  void Update() override;

 private:
  void Choose(int mode, const std::string& sceneName);
};
