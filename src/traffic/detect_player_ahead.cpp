/*
 * Stops a traffic car for the player and otherwise returns it to the speed its agent had at the
 * start. Cast leaves its result in the shared hit, which React and PlayerWithinHold read straight
 * afterwards. The flag playerdetected makes stopping and resuming fall in different physics steps,
 * and following_ spans a whole run of such steps so that the log gets one line at each end.
 */
#include "traffic/detect_player_ahead.h"

#include <sstream>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/nav_agent.h"
#include "platform/physics/traffic_mover.h"

void DetectPlayerAhead::Declare(tw::TypeBuilder<DetectPlayerAhead>& t) {
  t.Field("left", &DetectPlayerAhead::left)
      .Field("right", &DetectPlayerAhead::right)
      .Field("center", &DetectPlayerAhead::center)
      .Field("holdDistance", &DetectPlayerAhead::holdDistance, {0.0f, kRayLength});
}

void DetectPlayerAhead::Start() {
  const auto* agent = Object().GetComponent<tw::NavAgent>();
  prevspeed = agent ? agent->speed : 0.0f;
}

void DetectPlayerAhead::FixedUpdate() {
  // Taken before Resume can clear the flag, so the step that resumes does not yet count as free;
  // the next step must find no player first.
  const bool wasStopped = playerdetected;
  // Evaluation ends at the first ray that hits, so hit belongs to that ray when React reads it.
  if (!playerdetected && (Cast(center) || Cast(left))) {
    React();
  } else if (!playerdetected && Cast(right)) {
    React();
  } else if (playerdetected) {
    if (PlayerWithinHold())
      SetMoverSpeed(0.0f);  // what else set it this step (the shuttle's trigger) is overruled
    else
      Resume();
  }
  // Free again: a step that neither stops the car nor resumes it after a stop.
  if (following_ && !wasStopped && !playerdetected) {
    following_ = false;
    LogSpeed();
  }
}

bool DetectPlayerAhead::Cast(const tw::Ref<tw::GameObject>& origin) {
  if (!origin) return false;
  hit = tw::RayHit{};
  const tw::Transform& t = origin->GetTransform();
  return GetEngine().Physics().Raycast(t.Position(), t.Forward(), kRayLength, hit, &Object());
}

bool DetectPlayerAhead::PlayerWithinHold() {
  if (holdDistance <= 0.0f) return false;
  for (const tw::Ref<tw::GameObject>* origin : {&center, &left, &right})
    if (Cast(*origin) && hit.distance <= holdDistance && hit.object->CompareTag("Player"))
      return true;
  return false;
}

void DetectPlayerAhead::React() {
  if (hit.object->CompareTag("Player")) {
    playerdetected = true;
    SetMoverSpeed(0.0f);
  } else {
    SetMoverSpeed(prevspeed);
  }
}

void DetectPlayerAhead::Resume() {
  playerdetected = false;
  if (!following_) {
    following_ = true;
    LogSpeed();
  }
  SetMoverSpeed(prevspeed);
}

void DetectPlayerAhead::LogSpeed() {
  const auto* agent = Object().GetComponent<tw::NavAgent>();
  std::ostringstream line;
  line << "speeeeed : " << (agent ? agent->speed : 0.0f);
  tw::Log(line.str());
}

void DetectPlayerAhead::SetMoverSpeed(float speed) {
  if (auto* mover = Object().GetComponent<tw::TrafficMover>()) mover->SetSpeed(speed);
}
