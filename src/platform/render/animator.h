#pragma once
// An animation controller: named bool parameters that game code sets, and the clips they play.
// The one clip it has is a walk: while the bool named `walkParameter` is true, `legs` swing
// back and forth about their own x axis, neighbours in opposite phase (legs and arms alike), in
// game time; when it goes false they return to the pose they had in the scene.

#include <map>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/type_registry.h"

namespace tw {

class Animator : public Behaviour {
 public:
  static void Declare(TypeBuilder<Animator>& t);

  std::string walkParameter = "iswalk";
  std::vector<Ref<GameObject>> legs;
  float swingDegrees = 30.0f;
  float stridesPerSecond = 1.6f;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;  // false for a parameter never set

  void Update() override;

 private:
  void TakeRestPose();
  void Pose(float swing);

  std::map<std::string, bool, std::less<>> parameters_;
  std::vector<glm::quat> rest_;
  double walkedSeconds_ = 0.0;
  bool posed_ = false;  // the limbs are away from their rest pose
};

}  // namespace tw
