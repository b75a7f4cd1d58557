#pragma once
// The speedometer: every frame the speed of the rigid body it sits on, as a needle angle and a
// whole number of km/h.

#include "platform/core/component.h"
#include "platform/core/type_registry.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/number_readout.h"
#include "platform/ui/ui.h"

class SpeedoMeterWorking : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<SpeedoMeterWorking>& t);

  tw::Ref<tw::Image> needleSprite;  // its rotation when the level starts marks 0 km/h
  tw::Ref<tw::Text> sppedText;

  void Start() override;
  void Update() override;

 private:
  float kph = 0.0f;
  int speed = 0;
  float restRotation_ = 0.0f;
  tw::NumberReadout readout_;
  tw::RigidBody* body_ = nullptr;
};
