#include "level/vehicle_manager.h"

#include "controls/game_control.h"

void VehicleManager::Declare(tw::TypeBuilder<VehicleManager>& t) {
  t.Field("LevelManagerParent", &VehicleManager::LevelManagerParent)
      .Field("cam", &VehicleManager::cam)
      .Field("controls", &VehicleManager::controls);
}

void VehicleManager::Start() {}
