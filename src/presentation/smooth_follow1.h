#pragma once
// A chase camera: keeps its scene object `distance` behind and `height` above the target,
// following the target's heading and height with damping, and looking at it. The camera-switch
// button asks it to move on to the next of its views.
//
// A switch request on a camera with no views is dropped: the target stays, and the scene's
// missing views are reported once.

#include <vector>

#include "platform/core/type_registry.h"

class SmoothFollow1 : public tw::Behaviour {
 public:
  static void Declare(tw::TypeBuilder<SmoothFollow1>& t);

  tw::Ref<tw::GameObject> target;  // the followed object, by its transform
  float distance = 15.0f;
  float height = 5.0f;
  float heightDamping = 3.0f;    // per second
  float rotationDamping = 3.0f;  // per second
  bool cameraSwitch = false;     // a view switch waits for the next frame
  std::vector<tw::Ref<tw::GameObject>> cameraSwitchView;

  void CamBtn();

  void Update() override;

 private:
  void SwitchView();
  void Follow(float dt);

  int Switch = 0;  // the current view; 0 until the first switch, which goes to view 1
  bool reportedNoViews_ = false;
};
