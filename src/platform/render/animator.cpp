/*
 * Swings limbs on a sine wave while the walk parameter is true. Update reads the parameter each
 * frame, records the rest rotations as a walk begins and has Pose turn the limbs from them;
 * `posed_` keeps a swung pose from being recorded as rest.
 */
#include "platform/render/animator.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tw {

void Animator::Declare(TypeBuilder<Animator>& t) {
  t.Field("walkParameter", &Animator::walkParameter)
      .Field("legs", &Animator::legs)
      .Field("swingDegrees", &Animator::swingDegrees)
      .Field("stridesPerSecond", &Animator::stridesPerSecond);
}

// The pose the limbs had before the first stride is the one they come back to.
void Animator::TakeRestPose() {
  rest_.clear();
  // An empty reference still takes a slot, so `rest_` and `legs` share their indices.
  for (const Ref<GameObject>& leg : legs)
    rest_.push_back(leg ? leg->GetTransform().LocalRotation() : glm::quat(1, 0, 0, 0));
}

void Animator::SetBool(const std::string& name, bool value) {
  parameters_[name] = value;
}

bool Animator::GetBool(const std::string& name) const {
  auto it = parameters_.find(name);
  return it != parameters_.end() && it->second;
}

void Animator::Update() {
  if (!GetBool(walkParameter)) {
    if (posed_) Pose(0.0f);
    posed_ = false;
    walkedSeconds_ = 0.0;
    return;
  }
  if (!posed_) TakeRestPose();
  walkedSeconds_ += GetTime().delta;
  // At 1.6 strides per second, one swing forth and back takes 0.625 seconds.
  const double phase = 2.0 * glm::pi<double>() * stridesPerSecond * walkedSeconds_;
  Pose(swingDegrees * static_cast<float>(std::sin(phase)));
  posed_ = true;
}

void Animator::Pose(float swing) {
  // The second bound covers limbs added during a walk, which have no rest rotation yet.
  for (size_t i = 0; i < legs.size() && i < rest_.size(); ++i) {
    if (!legs[i]) continue;
    const float degrees = i % 2 == 0 ? swing : -swing;
    legs[i]->GetTransform().SetLocalRotation(
        rest_[i] * glm::angleAxis(glm::radians(degrees), glm::vec3(1, 0, 0)));
  }
}

}  // namespace tw
