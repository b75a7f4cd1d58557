/*
 * Compares the stored mode with Training to pick one container, switches it on and hands it to
 * VehicleManager. This has to happen at creation, because VehicleManager reads that container in
 * its Start to find the start position.
 */
#include "level/level_set_for_mode.h"

#include "level/vehicle_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/progress_keys.h"

void LevelSetForMode::Declare(tw::TypeBuilder<LevelSetForMode>& t) {
  t.Field("training", &LevelSetForMode::training)
      .Field("other", &LevelSetForMode::other)
      .Field("vehicles", &LevelSetForMode::vehicles);
}

void LevelSetForMode::OnCreate() {
  const bool wantTraining = GetEngine().GetPrefs().GetInt(keys::kMode) == keys::kTraining;
  tw::GameObject* levels = wantTraining ? training.get() : other.get();
  // The fallback runs one way: a missing Training container gives way to the other one, but a
  // missing other container ends the set-up with nothing switched on.
  if (!levels) {
    tw::LogError(std::string("data error: ") + Object().Path() + ": LevelSetForMode." +
                 (wantTraining ? "training" : "other") + " is not set");
    levels = wantTraining ? other.get() : nullptr;
    if (!levels) return;
  }
  levels->SetActive(true);
  if (vehicles) vehicles->LevelManagerParent = levels;
}
