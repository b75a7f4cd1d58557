#include "autopilot/shuttle_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace {

constexpr float kDegrees = 57.2957795f;
constexpr float kBrakingRate = 1.2f;  // units/s² it plans to slow at for a stop

float Wrap(float degrees) {
  while (degrees > 180.0f) degrees -= 360.0f;
  while (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

float BearingOf(glm::vec2 v) {
  return std::atan2(v.x, v.y) * kDegrees;
}

// The speed from which planned braking stops in `room`.
float StoppingSpeed(float room) {
  return std::sqrt(2.0f * kBrakingRate * std::max(0.0f, room));
}

}  // namespace

DriveCommand ShuttleDriver::Step(const DriveState& s) {
  if (Finished()) return DriveCommand{.brake = true};
  if (waiting_) return AtStop(s);
  RoutePoint p = route_[next_];
  if (p.stop && s.stopsByMarker) {
    p.stop = s.markedStop.has_value();  // not the marked bay: a point to pass
    if (s.markedStop) p.position = *s.markedStop;
  }
  const glm::vec2 to = p.position - s.position;
  const float distance = glm::length(to);
  const glm::vec2 forward(std::sin(s.heading / kDegrees), std::cos(s.heading / kDegrees));
  // A point close by but already behind the bus counts as reached: no circling back for it.
  const bool behind = glm::dot(forward, to) < 0.0f;
  if (!p.stop && (distance < kPassRadius || (behind && distance < 2.0f * kPassRadius))) {
    ++next_;
    tries_ = 0;
    return Step(s);
  }
  if (reversing_ > 0.0) return Toward(s, p);  // backing off for another go at a bay
  // In the bay, or taken by it already on the way in (the bar fills in 20 physics steps, 0.4 s
  // of a slow approach).
  if (p.stop && (ToGo(s, p) < kStopReach || !s.controlsShown)) {
    waiting_ = true;
    waited_ = 0.0;
    sawBoarding_ = false;
    return AtStop(s);
  }
  return Toward(s, p);
}

float ShuttleDriver::ToGo(const DriveState& s, const RoutePoint& p) {
  const glm::vec2 to = p.position - s.position;
  if (p.along == glm::vec2(0.0f)) return glm::length(to);
  return glm::dot(to, p.along);
}

// For a bay with an axis, a point that far ahead on the axis: the bus comes onto the line and
// runs along it, so it stands straight between the bay's markers.
glm::vec2 ShuttleDriver::AimFor(const DriveState& s, const RoutePoint& p) {
  if (!p.stop || p.along == glm::vec2(0.0f)) return p.position;
  const float along = glm::dot(s.position - p.position, p.along);
  return p.position + p.along * (along + kBayLookAhead);
}

float ShuttleDriver::WantedSpeed(const DriveState& s, const RoutePoint& p, float error) const {
  // Slow for a turn: the one being steered now, and the one at the point ahead.
  float wanted = std::min(cruise, std::max(2.5f, cruise * (1.0f - std::abs(error) / 60.0f)));
  const float distance = glm::length(p.position - s.position);
  if (next_ + 1 < route_.size()) {
    const float bearing = BearingOf(p.position - s.position);
    const float turn = std::abs(Wrap(BearingOf(route_[next_ + 1].position - p.position) - bearing));
    wanted = std::min(wanted, std::max(3.0f, cruise * (1.0f - turn / 90.0f)) + 0.3f * distance);
  }
  // Gently into a bay, and to a stop on its centre.
  if (p.stop || (next_ + 1 < route_.size() && route_[next_ + 1].stop))
    wanted = std::min(wanted, 3.0f + 0.25f * distance);
  if (p.stop) wanted = std::min(wanted, std::max(0.8f, StoppingSpeed(ToGo(s, p))));
  // Stopped at a red light, and up to it.
  if (s.stopLineAhead < 1e8f)
    wanted = std::min(wanted, StoppingSpeed(s.stopLineAhead - kStopLineGap));
  return wanted;
}

DriveCommand ShuttleDriver::Toward(const DriveState& s, const RoutePoint& p) {
  const float error = Wrap(BearingOf(AimFor(s, p) - s.position) - s.heading);
  DriveCommand c;
  c.steer = std::clamp(error / 25.0f, -1.0f, 1.0f);
  float wanted = WantedSpeed(s, p, error);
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

// Braked to a stop, it waits for the bay to take the controls and hand them back, however long
// the boarding takes. A bay that does not take them (the bus short of a marker, or askew) it backs
// off from and drives into again; after a few tries it gives the bay up.
DriveCommand ShuttleDriver::AtStop(const DriveState& s) {
  waited_ += kStep;
  if (!s.controlsShown) sawBoarding_ = true;
  if (sawBoarding_ && s.controlsShown) {
    waiting_ = false;
    ++next_;
    tries_ = 0;
  } else if (!sawBoarding_ && waited_ > kBoardingWait) {
    waiting_ = false;
    if (++tries_ < kTries) {
      reversing_ = kBackOffSeconds;
    } else {
      ++next_;
      tries_ = 0;
    }
  }
  return DriveCommand{.brake = true};
}
