/*
 * Turns its object by a step scaled with timeScale but not with frame time, so the speed follows
 * the frame rate.
 */
#include "presentation/rotate_coin.h"

#include "platform/core/engine.h"
#include "presentation/spin.h"

void RotateCoin::Declare(tw::TypeBuilder<RotateCoin>& t) {
  t.Field("rotationvalue", &RotateCoin::rotationvalue);
}

void RotateCoin::Update() {
  Spin(GetTransform(), kSpinZ, rotationvalue * static_cast<float>(GetTime().timeScale));
}
