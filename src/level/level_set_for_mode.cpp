#include "level/level_set_for_mode.h"

#include "level/vehicle_manager.h"

void LevelSetForMode::Declare(tw::TypeBuilder<LevelSetForMode>& t) {
  t.Field("training", &LevelSetForMode::training)
      .Field("other", &LevelSetForMode::other)
      .Field("vehicles", &LevelSetForMode::vehicles);
}

void LevelSetForMode::OnCreate() {}
