#pragma once
// A traffic car's look-ahead: three rays of 10 units (centre, left, right) from their origin
// objects, cast every physics step. When the first that hits meets the player's vehicle the car
// stops for that step; the step after it moves on again, so a car behind the shuttle creeps after
// it, until the shuttle is within `holdDistance` of a ray's origin: there it waits, and creeps on
// once the shuttle has moved off. Anything else ahead keeps the car at its cruising speed (its
// agent's speed when it started). The log has one "speeeeed : " line when the car starts creeping
// and one when it is free again.
//
// The origins may lie inside the car (its own collider is never hit): a ray that starts inside the
// shuttle does not see it, so origins at the nose lost the shuttle just as the car reached it.

#include "platform/core/type_registry.h"
#include "platform/physics/physics_world.h"

class DetectPlayerAhead : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<DetectPlayerAhead>& t);

  static constexpr float kRayLength = 10.0f;

  tw::Ref<tw::GameObject> left;
  tw::Ref<tw::GameObject> right;
  tw::Ref<tw::GameObject> center;
  float holdDistance = 0.0f;  // 0: the car never waits, it only creeps

  void Start() override;
  void FixedUpdate() override;

  bool Following() const { return following_; }

 private:
  bool Cast(const tw::Ref<tw::GameObject>& origin);
  bool PlayerWithinHold();
  void React();
  void Resume();
  void SetMoverSpeed(float speed);
  void LogSpeed();

  tw::RayHit hit;
  float prevspeed = 0.0f;
  bool playerdetected = false;
  bool following_ = false;  // the car is creeping behind the player
};
