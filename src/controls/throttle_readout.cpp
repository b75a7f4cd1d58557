/*
 * Polls the flight model on the same object and passes its throttle to the label's readout,
 * skipping the update if either is missing.
 */
#include "controls/throttle_readout.h"

#include <cmath>

#include "level/aeroplane_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void ThrottleReadout::Declare(tw::TypeBuilder<ThrottleReadout>& t) {
  t.Field("throttleText", &ThrottleReadout::throttleText);
}

void ThrottleReadout::Start() {
  model_ = Object().GetComponent<AeroplaneController>();
  if (!model_)
    tw::LogError("data error: " + Object().Path() +
                 ": ThrottleReadout needs an AeroplaneController on the same object");
}

void ThrottleReadout::Update() {
  if (!model_ || !throttleText) return;
  // Rounded to the nearest whole number: a throttle of 0.456 gives 46.
  readout_.Show(std::lround(model_->Throttle() * 100.0f), *throttleText, " %");
}
