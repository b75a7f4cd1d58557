#pragma once
// Puts the aircraft chosen in the garage into the level: switches it on at the level's start
// position, points the follow camera at it and hands it to the control panel.
//
// The object carrying it is the aircraft list, in the garage's order.

#include "platform/core/type_registry.h"
#include "platform/render/follow_camera.h"

class GameControl;

class VehicleManager : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<VehicleManager>& t);

  tw::Ref<tw::GameObject> LevelManagerParent;  // the level container
  tw::Ref<tw::FollowCamera> cam;
  tw::Ref<GameControl> controls;

  tw::GameObject* SelectedVehicle() const { return selectedVehicle.get(); }

  void Start() override;

 private:
  tw::GameObject* ChooseVehicle() const;
  tw::GameObject* StartPosition() const;

  tw::Ref<tw::GameObject> selectedVehicle;
};
