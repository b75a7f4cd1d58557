#pragma once
// "Too high" on the way in to land: shown while the aircraft flies towards its landing area,
// lined up with it, and higher than a gentle path down to a touchdown a quarter of the way into
// the area (plus some room), so a new pilot learns to come down before the area rather than
// sail over it. It goes when the aircraft is back on the path, turns away, or touches down.

#include "platform/core/type_registry.h"
#include "platform/render/follow_camera.h"
#include "platform/ui/ui.h"

class ApproachCue : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<ApproachCue>& t);

  tw::Ref<tw::FollowCamera> cam;  // its target is the aircraft, or a child of it
  tw::Ref<tw::Text> cue;          // shown and hidden with its object
  float slope = 0.05f;            // the path's fall per metre flown (1 in 20)
  float room = 5.0f;              // metres above the path before the cue comes
  float range = 1200.0f;          // metres before the area that the cue looks
  float lineUp = 100.0f;          // metres either side of the area's centre line

  void Update() override;

 private:
  bool Wanted() const;
};
