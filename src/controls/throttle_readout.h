#pragma once
// The throttle's own setting beside its lever: the lever is a rate (up opens, down closes, its
// middle holds), so the lever alone does not say how open the throttle is. Every frame it shows
// the flight model's throttle as a whole percentage, 0 to 100.

#include "platform/core/type_registry.h"
#include "platform/ui/number_readout.h"
#include "platform/ui/ui.h"

class AeroplaneController;

class ThrottleReadout : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ThrottleReadout>& t);

  tw::Ref<tw::Text> throttleText;

  void Start() override;
  void Update() override;

 private:
  AeroplaneController* model_ = nullptr;
  tw::NumberReadout readout_;
};
