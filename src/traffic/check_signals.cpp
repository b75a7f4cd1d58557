/*
 * Holds a traffic vehicle while a red stop line is ahead. Each physics step looks for one, and
 * only a change from held_ reaches Hold, which tells the mover and starts the routine that watches
 * the light. StopAtSignal is static, so all instances share it.
 */
#include "traffic/check_signals.h"

#include "platform/core/engine.h"
#include "platform/physics/nav_agent.h"
#include "platform/physics/traffic_mover.h"
#include "traffic/check_signal_for_player.h"

bool checkSignals::StopAtSignal = false;

void checkSignals::Declare(tw::TypeBuilder<checkSignals>& t) {
  t.Field("eye", &checkSignals::eye)
      .Field("holdDistance", &checkSignals::holdDistance, {0.0, 1e4})
      .Operation("CheckSig", &checkSignals::CheckSig);
}

void checkSignals::Start() {
  // A static outlives its scene, so it is cleared here.
  StopAtSignal = false;
  const auto* agent = Object().GetComponent<tw::NavAgent>();
  speed = agent ? agent->speed : 0.0f;
}

void checkSignals::CheckSig(tw::GameObject* obj) {
  if (!obj || !obj->Child(0) || !obj->Child(0)->ActiveSelf()) return;
  StopAtSignal = true;
  StartRoutine(CheckSignalPosition(obj));
}

tw::Routine checkSignals::CheckSignalPosition(tw::Ref<tw::GameObject> obj) {
  for (;;) {
    co_await tw::WaitSeconds{kPollSeconds};
    // The head is tested again after each wait, as it may be gone by then.
    if (!obj || !obj->Child(0) || !obj->Child(0)->ActiveSelf()) break;
  }
  StopAtSignal = false;
}

void checkSignals::FixedUpdate() {
  tw::GameObject* stopLine = RedStopLineAhead();
  if (stopLine == held_.get()) return;
  Hold(stopLine);
}

tw::GameObject* checkSignals::RedStopLineAhead() {
  const tw::Transform& t = eye ? eye->GetTransform() : GetTransform();
  hit = tw::RayHit{};
  if (!GetEngine().Physics().Raycast(t.Position(), t.Forward(), holdDistance, hit, &Object()))
    return nullptr;
  // A light no longer red gives null too, which releases the vehicle.
  if (!hit.object->CompareTag("sigstop") || !HeadShows(*hit.object, 0)) return nullptr;
  return hit.object;
}

void checkSignals::Hold(tw::GameObject* stopLine) {
  held_ = stopLine;
  if (auto* mover = Object().GetComponent<tw::TrafficMover>()) mover->SetHeld(stopLine != nullptr);
  // Releasing leaves StopAtSignal to the routine, which clears it at its next poll.
  if (stopLine) CheckSig(stopLine->Parent());
}
