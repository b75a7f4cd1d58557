#pragma once
// What every menu button does besides its own work: the click (the press feedback is
// tw::ShowPressed); and the step along the build list that the menus' Back keys and forward buttons
// take.

#include "platform/core/game_object.h"
#include "platform/core/ref.h"
#include "platform/ui/ui.h"
#include "presentation/sound_manager.h"

namespace tw {
class Engine;
}

namespace menus {

void Click(const tw::Ref<SoundManager>& sound);
// Loads the scene `step` places from the active one in build order: the menus are laid out in
// the order they are visited, so back is -1 and on is +1.
void LoadSceneBeside(tw::Engine& engine, int step);

}  // namespace menus
