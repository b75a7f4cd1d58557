#pragma once
// A waiting passenger, switched on by the bay's boarding: every physics step it walks toward the
// shuttle's door (the first object tagged "door") at 0.072 units a step (3.6 a second), keeping
// its own facing, and boards once the shuttle is within a unit straight ahead of it: a cheer the
// first time, the cash effect, and 500 cash written at once. Counted in steps, it boards at the
// same moment at any frame rate, and stands still while the game is paused.

#include "platform/core/type_registry.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"

class SoundManager;

class characterMovement : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<characterMovement>& t);

  static constexpr float kStepPerStep = 0.072f;
  static constexpr float kReach = 1.0f;
  static constexpr int kFare = 500;

  tw::Ref<tw::GameObject> dollar;  // a cash effect with an Animation
  tw::Ref<tw::Text> cashtext;

  void Start() override;
  void FixedUpdate() override;

 private:
  void Board();

  tw::Ref<tw::GameObject> temp;
  bool done = false;
  tw::RayHit hit;
  tw::Ref<SoundManager> sound;
  bool reportedNoDoor_ = false;
};

// One step of at most `maxStep` from `from` toward `to`, landing on it when it is that close.
glm::vec3 MoveTowards(const glm::vec3& from, const glm::vec3& to, float maxStep);
