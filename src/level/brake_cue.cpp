/*
 * Switches the brake reminder on or off at each Update and, while it shows, keeps its wording
 * matched to the current control. Wanted() checks the level and its goal first, then wheels and
 * speed, and last the position along the landing area's own axes.
 */
#include "level/brake_cue.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "level/level_goal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"
#include "state/constants.h"

namespace {

// Below this the landing rules count the aircraft as stopped.
constexpr float kStopped = 1.0f;

// Climbs from the camera's target to the nearest object with a rigid body, so a non-null result
// has the body whose velocity Wanted() reads.
const tw::GameObject* BodyOf(const tw::GameObject* object) {
  while (object && !object->GetComponent<tw::RigidBody>()) object = object->Parent();
  return object;
}

// One grounded wheel anywhere below the object is enough.
bool WheelDown(const tw::GameObject& object) {
  for (const auto& c : object.Components())
    if (auto* wheel = dynamic_cast<const tw::WheelCollider*>(c.get()); wheel && wheel->IsGrounded())
      return true;
  for (size_t i = 0; i < object.ChildCount(); ++i)
    if (WheelDown(*object.Child(i))) return true;
  return false;
}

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
  const tw::GameObject* aircraft = BodyOf(cam ? cam->Target() : nullptr);
  const tw::GameObject* level = FindActiveLevel(GetEngine());
  if (!aircraft || !level || Constants::gameOver) return false;
  const LevelGoal goal = FindNextGoal(*level);
  const tw::Mesh* area = goal.land ? goal.object->GetComponent<tw::Mesh>() : nullptr;
  if (!area || !WheelDown(*aircraft)) return false;
  const glm::vec3 velocity = aircraft->GetComponent<tw::RigidBody>()->Velocity();
  const float speed = glm::length(velocity);
  if (speed < kStopped) return false;
  glm::vec3 centre;
  glm::mat3 half;
  area->WorldBox(centre, half);
  const glm::vec3 from = aircraft->GetTransform().Position() - centre;
  const float width = glm::length(half[0]), length = glm::length(half[2]);
  // The columns of `half` are the box's half axes, so `width` and `length` are half sizes; a flat
  // box is refused before the divisions below.
  if (width <= 0.0f || length <= 0.0f) return false;
  const glm::vec3 across = half[0] / width, along = half[2] / length;
  const float side = glm::dot(from, across), ahead = glm::dot(from, along);
  if (std::abs(side) > width) return false;
  if (std::abs(ahead) <= length) return true;
  // Short of an end and rolling towards it: the cue comes while there is time to brake.
  const bool towards = glm::dot(velocity, along) * ahead < 0.0f;
  // At 40 m/s and the default lead of 1.5 s, the cue starts 60 m before the near end.
  return towards && std::abs(ahead) - length <= speed * lead;
}

std::string BrakeCue::Words() const {
  // An empty control name means there is no key or button to name, so the on-screen label stands
  // in.
  const std::string& key = GetEngine().Input().ControlName(tw::Action::AirBrake);
  if (!key.empty()) return "Brake now: hold " + key;
  const std::string button = airBrakeLabel ? airBrakeLabel->text : std::string("Air brake");
  return "Brake now: hold the " + button + " button";
}
