#pragma once
// The follow-camera rig: keeps its scene object (the camera) behind and above a target, looking
// at it, with the world vertical as up.
//
// The camera moves with the target's horizontal position rigidly, so a fast aircraft never pulls
// away from it; what is smoothed is the swing round behind the target when it turns, the height
// when it climbs or sinks, and the turn of the view towards it. A damping is a rate per second:
// each frame closes damping × dt of the remaining gap, and a frame long enough to close all of it
// lands exactly on the wanted pose instead of overshooting. A damping of 0 or less follows
// rigidly. Everything counts scaled time, so the rig holds still while the game is frozen.
//
// A new target is a cut: the camera jumps to its place behind it at once, so a level that starts
// frozen already shows its aircraft.

#include "platform/type_registry.h"

namespace tw {

class FollowCamera : public Behaviour {
 public:
  static void Declare(TypeBuilder<FollowCamera>& t);

  float distance = 14.0f;        // horizontal distance behind the target
  float height = 4.0f;           // height above the target
  float positionDamping = 4.0f;  // swing behind the target's heading and follow of its height
  float lookDamping = 12.0f;     // turn of the view towards the target

  void SetTarget(GameObject* target);  // null stops the rig where it is
  GameObject* Target() const { return target_.get(); }
  void SnapToTarget();  // puts the camera at its wanted pose now

  void Start() override;
  void Update() override;

 private:
  float WantedBearing() const;  // heading of the direction from the target to the camera
  void Place(float weight, float lookWeight);

  Ref<GameObject> target_;
  float bearing_ = 180.0f;
  float cameraHeight_ = 0.0f;
};

}  // namespace tw
