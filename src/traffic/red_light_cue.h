#pragma once
// "Red light: stop and wait for green" while the junction the shuttle drives up to shows red or
// yellow: a new driver who crosses on red meets the crossing traffic, which ends the shift. It
// reads the bus's signal monitor, which looks ahead for the stop line, and goes once the light
// is green or the stop line is behind.

#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"
#include "traffic/check_signal_for_player.h"

class RedLightCue : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<RedLightCue>& t);

  tw::Ref<checkSignalForPlayer> monitor;
  tw::Ref<tw::Text> cue;  // shown and hidden with its object

  void Update() override;
};
