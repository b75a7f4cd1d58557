/*
 * Sets the height cue on or off at each Update from the current state alone, remembering nothing
 * between calls. Wanted() rejects the cases where it does not apply, measuring along the landing
 * area's own axes, and ends in one height comparison.
 */
#include "level/approach_cue.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>
#include <optional>

#include "level/landing_frame.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigid_body.h"

void ApproachCue::Declare(tw::TypeBuilder<ApproachCue>& t) {
  t.Field("cam", &ApproachCue::cam)
      .Field("cue", &ApproachCue::cue)
      .Field("slope", &ApproachCue::slope, {0.0f, 1.0f})
      .Field("room", &ApproachCue::room, {0.0f, 500.0f})
      .Field("range", &ApproachCue::range, {0.0f, 20000.0f})
      .Field("lineUp", &ApproachCue::lineUp, {0.0f, 5000.0f});
}

void ApproachCue::Update() {
  if (cue) cue->Object().SetActive(Wanted());
}

bool ApproachCue::Wanted() const {
  const tw::GameObject* aircraft = FollowedAircraft(cam.get());
  const std::optional<LandingFrame> area = NextLandingFrame(GetEngine());
  if (!aircraft || !area || WheelDown(*aircraft)) return false;
  const glm::vec3 at = aircraft->GetTransform().Position();
  const float ahead = area->Ahead(at);
  if (std::abs(area->Side(at)) > lineUp) return false;
  // Coming in from either end: the touchdown a quarter of the way in from the near end.
  const float toAim = std::max(std::abs(ahead) - 0.5f * area->halfLength, 0.0f);
  if (toAim > range) return false;
  const glm::vec3 velocity = aircraft->GetComponent<tw::RigidBody>()->Velocity();
  // `ahead` is positive beyond one end and negative beyond the other, so opposite signs mean
  // closing in from either side.
  const bool inbound = glm::dot(velocity, area->along) * ahead < 0.0f;
  if (!inbound) return false;
  // With the default values, 600 m before the touchdown point the cue comes above 600 * 0.05 + 5 =
  // 35 m.
  return at.y - area->centre.y > toAim * slope + room;
}
