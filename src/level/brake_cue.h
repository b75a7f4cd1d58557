#pragma once
// "Brake now" as the aircraft rolls into its landing area: shown while a wheel is on the ground,
// the aircraft still moves (the area counts only a stop) and it is inside the area or about to
// roll into it, with the air brake named the way the player plays: the key at the keyboard, the
// button on a gamepad, the on-screen button otherwise.

#include <string>

#include "platform/core/type_registry.h"
#include "platform/render/follow_camera.h"
#include "platform/ui/ui.h"

class BrakeCue : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<BrakeCue>& t);

  tw::Ref<tw::FollowCamera> cam;    // its target is the aircraft, or a child of it
  tw::Ref<tw::Text> cue;            // shown and hidden with its object
  tw::Ref<tw::Text> airBrakeLabel;  // the on-screen air brake's label
  float lead = 1.5f;                // seconds of rolling before the area that the cue comes

  void Update() override;

 private:
  bool Wanted() const;
  std::string Words() const;
};
