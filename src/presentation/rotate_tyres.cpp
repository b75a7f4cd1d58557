/*
 * Passes speed to Spin unscaled, so neither frame time nor time scale changes the step.
 */
#include "presentation/rotate_tyres.h"

#include "presentation/spin.h"

void rotateTyres::Declare(tw::TypeBuilder<rotateTyres>& t) {
  t.Field("speed", &rotateTyres::speed);
}

void rotateTyres::Update() {
  Spin(GetTransform(), kSpinX, speed);
}
