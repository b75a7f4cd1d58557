/*
 * Fills in the level screen from the stored progress of the current mode, then turns a press on a
 * level into a scene load. OnCreate first checks that the stored mode is usable; Start then puts
 * up the lock overlays, marks the completed levels and picks the button that gets the focus, all
 * from the same preferences. LevelSelect stores the chosen number before it loads the next scene.
 * The remaining operations handle the lock dialog, the press feedback and the way back.
 */
#include "menus/level_selection_script.h"

#include <algorithm>
#include <cstdio>

#include "ads/ads_manager.h"
#include "menus/cash_text.h"
#include "menus/menu_buttons.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "state/progress_keys.h"

void LevelSelectionScript::Declare(tw::TypeBuilder<LevelSelectionScript>& t) {
  t.Field("levelsLock", &LevelSelectionScript::levelsLock)
      .Field("levelButtons", &LevelSelectionScript::levelButtons)
      .Field("sound", &LevelSelectionScript::sound)
      .Field("lockDialog", &LevelSelectionScript::lockDialog)
      .Field("loading", &LevelSelectionScript::loading)
      .Field("NextSceneName", &LevelSelectionScript::NextSceneName)
      .Field("ChallengeModeName", &LevelSelectionScript::ChallengeModeName)
      .Field("rankTitles", &LevelSelectionScript::rankTitles)
      .Operation("LevelSelect", &LevelSelectionScript::LevelSelect)
      .Operation("LockClicked", &LevelSelectionScript::LockClicked)
      .Operation("LockDialogeOkBtn", &LevelSelectionScript::LockDialogeOkBtn)
      .Operation("Start", &LevelSelectionScript::StartPress)
      .Operation("BackClicked", &LevelSelectionScript::BackClicked);
}

// Each mode's panel has its own script, and only the mode's panel runs: with a stored mode that
// is none of them nothing would, and the screen would have no button and no Back.
void LevelSelectionScript::OnCreate() {
  const int mode = GetEngine().GetPrefs().GetInt(keys::kMode);
  if (mode >= keys::kTraining && mode <= keys::kChallenge) return;
  if (GetEngine().Scenes().HasPendingLoad()) return;  // another panel's script saw it first
  tw::LogError("data error: the stored \"Mode\" " + std::to_string(mode) +
               " is not a mode (1 to 3); back to the mode selection");
  menus::LoadSceneBeside(GetEngine(), -1);
}

void LevelSelectionScript::Start() {
  // Runs first because it writes the mode's missing unlock entry, which the next two steps read.
  ApplyLocks();
  ShowCompleted();
  FocusNextLevel();
  if (AdsManager* ads = AdsManager::instance) ads->ShowInterstitial_FB();
}

void LevelSelectionScript::ApplyLocks() {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  const std::string key = keys::UnlockKey(prefs.GetInt(keys::kMode));
  // A mode without an entry starts with level 1 open.
  if (!prefs.HasKey(key)) prefs.SetInt(key, 1);
  if (!levelsLock) return;
  const int open = prefs.GetInt(key);
  const int levels = static_cast<int>(levelsLock->ChildCount());
  // Child i covers level i + 1, so with 3 levels open the overlays from child 3, level 4, are
  // switched on. A stored count at or above the number of overlays leaves the loop empty, and the
  // max keeps a negative one from becoming an index.
  for (int i = std::max(open, 0); i < levels; ++i)
    levelsLock->Child(static_cast<size_t>(i))->SetActive(true);
}

void LevelSelectionScript::ShowCompleted() {
  if (!levelButtons) return;
  const tw::Prefs& prefs = GetEngine().GetPrefs();
  const int mode = prefs.GetInt(keys::kMode);
  const int open = prefs.GetInt(keys::UnlockKey(mode));
  for (size_t i = 0; i < levelButtons->ChildCount(); ++i) {
    const int level = static_cast<int>(i) + 1;
    // A stored best marks a level done even when it is not below the open count, as for the last
    // one open.
    const std::string best = keys::BestCashKey(mode, level);
    // A level below the highest open one was completed, perhaps before bests were kept.
    if (prefs.HasKey(best))
      ShowDone(*levelButtons->Child(i), "Best cash " + GroupedDigits(prefs.GetInt(best)),
               BestLine(mode, level));
    else if (level < open)
      ShowDone(*levelButtons->Child(i), "", "");
  }
}

// Keys start on the highest open level: the one a returning player flies next.
void LevelSelectionScript::FocusNextLevel() {
  if (!levelButtons || levelButtons->ChildCount() == 0) return;
  const tw::Prefs& prefs = GetEngine().GetPrefs();
  const int open = prefs.GetInt(keys::UnlockKey(prefs.GetInt(keys::kMode)));
  const size_t last = levelButtons->ChildCount() - 1;
  // Level to index, held within the buttons: 4 open gives index 3, 0 or less gives index 0, and 20
  // open over 15 buttons gives 14, the last.
  const size_t index = std::min(static_cast<size_t>(std::max(open, 1) - 1), last);
  if (auto* button = levelButtons->Child(index)->GetComponent<tw::Button>())
    button->focusFirst = true;
}

// "Best 1:41.86" for a level flown against the clock or a ghost, the rank title for a lesson.
std::string LevelSelectionScript::BestLine(int mode, int level) const {
  const tw::Prefs& prefs = GetEngine().GetPrefs();
  if (mode == keys::kTraining) {
    const int rank = prefs.GetInt(keys::BestRankKey(mode, level), keys::kNoRank);
    // A rank outside the title list gives an empty line rather than a read past its end.
    return rank >= 0 && static_cast<size_t>(rank) < rankTitles.size() ? rankTitles[rank] : "";
  }
  const std::string time = keys::BestTimeKey(mode, level);
  if (!prefs.HasKey(time)) return "";
  // Times are stored in hundredths of a second: 10186 gives 10186 / 6000 = 1 minute, 101 % 60 = 41
  // seconds and 86 hundredths, so "Best 1:41.86". A negative entry counts as 0.
  const int hundredths = std::max(prefs.GetInt(time), 0);
  char text[40];
  std::snprintf(text, sizeof text, "Best %d:%02d.%02d", hundredths / 6000, hundredths / 100 % 60,
                hundredths % 100);
  return text;
}

void LevelSelectionScript::ShowDone(tw::GameObject& button, const std::string& cash,
                                    const std::string& best) {
  tw::GameObject* done = button.Find("Done");
  if (!done) {
    tw::LogError("data error: the level button \"" + button.Path() + "\" has no child \"Done\"");
    return;
  }
  done->SetActive(true);
  // A label that is absent, or has no Text, is passed over; an empty line clears whatever text the
  // label had.
  auto write = [done](const char* name, const std::string& line) {
    tw::GameObject* label = done->Find(name);
    if (tw::Text* text = label ? label->GetComponent<tw::Text>() : nullptr) text->text = line;
  };
  write("Cash", cash);
  write("Best", best);
}

void LevelSelectionScript::Update() {
  if (!GetEngine().Input().BackKeyDown()) return;
  menus::LoadSceneBeside(GetEngine(), -1);
}

void LevelSelectionScript::LevelSelect(int levelnum) {
  menus::Click(sound);
  tw::Prefs& prefs = GetEngine().GetPrefs();
  prefs.SetInt(keys::kLevelNo, levelnum);
  if (loading) loading->SetActive(true);
  const int mode = prefs.GetInt(keys::kMode);
  const bool viaGarage = mode == keys::kClassic || mode == keys::kTraining;
  GetEngine().Scenes().LoadScene(viaGarage ? NextSceneName : ChallengeModeName);
}

void LevelSelectionScript::LockClicked() {
  menus::Click(sound);
  if (lockDialog) lockDialog->SetActive(true);
}

void LevelSelectionScript::LockDialogeOkBtn(tw::GameObject* obj) {
  menus::Click(sound);
  tw::ShowPressed(obj);
  if (lockDialog) lockDialog->SetActive(false);
}

void LevelSelectionScript::StartPress(tw::GameObject* obj) {
  menus::Click(sound);
  tw::ShowPressed(obj);
}

// Unlike the Back key, which steps along the build order, the button names its scene.
void LevelSelectionScript::BackClicked(const std::string& sceneName) {
  menus::Click(sound);
  GetEngine().Scenes().LoadScene(sceneName);
}
