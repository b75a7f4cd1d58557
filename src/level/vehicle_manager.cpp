/*
 * Start runs as a chain: choose an aircraft, activate it, move it to the level's start, then give
 * it to the camera and the controls. Only a missing aircraft stops the chain; a missing start
 * position, camera or control panel skips just its own step. Both stored numbers, aircraft and
 * level, are range-checked before they index a child list.
 */
#include "level/vehicle_manager.h"

#include "controls/game_control.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "state/progress_keys.h"

using tw::GameObject;

void VehicleManager::Declare(tw::TypeBuilder<VehicleManager>& t) {
  t.Field("LevelManagerParent", &VehicleManager::LevelManagerParent)
      .Field("cam", &VehicleManager::cam)
      .Field("controls", &VehicleManager::controls);
}

void VehicleManager::Start() {
  selectedVehicle = ChooseVehicle();
  GameObject* vehicle = selectedVehicle.get();
  if (!vehicle) return;
  vehicle->SetActive(true);
  // Without a start position the aircraft keeps its pose from the scene, and the camera and
  // controls are still set up.
  if (GameObject* start = StartPosition()) {
    vehicle->GetTransform().SetPosition(start->GetTransform().Position());
    vehicle->GetTransform().SetRotation(start->GetTransform().Rotation());
  }
  // An aircraft without a "CameraTarget" child is followed by its own origin, so the camera is
  // never left without a target here.
  if (cam) {
    GameObject* target = vehicle->Find("CameraTarget");
    if (!target)
      tw::LogError("data error: \"" + vehicle->Path() + "\" has no child \"CameraTarget\"");
    cam->SetTarget(target ? target : vehicle);
  }
  if (controls) controls->setDefaultControls(vehicle);
}

// The sign is tested before the cast to size_t. In a list of 5, a stored 7 or -1 falls back to
// aircraft 0; so does a stored 3 whose ownership value is anything but 1. The stored choice itself
// is not changed.
GameObject* VehicleManager::ChooseVehicle() const {
  const GameObject& list = Object();
  const tw::Prefs& prefs = GetEngine().GetPrefs();
  const int chosen = prefs.GetInt(keys::kVehicle);
  if (chosen < 0 || static_cast<size_t>(chosen) >= list.ChildCount()) {
    tw::LogError("data error: \"vehicle\" " + std::to_string(chosen) + " names no aircraft of \"" +
                 list.Path() + "\" (it has " + std::to_string(list.ChildCount()) +
                 "); flying aircraft 0");
    return tw::ChildOrDataError(&list, 0, "the first aircraft");
  }
  // "vehicle" is the aircraft last shown in the garage, bought or not; the first one is free.
  if (chosen != 0 && prefs.GetInt(keys::OwnershipKey(chosen)) != 1) return list.Child(0);
  return list.Child(static_cast<size_t>(chosen));
}

// A bad level number becomes 1 for this call only, while LevelManager::LevelToFly also stores the
// 1. Given the same container, both arrive at level 1 whichever runs first.
GameObject* VehicleManager::StartPosition() const {
  GameObject* container = LevelManagerParent.get();
  if (!container) {
    tw::LogError("data error: " + Object().Path() +
                 ": VehicleManager.LevelManagerParent is not set; the aircraft stays where it is");
    return nullptr;
  }
  int levelno = GetEngine().GetPrefs().GetInt(keys::kLevelNo);
  if (levelno < 1 || static_cast<size_t>(levelno) > container->ChildCount()) {
    tw::LogError("data error: \"levelno\" " + std::to_string(levelno) + " names no level of \"" +
                 container->Path() + "\" (it has " + std::to_string(container->ChildCount()) +
                 "); starting at level 1");
    levelno = 1;
  }
  // An empty container also ends up here as level 1, so the lookup can still come back null.
  GameObject* level = tw::ChildOrDataError(container, levelno - 1, "the level to start in");
  if (!level) return nullptr;
  GameObject* start = level->Find("PlanePosition");
  if (!start) tw::LogError("data error: \"" + level->Path() + "\" has no child \"PlanePosition\"");
  return start;
}
