#include "app/game_types.h"

#include "ads/ads_manager.h"
#include "level/level_manager.h"
#include "platform/ui.h"
#include "presentation/sound_manager.h"
#include "state/constants.h"

void RegisterGameTypes() {
  tw::RegisterPlatformTypes();
  tw::TypeRegistry& r = tw::TypeRegistry::Global();
  r.Register<Constants>("Constants");
  r.Register<LevelManager>("LevelManager");
  r.Register<AdsManager>("AdsManager");
  r.Register<SoundManager>("SoundManager");
}
