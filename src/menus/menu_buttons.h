#pragma once
// What every menu button does besides its own work: the click and the press feedback; and the
// step along the build list that the menus' Back keys and forward buttons take.

#include "platform/game_object.h"
#include "platform/ref.h"
#include "presentation/sound_manager.h"

class AdsManager;
namespace tw {
class Engine;
}

namespace menus {

inline constexpr float kPressedScale = 0.8f;

void Click(const tw::Ref<SoundManager>& sound);
// Scales the pressed button on all axes; 0.8 on press, 1 on release.
void ScaleButton(tw::GameObject* button, float scale);
// The game's ad manager; null only when a scene was started without the splash before it.
AdsManager* Ads();
// Loads the scene `step` places from the active one in build order: the menus are laid out in
// the order they are visited, so back is -1 and on is +1.
void LoadSceneBeside(tw::Engine& engine, int step);

}  // namespace menus
