#pragma once
// The contact rules of the player's aircraft: checkpoints pay and advance the sequence, runway
// markers warn about speed, buildings crash it, take-off markers pass or fail a lesson, and
// coming to rest in a landing area completes the level or passes the lesson. Every award goes
// straight into the stored cash.

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui.h"

class GameCompleteScript;
class SoundManager;
class AeroplaneController;

namespace tw {
class RigidBody;
}

class AirCraftWorking : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<AirCraftWorking>& t);

  static int TotalLevelCash;  // cash earned in the current level so far

  tw::Ref<GameCompleteScript> gamecond;
  tw::Ref<tw::GameObject> particles;  // crash effect
  tw::Ref<SoundManager> sound;
  tw::Ref<tw::Text> cointext;
  tw::Ref<tw::GameObject> warningText;  // with a Text
  tw::Ref<tw::GameObject> CashText;     // with a Text
  tw::Ref<tw::GameObject> RewardText;   // with a Text and an Animation

  void Start() override;
  void OnCollisionEnter(tw::GameObject& other) override;
  void OnTriggerEnter(tw::GameObject& other) override;
  void OnTriggerStay(tw::GameObject& other) override;

 private:
  void UpdateCash(int cash);
  void DisableWarning();
  void ActiveCheckPoint();
  tw::Routine GameFailDelay();

  void PassCheckPoint(tw::GameObject& checkpoint);
  void PassRunwayMarker();
  void Crash();
  void PassLesson(bool landed);  // at rest in a landing area, or in flight
  bool AtRest() const;           // on the ground and stopped
  int Speed() const;

  int count = 0;
  int RunwayCheckCount = 0;
  bool levelOver = false;
  AeroplaneController* model_ = nullptr;
  tw::RigidBody* body_ = nullptr;
};
