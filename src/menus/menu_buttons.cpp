/*
 * Plays the click when a sound manager is set, and loads scenes by offset from the active one.
 */
#include "menus/menu_buttons.h"

#include "platform/core/engine.h"

namespace menus {

void Click(const tw::Ref<SoundManager>& sound) {
  if (sound) sound->ButtonClickSound();
}

void LoadSceneBeside(tw::Engine& engine, int step) {
  tw::SceneManager& scenes = engine.Scenes();
  scenes.LoadScene(scenes.ActiveIndex() + step);
}

}  // namespace menus
