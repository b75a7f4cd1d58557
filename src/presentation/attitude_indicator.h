#pragma once
// The HUD's attitude: every frame the followed aircraft's bank and pitch go to an artificial
// horizon and its heading to a compass readout ("045 NE"), so a player always sees which way is
// level and where the nose points.

#include <string>

#include "platform/core/type_registry.h"
#include "platform/render/follow_camera.h"
#include "platform/ui/instruments.h"
#include "platform/ui/ui.h"

struct Attitude {
  float bank = 0.0f;     // degrees, right wing down positive
  float pitch = 0.0f;    // degrees, nose up positive
  float heading = 0.0f;  // degrees clockwise from north (+z), 0 to 360
};
Attitude AttitudeOf(const glm::quat& rotation);
std::string CompassText(float heading);

class AttitudeIndicator : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<AttitudeIndicator>& t);

  tw::Ref<tw::FollowCamera> cam;  // its target is the aircraft
  tw::Ref<tw::Horizon> horizon;
  tw::Ref<tw::Text> heading;

  void Update() override;

 private:
  // The readout is formatted again only when its whole degree changes, not every frame.
  int shownDegrees_ = -1;
  std::string shownText_;
};
