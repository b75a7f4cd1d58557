/*
 * Stores the chosen mode in the prefs and loads the scene whose name the button passes in. Start
 * reads the unlock counts and hides the overlays of the modes that are open. The choice methods
 * check no lock themselves, so an active overlay is what keeps a closed mode's button out of
 * reach. Training, Classic and Challenge go through Choose, while the shuttle and Back load their
 * scene directly and leave the stored mode as it was.
 */
#include "menus/mode_selection.h"

#include "menus/menu_buttons.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "state/progress_keys.h"

namespace {
// The mode before opens the next one once this many of its levels are open.
constexpr int kLevelsToOpenNextMode = 6;
}  // namespace

void ModeSelection::Declare(tw::TypeBuilder<ModeSelection>& t) {
  t.Field("sound", &ModeSelection::sound)
      .Field("loading", &ModeSelection::loading)
      .Field("LockedDialoge", &ModeSelection::LockedDialoge)
      .Field("classicModeLock", &ModeSelection::classicModeLock)
      .Field("challengeModeLock", &ModeSelection::challengeModeLock)
      .Operation("TrainingMode", &ModeSelection::TrainingMode)
      .Operation("ClassicMode", &ModeSelection::ClassicMode)
      .Operation("ChallengeMode", &ModeSelection::ChallengeMode)
      .Operation("ShuttleMode", &ModeSelection::ShuttleMode)
      .Operation("Locked", &ModeSelection::Locked)
      .Operation("LockedOk", &ModeSelection::LockedOk)
      .Operation("Back", &ModeSelection::Back);
}

void ModeSelection::Start() {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  if (!prefs.HasKey(keys::kMode)) prefs.SetInt(keys::kMode, 0);
  // With 5 levels open the overlay stays, with 6 it goes. Overlays are only switched off here, so
  // they have to start out active in the scene.
  if (prefs.GetInt(keys::UnlockKey(keys::kTraining)) >= kLevelsToOpenNextMode && classicModeLock)
    classicModeLock->SetActive(false);
  if (prefs.GetInt(keys::UnlockKey(keys::kClassic)) >= kLevelsToOpenNextMode && challengeModeLock)
    challengeModeLock->SetActive(false);
}

void ModeSelection::Update() {
  if (!GetEngine().Input().BackKeyDown()) return;
  menus::LoadSceneBeside(GetEngine(), -1);
}

void ModeSelection::Choose(int mode, const std::string& sceneName) {
  menus::Click(sound);
  // Written before the load, because objects such as ShowInModes read the mode while the next
  // scene is being created.
  GetEngine().GetPrefs().SetInt(keys::kMode, mode);
  if (mode == keys::kTraining && loading) loading->SetActive(true);
  GetEngine().Scenes().LoadScene(sceneName);
}

void ModeSelection::TrainingMode(const std::string& sceneName) {
  Choose(keys::kTraining, sceneName);
}

void ModeSelection::ClassicMode(const std::string& sceneName) {
  Choose(keys::kClassic, sceneName);
}

void ModeSelection::ChallengeMode(const std::string& sceneName) {
  Choose(keys::kChallenge, sceneName);
}

void ModeSelection::ShuttleMode(const std::string& sceneName) {
  menus::Click(sound);
  GetEngine().Scenes().LoadScene(sceneName);
}

void ModeSelection::Locked(const std::string& locktext) {
  menus::Click(sound);
  if (!LockedDialoge) return;
  LockedDialoge->SetActive(true);
  // The dialog is already visible by now, so a missing label costs only the message and the player
  // can still dismiss it.
  tw::GameObject* panel = tw::ChildOrDataError(LockedDialoge.get(), 0, "the locked dialog's panel");
  tw::GameObject* label = tw::ChildOrDataError(panel, 0, "the locked dialog's message");
  if (!label) return;
  if (auto* text = label->GetComponent<tw::Text>())
    text->text = locktext;
  else
    tw::LogError("data error: \"" + label->Path() + "\" has no Text for the lock message");
}

void ModeSelection::LockedOk() {
  menus::Click(sound);
  if (LockedDialoge) LockedDialoge->SetActive(false);
}

void ModeSelection::Back(const std::string& sceneName) {
  menus::Click(sound);
  GetEngine().Scenes().LoadScene(sceneName);
}
