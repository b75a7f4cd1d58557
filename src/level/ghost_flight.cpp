/*
 * Loads the stored best flight once in Start, then at each Update puts this object where that
 * flight was at the same step. An empty `track_` means there is no ghost, and Update then does
 * nothing. Ring times are matched by index between the live run and `rings_`.
 */
#include "level/ghost_flight.h"

#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/transform.h"
#include "platform/render/mesh.h"
#include "state/player_settings.h"
#include "state/progress_keys.h"
#include "state/recording.h"
#include "state/replay_session.h"

void GhostFlight::Declare(tw::TypeBuilder<GhostFlight>& t) {
  t.Field("models", &GhostFlight::models)
      .Field("lag", &GhostFlight::lag)
      .Field("opacity", &GhostFlight::opacity, {0.0f, 1.0f})
      .Field("lagSeconds", &GhostFlight::lagSeconds, {0.0f, 60.0f})
      .Field("aheadColor", &GhostFlight::aheadColor)
      .Field("behindColor", &GhostFlight::behindColor);
}

void GhostFlight::Start() {
  if (lag) lag->Object().SetActive(false);
  if (!Load()) {
    // Load can fail after it has begun filling the track, and Flying() and Update() go by the
    // track being empty.
    track_ = GhostTrack{};
    return;
  }
  Update();  // at the start already, before the clock runs
}

bool GhostFlight::Load() {
  tw::Prefs& prefs = GetEngine().GetPrefs();
  const int mode = prefs.GetInt(keys::kMode);
  if (ReplaySession::Current().Playing() || ReadSetting(prefs, "ghost") == 0) return false;
  if (mode != keys::kClassic && mode != keys::kChallenge) return false;
  const std::optional<Recording> best =
      FindRecordedFlight(prefs, RecordingName("best", mode, prefs.GetInt(keys::kLevelNo)));
  if (!best || !track_.Load(best->ghost) || track_.Empty()) return false;
  rings_ = best->rings;
  ShowModel(best->vehicle);
  return true;
}

// A missing model is only logged: the track still plays and the ring times still show.
void GhostFlight::ShowModel(int vehicle) {
  tw::GameObject* model =
      models && vehicle >= 0 ? models->Child(static_cast<size_t>(vehicle)) : nullptr;
  if (!model) {
    tw::LogError("data error: " + Object().Path() + ": GhostFlight.models has no aircraft " +
                 std::to_string(vehicle) + "; the ghost flies unseen");
    return;
  }
  // The lambda takes itself as a parameter so that it can recurse through the model's children.
  auto seeThrough = [this](auto& self, tw::GameObject& o) -> void {
    if (auto* mesh = o.GetComponent<tw::Mesh>()) mesh->color.a = opacity;
    for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.Child(i));
  };
  seeThrough(seeThrough, *model);
  model->SetActive(true);
}

void GhostFlight::Update() {
  if (track_.Empty()) return;
  const ReplaySession& run = ReplaySession::Current();
  // Both flights count their steps from the first one after the calibration.
  const long step = std::max(run.RunStep(GetTime().steps), 1L);
  glm::vec3 position;
  glm::quat rotation;
  track_.PoseAt(static_cast<double>(step), position, rotation);
  tw::Transform& t = GetTransform();
  t.SetPosition(position);
  t.SetRotation(rotation);
  const size_t passed = run.Live().rings.size();
  // If two rings are passed between updates, only the later one is reported: going from 2 seen to
  // 4 shows index 3.
  if (run.RecordsNow() && passed > ringsSeen_) {
    ringsSeen_ = passed;
    ShowLag(passed - 1);
  }
  if (lag && lag->Object().ActiveSelf() && GetTime().time >= lagShownUntil_)
    lag->Object().SetActive(false);
}

void GhostFlight::ShowLag(size_t ring) {
  // A ring for which the best run holds no time is skipped.
  if (!lag || ring >= rings_.size()) return;
  // Negative means the player needed fewer steps: at 0.02 s a step, 60 fewer reads "-1.20 s". A
  // tie counts as ahead.
  const long behind = ReplaySession::Current().Live().rings[ring] - rings_[ring];
  char text[32];
  std::snprintf(text, sizeof text, "%+.2f s", static_cast<double>(behind) * tw::Time::kFixedDelta);
  lag->text = text;
  lag->color = behind <= 0 ? aheadColor : behindColor;
  lag->Object().SetActive(true);
  lagShownUntil_ = GetTime().time + lagSeconds;
}
