/*
 * Swells an object's scale and returns it to rest through one coroutine. Play notes the start time
 * and launches Pop, which works out the scale from that time every frame, so playing again midway
 * only moves the start.
 */
#include "platform/render/animation.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace tw {

void Animation::Declare(TypeBuilder<Animation>& t) {
  t.Field("duration", &Animation::duration, {0.001f, 3600.0f})
      .Field("swell", &Animation::swell, {0.0f, 10.0f})
      .Operation("Play", &Animation::Play);
}

void Animation::Play() {
  startedAt_ = GetTime().time;
  if (playing_) return;  // a pop under way starts over from the same rest scale
  restScale_ = GetTransform().LocalScale();
  playing_ = true;
  StartRoutine(Pop());
}

Routine Animation::Pop() {
  for (;;) {
    const double t = duration > 0.0f ? (GetTime().time - startedAt_) / duration : 1.0;
    if (t >= 1.0) break;
    // Half a sine wave: with a swell of 0.3 the scale peaks at 1.3 times rest halfway through.
    const float grow = swell * static_cast<float>(std::sin(glm::pi<double>() * t));
    GetTransform().SetLocalScale(restScale_ * (1.0f + grow));
    co_await NextFrame{};
  }
  GetTransform().SetLocalScale(restScale_);
  playing_ = false;
}

}  // namespace tw
