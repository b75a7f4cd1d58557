#include "autopilot/novice_driver.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/ui/instruments.h"

namespace {

constexpr const char* kMarkerPath = "Canvas/Guide/Marker";
// The marker brackets a bay's floor, on the bay's centre: this close to a route's stop, it is
// that bay.
constexpr float kSameBay = 6.0f;

float Key(float wanted, float threshold) {
  return wanted > threshold ? 1.0f : wanted < -threshold ? -1.0f : 0.0f;
}

}  // namespace

void NoviceDriver::Reset() {
  reactions_.Clear();
  keys_ = tw::VirtualAccelerometer{};
  lever_ = 0.0f;
  roll_ = 0.0f;
  judgedBay_ = glm::vec2(1e9f);
}

std::optional<glm::vec2> NoviceDriver::MarkedStop(const tw::Engine& engine, const RoutePoint& bay,
                                                  int tries) {
  const tw::GameObject* marker = engine.Find(kMarkerPath);
  const auto* pin = marker ? marker->GetComponent<tw::WorldMarker>() : nullptr;
  if (!pin || !marker->ActiveInHierarchy()) return std::nullopt;
  const glm::vec2 marked(pin->point.x, pin->point.z);
  if (glm::distance(marked, bay.position) > kSameBay) return std::nullopt;
  if (glm::distance(marked, judgedBay_) > 1.0f || tries != judgedTry_) {
    const float better = std::pow(0.5f, static_cast<float>(tries));
    std::normal_distribution<float> along(0.0f, kStopError * better),
        across(0.0f, kSideError * better);
    stopError_ = std::clamp(along(random_), -2.5f * kStopError, 2.5f * kStopError);
    sideError_ = std::clamp(across(random_), -2.5f * kSideError, 2.5f * kSideError);
    judgedBay_ = marked;
    judgedTry_ = tries;
  }
  const glm::vec2 side(bay.along.y, -bay.along.x);
  return marked + bay.along * stopError_ + side * sideError_;
}

// A key eases the tilt towards its side and letting go eases it back, so the steering wanted is
// held by tapping: the key that moves the tilt towards it, which it watches the bus answer.
float NoviceDriver::SteeringKey(float steer) const {
  const float wanted = std::clamp(steer, -1.0f, 1.0f) * fullSteerRoll;
  constexpr float kNear = 1.0f;  // degrees
  if (wanted > roll_ + kNear) return roll_ < 0.0f && wanted <= 0.0f ? 0.0f : 1.0f;
  if (wanted < roll_ - kNear) return roll_ > 0.0f && wanted >= 0.0f ? 0.0f : -1.0f;
  return std::abs(wanted) < kNear ? 0.0f : wanted > 0.0f ? 1.0f : -1.0f;
}

NoviceKeys NoviceDriver::Hands(const DriveCommand& wanted, double dt) {
  const DriveCommand now = reactions_.Next(wanted);

  tw::TiltSources sources;
  sources.keyRoll = SteeringKey(now.steer);
  NoviceKeys keys;
  keys.tilt = keys_.Update(sources, dt);
  roll_ = glm::degrees(std::asin(std::clamp(keys.tilt.x, -1.0f, 1.0f)));
  // Held, a lever key pushes the lever towards its end; let go, the lever springs to its mark.
  const float push = Key(now.lever, kLeverKey);
  lever_ = push == 0.0f
               ? 0.0f
               : std::clamp(lever_ + push * kLeverRate * static_cast<float>(dt), -1.0f, 1.0f);
  keys.lever = lever_;
  keys.brake = now.brake;
  return keys;
}
