#pragma once
// The shuttle's gear letter beside its speed: D with the drive lever above its mark, R below it,
// N on it, from the bus's control input on the same object.

#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

class BusUserControl;

class GearReadout : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<GearReadout>& t);

  tw::Ref<tw::Text> gearText;

  void Start() override;
  void Update() override;

 private:
  const BusUserControl* bus_ = nullptr;
};
