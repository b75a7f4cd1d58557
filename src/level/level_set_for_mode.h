#pragma once
// One level scene serves more than one mode, each with its own levels: when the scene is created
// this switches on the level container of the stored mode and gives it to the aircraft placement,
// before anything starts.

#include "platform/core/type_registry.h"

class VehicleManager;

class LevelSetForMode : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<LevelSetForMode>& t);

  tw::Ref<tw::GameObject> training;  // Training's lessons; null in a scene without them
  tw::Ref<tw::GameObject> other;     // the levels of every other mode
  tw::Ref<VehicleManager> vehicles;

 protected:
  void OnCreate() override;
};
