/*
 * Derives pitch, bank and heading from where a rotation sends the three axes, and hands them to
 * whichever HUD parts are set. Update writes bank and pitch straight to the horizon, while the
 * heading is first rounded to decide whether its text must be formatted again. Without a target
 * the instruments keep their last values.
 */
#include "presentation/attitude_indicator.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

Attitude AttitudeOf(const glm::quat& rotation) {
  const glm::vec3 forward = rotation * glm::vec3(0, 0, 1);
  const glm::vec3 right = rotation * glm::vec3(1, 0, 0);
  const glm::vec3 up = rotation * glm::vec3(0, 1, 0);
  Attitude a;
  // Rounding can push forward.y just past 1, where asin would return NaN.
  a.pitch = glm::degrees(std::asin(std::clamp(forward.y, -1.0f, 1.0f)));
  // A lowered right wing makes right.y negative, so the minus sign gives a positive bank.
  a.bank = glm::degrees(std::atan2(-right.y, up.y));
  a.heading = tw::HeadingDegrees(rotation);
  return a;
}

namespace {
int CompassDegrees(float heading) {
  // 359.6 rounds to 360 and wraps to 0, so the readout shows 000.
  return static_cast<int>(std::lround(heading)) % 360;
}
}  // namespace

std::string CompassText(float heading) {
  static const char* const kPoints[] = {"N", "NE", "E", "SE", "S", "SW", "W", "NW"};
  const int degrees = CompassDegrees(heading);
  // Each point covers 45 degrees around itself: 338 / 45 rounds to 8 and wraps to N, while 337
  // gives 7, NW.
  const int point = static_cast<int>(std::lround(degrees / 45.0)) % 8;
  char text[16];
  std::snprintf(text, sizeof text, "%03d %s", degrees, kPoints[point]);
  return text;
}

void AttitudeIndicator::Declare(tw::TypeBuilder<AttitudeIndicator>& t) {
  t.Field("cam", &AttitudeIndicator::cam)
      .Field("horizon", &AttitudeIndicator::horizon)
      .Field("heading", &AttitudeIndicator::heading);
}

void AttitudeIndicator::Update() {
  const tw::GameObject* aircraft = cam ? cam->Target() : nullptr;
  if (!aircraft) return;
  const Attitude a = AttitudeOf(aircraft->GetTransform().Rotation());
  if (horizon) {
    horizon->bank = a.bank;
    horizon->pitch = a.pitch;
  }
  if (!heading) return;
  // The text is the same for every heading of one whole degree.
  if (const int degrees = CompassDegrees(a.heading);
      degrees != shownDegrees_ || shownText_.empty()) {
    shownDegrees_ = degrees;
    shownText_ = CompassText(a.heading);
  }
  if (heading->text != shownText_) heading->text = shownText_;
}
