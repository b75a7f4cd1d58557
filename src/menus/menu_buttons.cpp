#include "menus/menu_buttons.h"

#include "ads/ads_manager.h"
#include "platform/engine.h"

namespace menus {

void Click(const tw::Ref<SoundManager>& sound) {
  if (sound) sound->ButtonClickSound();
}

void ScaleButton(tw::GameObject* button, float scale) {
  if (button) button->GetTransform().SetLocalScale(glm::vec3(scale));
}

AdsManager* Ads() {
  return AdsManager::instance;
}

void LoadSceneBeside(tw::Engine& engine, int step) {
  tw::SceneManager& scenes = engine.Scenes();
  scenes.LoadScene(scenes.ActiveIndex() + step);
}

}  // namespace menus
