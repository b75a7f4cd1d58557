#pragma once
// An alighting passenger: every frame it turns to face the drop-off point (child 2 of
// `lastparking`) and walks toward it at a fixed 0.06 units a frame, stopping there.

#include "platform/core/type_registry.h"

class PassengerDropMovement : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<PassengerDropMovement>& t);

  static constexpr float kStepPerFrame = 0.06f;

  tw::Ref<tw::GameObject> lastparking;

  void Update() override;

 private:
  bool reportedNoPoint_ = false;
};
