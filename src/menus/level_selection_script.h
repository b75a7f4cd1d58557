#pragma once
// The level selection, for every mode: levels up to the mode's highest open one are offered,
// the rest stay under their lock overlays. The chosen level goes to "levelno" and play goes on
// in the garage (Training, Classic) or straight in the Challenge scene.
//
// `levelsLock`'s children are the overlays, child i over level i + 1; their count is the number
// of levels on offer. A completed level's button shows its child "Done" (a tick, inactive in the
// scene) and, in Done's Text child "Cash", the most cash a completion of it has earned; in its
// Text child "Best", the quickest flight of a Classic or Challenge level, or the highest rank a
// lesson has shown (its title from `rankTitles`).

#include <string>
#include <vector>

#include "platform/core/type_registry.h"
#include "presentation/sound_manager.h"

class LevelSelectionScript : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<LevelSelectionScript>& t);

  tw::Ref<tw::GameObject> levelsLock;
  tw::Ref<tw::GameObject> levelButtons;  // child i is level i + 1's button
  tw::Ref<SoundManager> sound;
  tw::Ref<tw::GameObject> lockDialog;
  tw::Ref<tw::GameObject> loading;
  std::string NextSceneName;
  std::string ChallengeModeName;
  std::vector<std::string> rankTitles;  // entry i is the title of rank i

  void LevelSelect(int levelnum);
  void LockClicked();
  void LockDialogeOkBtn(tw::GameObject* obj);
  void StartPress(tw::GameObject* obj);  // bound as "Start": press feedback of a button
  void BackClicked(const std::string& sceneName);

  void OnCreate() override;
  void Start() override;
  void Update() override;

 private:
  void ApplyLocks();
  void ShowCompleted();
  void FocusNextLevel();
  void ShowDone(tw::GameObject& button, const std::string& cash, const std::string& best);
  std::string BestLine(int mode, int level) const;
};
