/*
 * Finds the landing area the player has to stop in now and measures places against it.
 * NextLandingFrame turns the box of the area's mesh into a centre, two unit axes and two half
 * sizes, and Side and Ahead project a world point onto those axes.
 */
#include "level/landing_frame.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>

#include "level/level_goal.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/follow_camera.h"
#include "platform/render/mesh.h"
#include "state/constants.h"

const tw::GameObject* FollowedAircraft(const tw::FollowCamera* cam) {
  const tw::GameObject* object = cam ? cam->Target() : nullptr;
  while (object && !object->GetComponent<tw::RigidBody>()) object = object->Parent();
  return object;
}

// Searches the whole tree below the aircraft, depth first, and stops at the first grounded wheel.
bool WheelDown(const tw::GameObject& aircraft) {
  for (const auto& c : aircraft.Components())
    if (auto* wheel = dynamic_cast<const tw::WheelCollider*>(c.get()); wheel && wheel->IsGrounded())
      return true;
  for (size_t i = 0; i < aircraft.ChildCount(); ++i)
    if (WheelDown(*aircraft.Child(i))) return true;
  return false;
}

float LandingFrame::Side(const glm::vec3& p) const {
  // Since `across` has length one, the result is a distance: 12 units along it from the centre
  // gives 12.
  return glm::dot(p - centre, across);
}

float LandingFrame::Ahead(const glm::vec3& p) const {
  return glm::dot(p - centre, along);
}

std::optional<LandingFrame> NextLandingFrame(const tw::Engine& engine) {
  const tw::GameObject* level = FindActiveLevel(engine);
  if (!level || Constants::gameOver) return std::nullopt;
  const LevelGoal goal = FindNextGoal(*level);
  // `goal.object` is followed without a null check, so `land` may only be set together with an
  // object.
  const tw::Mesh* area = goal.land ? goal.object->GetComponent<tw::Mesh>() : nullptr;
  if (!area) return std::nullopt;
  LandingFrame frame;
  glm::mat3 half;
  area->WorldBox(frame.centre, half);
  frame.halfWidth = glm::length(half[0]);
  frame.halfLength = glm::length(half[2]);
  // A box without width or length would make the divisions below divide by zero.
  if (frame.halfWidth <= 0.0f || frame.halfLength <= 0.0f) return std::nullopt;
  frame.across = half[0] / frame.halfWidth;
  frame.along = half[2] / frame.halfLength;
  return frame;
}
