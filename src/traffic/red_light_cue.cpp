/*
 * Each frame shows the cue for a red or yellow head ahead and hides it otherwise, also when there
 * is no monitor or stop line.
 */
#include "traffic/red_light_cue.h"

#include "platform/core/game_object.h"

void RedLightCue::Declare(tw::TypeBuilder<RedLightCue>& t) {
  t.Field("monitor", &RedLightCue::monitor).Field("cue", &RedLightCue::cue);
}

void RedLightCue::Update() {
  if (!cue) return;
  const tw::GameObject* line = monitor ? monitor->StopLineAhead() : nullptr;
  const bool stop = line && (HeadShows(*line, 0) || HeadShows(*line, 1));
  cue->Object().SetActive(stop);
}
