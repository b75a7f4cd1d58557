/*
 * Each update turns the object by `speed` times the frame's time delta, so the rate does not
 * depend on the frame rate.
 */
#include "presentation/star_rotation.h"

#include "platform/core/engine.h"
#include "presentation/spin.h"

void starRotation::Declare(tw::TypeBuilder<starRotation>& t) {
  t.Field("speed", &starRotation::speed);
}

void starRotation::Update() {
  Spin(GetTransform(), kSpinZ, speed * static_cast<float>(GetTime().delta));
}
