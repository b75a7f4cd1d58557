/*
 * Plays a pop as a routine that recomputes scale and opacity each frame from the time since
 * `startedAt_`. Play records the rest values and starts Pop, which puts them back when it ends.
 */
#include "platform/render/animation.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/ui.h"

namespace tw {

void Animation::Declare(TypeBuilder<Animation>& t) {
  t.Field("duration", &Animation::duration, {0.001f, 3600.0f})
      .Field("swell", &Animation::swell, {0.0f, 10.0f})
      .Field("hold", &Animation::hold, {0.0f, 3600.0f})
      .Field("fade", &Animation::fade, {0.0f, 3600.0f})
      .Operation("Play", &Animation::Play);
}

void Animation::Play() {
  startedAt_ = GetTime().time;
  Object().SetActive(true);  // a faded pop shows again
  // The running routine picks up the new `startedAt_` by itself; reading the rest values now would
  // capture a half-swollen scale.
  if (playing_) return;      // a pop under way starts over from the same rest scale and colour
  restScale_ = GetTransform().LocalScale();
  if (const Text* text = Object().GetComponent<Text>()) restTextAlpha_ = text->color.a;
  if (const Image* image = Object().GetComponent<Image>()) restImageAlpha_ = image->color.a;
  playing_ = true;
  StartRoutine(Pop());
}

void Animation::SetOpacity(float opacity) {
  if (Text* text = Object().GetComponent<Text>()) text->color.a = restTextAlpha_ * opacity;
  if (Image* image = Object().GetComponent<Image>()) image->color.a = restImageAlpha_ * opacity;
}

Routine Animation::Pop() {
  for (;;) {
    const double elapsed = GetTime().time - startedAt_;
    const double t = duration > 0.0f ? elapsed / duration : 1.0;
    // Half a sine wave: a swell of 0.3 peaks at 1.3 times the rest scale when t is 0.5.
    const float grow = t < 1.0 ? swell * static_cast<float>(std::sin(glm::pi<double>() * t)) : 0.0f;
    GetTransform().SetLocalScale(restScale_ * (1.0f + grow));
    if (fade > 0.0f) {
      // Negative until the hold ends, which the clamp turns into full opacity.
      const double faded = (elapsed - duration - hold) / fade;
      if (faded >= 1.0) break;
      SetOpacity(static_cast<float>(1.0 - std::clamp(faded, 0.0, 1.0)));
    } else if (t >= 1.0) {
      break;
    }
    co_await NextFrame{};
  }
  GetTransform().SetLocalScale(restScale_);
  if (fade > 0.0f) {
    Object().SetActive(false);
    // Restored once hidden, so the next Play reads the true alpha as its rest value.
    SetOpacity(1.0f);
  }
  playing_ = false;
}

}  // namespace tw
