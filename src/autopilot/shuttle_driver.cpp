#include "autopilot/shuttle_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float kDegrees = 57.2957795f;

float Wrap(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace

DriveCommand ShuttleDriver::Step(const DriveState& s) {
  if (Finished()) return DriveCommand{.brake = true};
  if (waiting_) return AtStop(s);
  const RoutePoint& p = route_[next_];
  const glm::vec2 to = p.position - s.position;
  const float distance = glm::length(to);
  const glm::vec2 forward(std::sin(s.heading / kDegrees), std::cos(s.heading / kDegrees));
  // A point close by but already behind the bus counts as reached: no circling back for it.
  const bool behind = glm::dot(forward, to) < 0.0f;
  if (!p.stop && (distance < kPassRadius || (behind && distance < 2.0f * kPassRadius))) {
    ++next_;
    return Step(s);
  }
  if (p.stop && (distance < kStopRadius || (behind && distance < 2.0f))) {
    waiting_ = true;
    waited_ = 0.0;
    sawBoarding_ = false;
    return AtStop(s);
  }
  return Toward(s, p, distance);
}

DriveCommand ShuttleDriver::Toward(const DriveState& s, const RoutePoint& p, float distance) {
  const glm::vec2 to = p.position - s.position;
  const float bearing = std::atan2(to.x, to.y) * kDegrees;
  const float error = Wrap(bearing - s.heading);
  DriveCommand c;
  c.steer = std::clamp(error / 25.0f, -1.0f, 1.0f);
  float wanted = kCruise;
  // Slow for a turn: the one being steered now, and the one at the point ahead.
  wanted = std::min(wanted, std::max(2.5f, kCruise * (1.0f - std::abs(error) / 60.0f)));
  if (next_ + 1 < route_.size()) {
    const glm::vec2 out = route_[next_ + 1].position - p.position;
    const float turn = std::abs(Wrap(std::atan2(out.x, out.y) * kDegrees - bearing));
    wanted = std::min(wanted, std::max(3.0f, kCruise * (1.0f - turn / 90.0f)) + 0.3f * distance);
  }
  // Gently into a bay, and to a stop on its centre.
  if (p.stop || (next_ + 1 < route_.size() && route_[next_ + 1].stop))
    wanted = std::min(wanted, 3.0f);
  if (p.stop) wanted = std::min(wanted, std::max(0.8f, std::sqrt(2.0f * 1.2f * distance)));
  // Keep clear of what is ahead; a car waiting in front is only freed by backing off.
  const float room = s.clearAhead - kGap;
  if (reversing_ > 0.0) {
    reversing_ -= kStep;
    c.lever = -0.6f;
    c.steer = 0.0f;
    return c;
  }
  if (room < 3.0f) {
    wanted = std::min(wanted, std::max(0.0f, room));
    if (std::abs(s.speed) < 0.2f && (blocked_ += kStep) > 3.0) {
      blocked_ = 0.0;
      reversing_ = 1.5;
    }
  } else {
    blocked_ = 0.0;
  }
  c.lever = Lever(s.speed, wanted);
  c.brake = s.speed > wanted + 2.5f || wanted < 0.1f;
  return c;
}

float ShuttleDriver::Lever(float speed, float wanted) {
  if (wanted < 0.1f || speed > wanted + 0.5f) return 0.0f;  // at the mark the bus slows itself
  return std::clamp(0.25f + 0.5f * (wanted - speed), 0.15f, 1.0f);
}

DriveCommand ShuttleDriver::AtStop(const DriveState& s) {
  waited_ += kStep;
  if (!s.controlsShown) sawBoarding_ = true;
  // On once the bay has boarded and handed the controls back, or when it never takes the bus.
  if ((sawBoarding_ && s.controlsShown) || waited_ > kBoardingWait) {
    waiting_ = false;
    ++next_;
  }
  return DriveCommand{.brake = true};
}
