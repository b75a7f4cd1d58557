/*
 * Samples the aircraft's goal and the turn-back sign on each physics step, listens to its
 * contacts, and turns the tallies into text on request. Start must have found the crash effect
 * before a contact can be recorded as the wreck. The step updates goal progress first and then the
 * sign count, while both kinds of contact go through one check that keeps only the first wreck.
 * Account reads these tallies and changes none of them.
 */
#include "autopilot/flight_recorder.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "level/air_craft_working.h"
#include "level/level_goal.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigid_body.h"

namespace {

constexpr const char* kTurnBackPath = "Canvas/Guide/TurnBack";

// Halves round away from zero: (412.4, 34.5, -0.5) gives "(412, 35, -1)".
std::string Place(const glm::vec3& p) {
  return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ", " +
         std::to_string(std::lround(p.z)) + ")";
}

}  // namespace

void FlightRecorder::Start() {
  if (const auto* rules = Object().GetComponent<AirCraftWorking>()) crashEffect_ = rules->particles;
  turnBack_ = GetEngine().Find(kTurnBackPath);
  body_ = Object().GetComponent<tw::RigidBody>();
}

// The contact rules come first on the aircraft: the contact that has just switched the crash
// effect on is the one that wrecked it.
void FlightRecorder::Witness(tw::GameObject& other) {
  if (!hit_.empty() || !crashEffect_ || !crashEffect_->ActiveSelf()) return;
  hit_ = other.Name() + " at " + Place(GetTransform().Position());
}

void FlightRecorder::OnCollisionEnter(tw::GameObject& other) {
  Witness(other);
}

void FlightRecorder::OnTriggerEnter(tw::GameObject& other) {
  Witness(other);
}

void FlightRecorder::FixedUpdate() {
  FollowGoal();
  const bool shown = turnBack_ && turnBack_->ActiveInHierarchy();
  // Counts appearances, not steps: a sign shown for 100 steps in a row adds one.
  if (shown && !turnBackShown_) ++turnBacks_;
  turnBackShown_ = shown;
}

void FlightRecorder::FollowGoal() {
  if (!level_) level_ = FindActiveLevel(GetEngine());
  if (!level_) return;
  const LevelGoal next = FindNextGoal(*level_);
  const glm::vec3 position = GetTransform().Position();
  // A destroyed goal leaves goal_ null but goalName_ filled, which tells a passed ring from the
  // first goal, when both are empty.
  if (next.object != goal_.get()) {
    // A passed ring is destroyed; any other change is the next stage of the level.
    if (!goal_ && !goalName_.empty()) ++passed_;
    goal_ = next.object;
    goalName_ = next.object ? next.object->Name() : "";
    goalSince_ = GetTime().time;
    closest_ = next.object ? glm::distance(next.object->GetTransform().Position(), position) : 0;
    return;
  }
  // A landing area is never counted as missed, however the approach goes.
  if (!goal_ || next.land) return;
  const float distance = glm::distance(goal_->GetTransform().Position(), position);
  if (distance < closest_) closest_ = distance;
  // After a closest approach of 200, the miss counts once the distance exceeds 350; a closest
  // approach of 260 does not count.
  if (closest_ < kPassBy && distance > closest_ + kBeyond) {
    auto it = std::find_if(missed_.begin(), missed_.end(),
                           [this](const auto& m) { return m.first == goalName_; });
    // Inserting may move the vector's storage, so the iterator is taken from the result.
    if (it == missed_.end()) it = missed_.insert(missed_.end(), {goalName_, 0});
    ++it->second;
    closest_ = distance;
  }
}

std::string FlightRecorder::Account() const {
  std::string out;
  if (!hit_.empty()) out = "hit " + hit_ + " ";
  if (goal_) {
    const float off = glm::distance(goal_->GetTransform().Position(), GetTransform().Position());
    out += "on the way to " + goalName_ + " (" + std::to_string(std::lround(off)) + " m off, " +
           std::to_string(std::lround(GetTime().time - goalSince_)) + " s on it";
    if (body_ && glm::length(body_->Velocity()) < 1.0f) out += ", standing still";
    out += ")";
  } else {
    out += "with nothing left to fly to";
  }
  out += "; " + std::to_string(passed_) + " passed";
  if (!missed_.empty()) {
    out += "; missed";
    for (const auto& [name, times] : missed_) out += " " + name + " x" + std::to_string(times);
  }
  if (turnBacks_ > 0) out += "; Turn back x" + std::to_string(turnBacks_);
  return out;
}
