#pragma once
// The follow-camera rig: keeps its scene object (the camera) behind and above a target, looking
// at it, with the world vertical as up.
//
// The camera keeps `distance` and `height` from the target exactly, so neither a fast aircraft
// nor a steep climb can drag it back or below. What is smoothed is the swing round behind the
// target when it turns, and the aim at it. A damping is a rate per second: each frame closes
// damping × dt of the remaining angle, and a frame long enough to close all of it lands exactly on
// the wanted pose instead of overshooting. A damping of 0 or less follows rigidly. Everything
// counts scaled time, so the rig holds still while the game is frozen.
//
// A new target is a cut: the camera jumps to its place behind it at once, so a level that starts
// frozen already shows its aircraft.
//
// `views` are [distance, height] pairs that NextView (the camera-switch button) steps through,
// wrapping round; the first is normally the starting distance and height. A switch is a cut too.
//
// With a `lookAhead` the camera aims that far beyond the target, straight on from the camera, so
// the target sits low in the picture and what lies ahead of it (the next ring) is not hidden
// behind it.

#include <glm/vec2.hpp>
#include <vector>

#include "platform/core/type_registry.h"

namespace tw {

class FollowCamera : public Behaviour {
 public:
  static void Declare(TypeBuilder<FollowCamera>& t);

  float distance = 14.0f;        // horizontal distance behind the target
  float height = 4.0f;           // height above the target
  float positionDamping = 4.0f;  // swing round behind the target when it turns
  float lookDamping = 12.0f;     // turn of the view towards the target
  float lookAhead = 0.0f;        // metres beyond the target the camera aims at
  std::vector<glm::vec2> views;

  void SetTarget(GameObject* target);  // null stops the rig where it is
  GameObject* Target() const { return target_.get(); }
  void SnapToTarget();  // puts the camera at its wanted pose now
  void NextView();
  size_t View() const { return view_; }
  // Views past the end of `views` are ignored: the camera keeps the one it has.
  void SetView(size_t view);

  void Update() override;

 protected:
  void OnCreate() override { SnapToTarget(); }  // a target set by scene data

 private:
  float WantedBearing() const;  // heading of the direction from the target to the camera
  void Place(float weight, float lookWeight);

  Ref<GameObject> target_;
  float bearing_ = 180.0f;
  size_t view_ = 0;
};

}  // namespace tw
