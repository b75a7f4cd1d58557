#include "autopilot/novice_pilot.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "level/level_goal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/instruments.h"

namespace {

constexpr const char* kMarkerPath = "Canvas/Guide/Marker";
constexpr float kSightDistance = 1200.0f;  // farther than this a ring is lost in the haze
constexpr float kGroundLevel = 2.0f;       // a marked point this low is the landing area

// A key is down when the director wants more than half of what the key gives.
constexpr float kBankKey = glm::radians(20.0f);
constexpr float kPitchKey = glm::radians(12.0f);
constexpr float kThrottleKey = 0.3f;
// However far off it misjudges a goal behind, a beginner still knows which side it is on.
constexpr float kMostOff = 2.9670597f;  // 170 degrees

float Key(float wanted, float threshold) {
  return wanted > threshold ? 1.0f : wanted < -threshold ? -1.0f : 0.0f;
}

FlightGoal GoalAt(const tw::GameObject& level, const glm::vec3& point) {
  FlightGoal goal;
  goal.point = point;
  goal.kind = point.y < kGroundLevel ? GoalKind::Land : GoalKind::PassThrough;
  if (goal.kind == GoalKind::Land) {
    // The approach lights show the line to come in on and the green area how long it is.
    const LevelGoal area = FindNextGoal(level);
    if (area.object && area.land) {
      goal.along = area.object->GetTransform().Forward();
      goal.halfLength = 0.5f * area.object->GetTransform().LocalScale().z;
    }
  }
  return goal;
}

bool OnScreen(const tw::Engine& engine, const glm::vec3& point) {
  const tw::Camera* camera = tw::FindViewCamera(engine);
  if (!camera) return false;
  const glm::vec3 p = camera->ToViewSpace(point);
  if (p.z <= 0.0f || glm::length(p) > kSightDistance) return false;
  const float tanY = std::tan(glm::radians(camera->fieldOfView) * 0.5f);
  return std::abs(p.y / p.z) < tanY && std::abs(p.x / p.z) < tanY * 16.0f / 9.0f;
}

}  // namespace

void NovicePilot::Reset() {
  remembered_.reset();
  reactions_.clear();
  keys_ = tw::VirtualAccelerometer{};
  judgedPoint_ = glm::vec3(0.0f);
}

std::optional<FlightGoal> NovicePilot::SeenGoal(const tw::Engine& engine,
                                                const tw::GameObject& level, const FlightState& s) {
  if (const tw::GameObject* marker = engine.Find(kMarkerPath)) {
    const auto* pin = marker->GetComponent<tw::WorldMarker>();
    if (!pin || !marker->ActiveInHierarchy()) return std::nullopt;
    return GoalAt(level, pin->point);
  }
  // No marker on the HUD: only what is in sight, and what was last seen.
  const LevelGoal goal = FindNextGoal(level);
  if (goal.object) {
    const glm::vec3 point = goal.object->GetTransform().Position();
    if (OnScreen(engine, point)) remembered_ = GoalAt(level, point);
  }
  (void)s;
  return remembered_;
}

FlightGoal NovicePilot::Misjudge(const FlightGoal& goal, const FlightState& s) {
  if (glm::distance(goal.point, judgedPoint_) > 5.0f) {
    std::normal_distribution<float> error(0.0f, kAimError);
    bearingError_ = std::clamp(error(random_), -2.0f * kAimError, 2.0f * kAimError);
    elevationError_ = std::clamp(error(random_), -2.0f * kAimError, 2.0f * kAimError);
    judgedPoint_ = goal.point;
  }
  const glm::vec3 to = goal.point - s.position;
  const float level = std::sqrt(to.x * to.x + to.z * to.z);
  if (level < 1.0f) return goal;
  const float heading = glm::radians(s.heading);
  const float off = std::remainder(std::atan2(to.x, to.z) - heading, 6.2831853f);
  const float bearing = heading + std::clamp(off * (1.0f + bearingError_), -kMostOff, kMostOff);
  const float elevation = std::atan2(to.y, level) * (1.0f + elevationError_);
  const float distance = glm::length(to);
  FlightGoal judged = goal;
  judged.point = s.position + distance * glm::vec3(std::sin(bearing) * std::cos(elevation),
                                                   std::sin(elevation),
                                                   std::cos(bearing) * std::cos(elevation));
  if (goal.kind == GoalKind::Land) judged.point.y = goal.point.y;  // the ground is the ground
  return judged;
}

FlightGoal NovicePilot::Perceive(const tw::Engine& engine, const tw::GameObject& level,
                                 const FlightState& s) {
  const std::optional<FlightGoal> seen = SeenGoal(engine, level, s);
  if (!seen) return {};  // nothing to go by: hold on as it is
  return Misjudge(*seen, s);
}

NoviceHands NovicePilot::Hands(const StickCommand& wanted, double dt) {
  reactions_.push_back(wanted);
  const size_t late = static_cast<size_t>(std::lround(kReactionSeconds / tw::Time::kFixedDelta));
  const StickCommand now = reactions_.size() > late ? reactions_.front() : StickCommand{};
  if (reactions_.size() > late) reactions_.pop_front();

  tw::TiltSources sources;
  sources.keyRoll = Key(now.bank, kBankKey);
  sources.keyPitch = Key(now.pitch, kPitchKey);
  NoviceHands hands;
  hands.tilt = keys_.Update(sources, dt);
  hands.buttons = now;
  hands.buttons.throttleSlider = Key(now.throttleSlider, kThrottleKey);
  return hands;
}
