#pragma once
// A small pop: Play swells the object's scale and lets it settle back over `duration` seconds of
// scaled game time, so a reward that appears while the game is frozen waits with it. With a
// `fade`, the pop then stays `hold` seconds, fades out over `fade` (the colour of the object's Text
// and Image) and hides its object, until the next Play shows it again at its own colour.

#include <glm/vec3.hpp>

#include "platform/core/routine.h"
#include "platform/core/type_registry.h"

namespace tw {

class Animation : public Behaviour {
 public:
  static void Declare(TypeBuilder<Animation>& t);

  float duration = 0.4f;  // seconds of game time
  float swell = 0.3f;     // extra scale at the top of the pop
  float hold = 0.0f;      // seconds shown at rest before the fade
  float fade = 0.0f;      // seconds of fading out; 0: the pop stays up

  void Play();
  bool IsPlaying() const { return playing_; }

 private:
  Routine Pop();
  void SetOpacity(float opacity);  // of the rest colours

  glm::vec3 restScale_{1.0f};
  float restTextAlpha_ = 1.0f, restImageAlpha_ = 1.0f;
  bool playing_ = false;
  double startedAt_ = 0.0;
};

}  // namespace tw
