#pragma once
// A small pop: Play swells the object's scale and lets it settle back over `duration` seconds of
// scaled game time, so a reward that appears while the game is frozen waits with it.

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace tw {

class Animation : public Behaviour {
 public:
  static void Declare(TypeBuilder<Animation>& t);

  float duration = 0.4f;  // seconds of game time
  float swell = 0.3f;     // extra scale at the top of the pop

  void Play();
  bool IsPlaying() const { return playing_; }

 private:
  Routine Pop();

  glm::vec3 restScale_{1.0f};
  bool playing_ = false;
  double startedAt_ = 0.0;
};

}  // namespace tw
