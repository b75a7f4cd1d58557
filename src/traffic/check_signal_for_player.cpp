/*
 * Casts two rays forward each frame and logs the stop lines they meet. LookAhead has to run before
 * StopLine, which reads detctSignal to tell whether the approach is over.
 */
#include "traffic/check_signal_for_player.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace {
constexpr const char* kStopLine = "sigstop";
}

// The lights are children of the stop line's parent, picked by position. Without a parent or a
// light the answer is false.
bool HeadShows(const tw::GameObject& stopLine, int index) {
  const tw::GameObject* head = stopLine.Parent();
  const tw::GameObject* light = head ? head->Child(static_cast<size_t>(index)) : nullptr;
  return light && light->ActiveSelf();
}

void checkSignalForPlayer::Declare(tw::TypeBuilder<checkSignalForPlayer>& t) {
  t.Field("distance", &checkSignalForPlayer::distance, {0.0, 1e4})
      .Field("distance1", &checkSignalForPlayer::distance1, {0.0, 1e4});
}

void checkSignalForPlayer::Update() {
  LookAhead();
  StopLine();
}

bool checkSignalForPlayer::Cast(float length) {
  hit = tw::RayHit{};
  const tw::Transform& t = GetTransform();
  return GetEngine().Physics().Raycast(t.Position(), t.Forward(), length, hit, &Object());
}

void checkSignalForPlayer::LookAhead() {
  lineAhead_ = nullptr;
  if (!Cast(distance)) {
    // Once when the way becomes clear, not twice a frame for as long as it stays so.
    if (!wayClear_) tw::Log("chalta reh");
    wayClear_ = true;
    detctSignal = false;
    return;
  }
  wayClear_ = false;
  // Another object in the way leaves detctSignal set, so the same line is not reported twice.
  if (!hit.object->CompareTag(kStopLine)) return;
  lineAhead_ = hit.object;
  if (detctSignal) return;
  detctSignal = true;
  tw::Log("stop now");
  if (HeadShows(*hit.object, 0))
    tw::Log("ruk jao");
  else if (HeadShows(*hit.object, 1))
    tw::Log("ready to go");
  else
    tw::Log("gooooooooo");
}

void checkSignalForPlayer::StopLine() {
  if (!Cast(distance1)) {
    // Ready for another line only once both rays meet nothing.
    if (!detctSignal) detctSignal1 = false;
    return;
  }
  if (!hit.object->CompareTag(kStopLine) || detctSignal1) return;
  detctSignal1 = true;
  // Judged when the ray first meets the line; a light turning red afterwards is not counted.
  const bool red = HeadShows(*hit.object, 0);
  if (red) ++redLightsRun_;
  tw::Log(red ? "gameover" : "gameover not");
}
