/*
 * Polls the bus control on the same object and copies its gear letter to the label, skipping the
 * update if either is missing.
 */
#include "controls/gear_readout.h"

#include "controls/bus_user_control.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

void GearReadout::Declare(tw::TypeBuilder<GearReadout>& t) {
  t.Field("gearText", &GearReadout::gearText);
}

void GearReadout::Start() {
  bus_ = Object().GetComponent<BusUserControl>();
  if (!bus_)
    tw::LogError("data error: " + Object().Path() +
                 ": GearReadout needs a BusUserControl on the same object");
}

void GearReadout::Update() {
  if (!bus_ || !gearText) return;
  const char gear = bus_->Gear();
  // A longer label that merely starts with the letter is rewritten too.
  if (gearText->text.size() != 1 || gearText->text[0] != gear)
    gearText->text = std::string(1, gear);
}
