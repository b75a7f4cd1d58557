#include "app/game_types.h"

#include "ads/ads_manager.h"
#include "controls/aeroplane_user_control_4axis.h"
#include "controls/game_control.h"
#include "level/aeroplane_controller.h"
#include "level/air_craft_working.h"
#include "level/game_complete_script.h"
#include "level/level_manager.h"
#include "level/level_set_for_mode.h"
#include "level/timeer_script.h"
#include "level/vehicle_manager.h"
#include "platform/ui.h"
#include "presentation/camera_controller.h"
#include "presentation/smooth_follow1.h"
#include "presentation/sound_manager.h"
#include "presentation/speedo_meter_working.h"
#include "state/constants.h"

void RegisterGameTypes() {
  tw::RegisterPlatformTypes();
  tw::TypeRegistry& r = tw::TypeRegistry::Global();
  r.Register<Constants>("Constants");
  r.Register<LevelManager>("LevelManager");
  r.Register<AdsManager>("AdsManager");
  r.Register<AeroplaneController>("AeroplaneController");
  r.Register<SpeedoMeterWorking>("SpeedoMeterWorking");
  r.Register<SmoothFollow1>("SmoothFollow1");
  r.Register<CameraController>("CameraController");
  r.Register<SoundManager>("SoundManager");
  r.Register<GameCompleteScript>("GameCompleteScript");
  r.Register<TimeerScript>("TimeerScript");
  r.Register<AirCraftWorking>("AirCraftWorking");
  r.Register<AeroplaneUserControl4Axis>("AeroplaneUserControl4Axis");
  r.Register<GameControl>("GameControl");
  r.Register<VehicleManager>("VehicleManager");
  r.Register<LevelSetForMode>("LevelSetForMode");
}
