/*
 * Shows the replay panel and passes what the viewer does to the Viewer held by ReplaySession.
 * Update first shows or hides the parts, then, while a replay plays, takes the back key, matches
 * the bar to the playback and refreshes the labels. The button operations only change the Viewer,
 * and the labels follow at the next Update.
 */
#include "level/replay_controls.h"

#include <cmath>
#include <cstdio>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "state/replay_session.h"

std::string MinutesAndSeconds(double seconds) {
  // Fractions are dropped and negative times count as zero: 65.9 gives "1:05", -3 gives "0:00".
  const long whole = std::max(0L, static_cast<long>(seconds));
  char text[32];
  std::snprintf(text, sizeof text, "%ld:%02ld", whole / 60, whole % 60);
  return text;
}

void ReplayControls::Declare(tw::TypeBuilder<ReplayControls>& t) {
  t.Field("panel", &ReplayControls::panel)
      .Field("instantCaption", &ReplayControls::instantCaption)
      .Field("bar", &ReplayControls::bar)
      .Field("clock", &ReplayControls::clock)
      .Field("cameraLabel", &ReplayControls::cameraLabel)
      .Field("speedLabel", &ReplayControls::speedLabel)
      .Field("pauseLabel", &ReplayControls::pauseLabel)
      .Field("flightControls", &ReplayControls::flightControls)
      .Operation("NextCamera", &ReplayControls::NextCamera)
      .Operation("ToggleSpeed", &ReplayControls::ToggleSpeed)
      .Operation("TogglePause", &ReplayControls::TogglePause)
      .Operation("Back", &ReplayControls::Back);
}

void ReplayControls::Start() {
  Update();
}

void ReplayControls::Update() {
  const ReplaySession& session = ReplaySession::Current();
  const bool playing = session.Playing();
  // `instant` counts only while playing, so a flag left set cannot keep the caption up.
  Show(playing, playing && session.View().instant);
  if (!playing) return;
  if (GetEngine().Input().BackKeyDown()) Back();
  FollowBar();
  ShowLabels();
}

void ReplayControls::Show(bool playing, bool instant) {
  if (panel && panel->ActiveSelf() != (playing && !instant)) panel->SetActive(playing && !instant);
  if (instantCaption && instantCaption->ActiveSelf() != instant) instantCaption->SetActive(instant);
  // Only a change of state gets here, so the buttons are collected once per replay and released
  // once after it.
  if (playing != shown_) HoldFlightControls(playing);
  shown_ = playing;
}

void ReplayControls::FollowBar() {
  ReplaySession::Viewer& viewer = ReplaySession::Current().View();
  const double last = static_cast<double>(std::max(viewer.lastStep, 1L));
  // A bar that differs from `barSet_` was dragged: at 0.25 with 3000 steps it asks for step 750.
  // The negative start value keeps the first pass from counting as a drag, and a jump still
  // waiting is not overwritten.
  if (bar && barSet_ >= 0.0f && bar->Value() != barSet_ && viewer.jumpTo < 0)
    viewer.jumpTo = std::lround(bar->Value() * last);
  const float along = static_cast<float>(std::min(1.0, static_cast<double>(viewer.step) / last));
  if (bar) bar->SetValue(along);
  // Read back from the slider, so that a value it may have adjusted is not taken for a drag next
  // frame.
  barSet_ = bar ? bar->Value() : along;
  if (clock)
    clock->text = MinutesAndSeconds(static_cast<double>(viewer.step) * tw::Time::kFixedDelta) +
                  " / " + MinutesAndSeconds(last * tw::Time::kFixedDelta);
}

void ReplayControls::ShowLabels() {
  const ReplaySession::Viewer& viewer = ReplaySession::Current().View();
  // Indexed by the camera's enum value, so the order here must match ReplaySession::Camera.
  static const char* const kCameras[] = {"Chase", "Tower", "Pilot", "Outside"};
  if (cameraLabel) cameraLabel->text = kCameras[static_cast<int>(viewer.camera)];
  if (speedLabel) speedLabel->text = viewer.speed == 2 ? "x2" : "x1";
  if (pauseLabel) pauseLabel->text = viewer.paused ? "Play" : "Pause";
}

void ReplayControls::HoldFlightControls(bool held) {
  // Earlier holds are released first, which makes this both the way out of a replay and a clean
  // start for a new one.
  for (const tw::Ref<tw::Button>& b : held_)
    if (b) b->interactable = true;
  held_.clear();
  if (!held || !flightControls) return;
  auto walk = [this](auto& self, tw::GameObject& o) -> void {
    // Buttons that are already unpressable are not collected, so the release does not switch them
    // on by mistake.
    if (auto* b = o.GetComponent<tw::Button>(); b && b->interactable) {
      b->interactable = false;
      held_.emplace_back(b);
    }
    for (size_t i = 0; i < o.ChildCount(); ++i) self(self, *o.Child(i));
  };
  walk(walk, *flightControls);
}

void ReplayControls::NextCamera() {
  ReplaySession::Viewer& viewer = ReplaySession::Current().View();
  // The remainder wraps round within the first `kViewerCameras` values, so a camera beyond them is
  // not reached from here.
  const int next = (static_cast<int>(viewer.camera) + 1) % ReplaySession::kViewerCameras;
  viewer.camera = static_cast<ReplaySession::Camera>(next);
}

void ReplayControls::ToggleSpeed() {
  ReplaySession::Viewer& viewer = ReplaySession::Current().View();
  viewer.speed = viewer.speed == 2 ? 1 : 2;
}

void ReplayControls::TogglePause() {
  ReplaySession::Viewer& viewer = ReplaySession::Current().View();
  viewer.paused = !viewer.paused;
}

void ReplayControls::Back() {
  ReplaySession::Current().View().back = true;
}
