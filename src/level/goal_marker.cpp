#include "level/goal_marker.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh.h"

namespace {

// A goal this far off the nose, in degrees either way, is behind: "Turn around". It stays behind
// until it is back within kAheadAgain, so flying at right angles to it does not flicker. Within
// kStraightBehind of dead astern the side chosen before holds.
constexpr float kBehind = 100.0f;
constexpr float kAheadAgain = 90.0f;
constexpr float kStraightBehind = 20.0f;
// Closer than this across the ground, a goal is below the aircraft, not behind it.
constexpr float kOverhead = 30.0f;

// The vehicle the camera follows: the body its target rides on (the shuttle's target sits ahead
// of the bus), or the target itself.
const tw::GameObject* VehicleOf(const tw::GameObject* target) {
  for (const tw::GameObject* o = target; o; o = o->Parent())
    if (o->GetComponent<tw::RigidBody>()) return o;
  return target;
}

}  // namespace

void GoalMarker::Declare(tw::TypeBuilder<GoalMarker>& t) {
  t.Field("cam", &GoalMarker::cam)
      .Field("goals", &GoalMarker::goals)
      .Field("marker", &GoalMarker::marker)
      .Field("distanceText", &GoalMarker::distanceText)
      .Field("turnBack", &GoalMarker::turnBack)
      .Field("turnAround", &GoalMarker::turnAround)
      .Field("leaveMargin", &GoalMarker::leaveMargin, {0.0, 1e6});
}

GoalSource* GoalMarker::Source() {
  if (!goals) {
    level_.leaveMargin = leaveMargin;
    return &level_;
  }
  for (const auto& c : goals->Components())
    if (auto* source = dynamic_cast<GoalSource*>(c.get())) return source;
  tw::LogErrorOnce(reportedSource_, "data error: " + Object().Path() + ": GoalMarker.goals " +
                                        goals->Path() + " carries nothing that names goals");
  return nullptr;
}

void GoalMarker::Update() {
  const tw::GameObject* vehicle = VehicleOf(cam ? cam->Target() : nullptr);
  GoalSource* source = Source();
  if (!vehicle || !source) {
    Show(nullptr, nullptr, false);
    return;
  }
  const tw::Transform& from = vehicle->GetTransform();
  const GoalSighting sighting = source->Sight(GetEngine(), from);
  Show(sighting.shown ? &sighting : nullptr, &from, sighting.farOutside);
}

int GoalMarker::TurnFor(const tw::Transform& vehicle, const glm::vec3& point) {
  const glm::vec3 nose = vehicle.Forward(), to = point - vehicle.Position();
  const glm::vec2 ahead(nose.x, nose.z), across(to.x, to.z);
  // Nose straight up or down, or the goal right below: which way is behind is not clear.
  if (glm::length(ahead) < 1e-3f || glm::length(across) < kOverhead) return turn_ = 0;
  // cross(world up, forward) is right: a goal to the right has a positive angle.
  const float off =
      glm::degrees(std::atan2(across.x * ahead.y - across.y * ahead.x, glm::dot(across, ahead)));
  const float away = std::abs(off);
  if (away < (turn_ ? kAheadAgain : kBehind)) return turn_ = 0;
  if (turn_ == 0 || away < 180.0f - kStraightBehind) turn_ = off > 0.0f ? 1 : -1;
  return turn_;
}

void GoalMarker::Show(const GoalSighting* sighting, const tw::Transform* vehicle, bool far) {
  if (turnBack) turnBack->SetActive(far);
  const int turn = sighting && vehicle ? TurnFor(*vehicle, sighting->point) : 0;
  if (turnAround) turnAround->SetActive(turn != 0);
  if (!marker) return;
  marker->Object().SetActive(sighting != nullptr);
  if (!sighting) return;
  marker->point = sighting->point;
  marker->turn = turn;
  marker->shape = glm::mat3(0.0f);
  if (const tw::Mesh* mesh = sighting->shape ? sighting->shape->GetComponent<tw::Mesh>() : nullptr)
    mesh->WorldBox(marker->point, marker->shape);
  if (distanceText && vehicle)
    readout_.Show(std::lround(glm::distance(marker->point, vehicle->Position())), *distanceText,
                  " m");
}
