#include "level/brake_cue.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "level/landing_frame.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigid_body.h"

namespace {

// Below this the landing rules count the aircraft as stopped.
constexpr float kStopped = 1.0f;

}  // namespace

void BrakeCue::Declare(tw::TypeBuilder<BrakeCue>& t) {
  t.Field("cam", &BrakeCue::cam)
      .Field("cue", &BrakeCue::cue)
      .Field("airBrakeLabel", &BrakeCue::airBrakeLabel)
      .Field("lead", &BrakeCue::lead, {0.0f, 60.0f});
}

void BrakeCue::Update() {
  if (!cue) return;
  const bool wanted = Wanted();
  cue->Object().SetActive(wanted);
  if (!wanted) return;
  if (std::string words = Words(); cue->text != words) cue->text = std::move(words);
}

bool BrakeCue::Wanted() const {
  const tw::GameObject* aircraft = FollowedAircraft(cam.get());
  const std::optional<LandingFrame> area = NextLandingFrame(GetEngine());
  if (!aircraft || !area || !WheelDown(*aircraft)) return false;
  const glm::vec3 velocity = aircraft->GetComponent<tw::RigidBody>()->Velocity();
  const float speed = glm::length(velocity);
  if (speed < kStopped) return false;
  const glm::vec3 at = aircraft->GetTransform().Position();
  const float side = area->Side(at), ahead = area->Ahead(at);
  if (std::abs(side) > area->halfWidth) return false;
  if (std::abs(ahead) <= area->halfLength) return true;
  // Short of an end and rolling towards it: the cue comes while there is time to brake.
  const bool towards = glm::dot(velocity, area->along) * ahead < 0.0f;
  return towards && std::abs(ahead) - area->halfLength <= speed * lead;
}

std::string BrakeCue::Words() const {
  const std::string& key = GetEngine().Input().ControlName(tw::Action::AirBrake);
  if (!key.empty()) return "Brake now: hold " + key;
  const std::string button = airBrakeLabel ? airBrakeLabel->text : std::string("Air brake");
  return "Brake now: hold the " + button + " button";
}
