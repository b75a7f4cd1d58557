#pragma once
// What happened to the aircraft the autopilot flies, told in one line when a try goes wrong:
// what it hit and where, which rings it flew past without passing, how often "Turn back" came
// up, and which goal it was on when the level ended or the time ran out. It sits on the aircraft
// beside its contact rules and only watches: it changes nothing in the level.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace tw {
class GameObject;
class RigidBody;
}  // namespace tw

class FlightRecorder : public tw::Behaviour {
 public:
  // A ring counts as flown past once the aircraft came this close and is now this much farther
  // away again.
  static constexpr float kPassBy = 250.0f;
  static constexpr float kBeyond = 150.0f;

  void Start() override;
  void FixedUpdate() override;
  void OnCollisionEnter(tw::GameObject& other) override;
  void OnTriggerEnter(tw::GameObject& other) override;

  // Why the level has not been completed, as far as the flight shows it, e.g.
  // "hit Gate2L at (412, 35, 1800) on the way to Ring5; 4 passed; missed Ring3 x2; Turn back x1".
  std::string Account() const;

 private:
  void Witness(tw::GameObject& other);
  void FollowGoal();

  tw::Ref<tw::GameObject> crashEffect_;  // what the contact rules switch on at a crash
  tw::Ref<tw::GameObject> turnBack_;     // the HUD's "Turn back"
  tw::Ref<const tw::GameObject> level_;  // the level being flown
  tw::RigidBody* body_ = nullptr;
  std::string hit_;  // what the crash was into, and where
  tw::Ref<const tw::GameObject> goal_;
  std::string goalName_;
  double goalSince_ = 0.0;  // game time the current goal came up
  float closest_ = 0.0f;    // to the current goal since it came up or was last flown past
  int passed_ = 0;
  std::vector<std::pair<std::string, int>> missed_;  // in the order first flown past
  int turnBacks_ = 0;
  bool turnBackShown_ = false;
};
