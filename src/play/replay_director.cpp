#include "play/replay_director.h"

#include <algorithm>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/ui.h"
#include "state/counters.h"
#include "state/ghost_track.h"
#include "state/progress_keys.h"
#include "state/replay_session.h"

namespace {

ReplaySession& Session() {
  return ReplaySession::Current();
}

// Where an instant replay's outside camera stands: off the vehicle's right side a little behind
// where it crashed, above it, so that it sees what was hit.
bool LookoutFor(const Recording& flight, glm::vec3& lookout) {
  GhostTrack track;
  if (!track.Load(flight.ghost) || track.Empty()) return false;
  glm::vec3 at;
  glm::quat turn;
  track.PoseAt(static_cast<double>(flight.crashStep), at, turn);
  glm::vec3 ahead = turn * glm::vec3(0.0f, 0.0f, 1.0f);
  ahead.y = 0.0f;
  ahead = glm::length(ahead) > 1e-3f ? glm::normalize(ahead) : glm::vec3(0.0f, 0.0f, 1.0f);
  const glm::vec3 right(ahead.z, 0.0f, -ahead.x);
  lookout = at + right * 32.0f - ahead * 28.0f + glm::vec3(0.0f, 12.0f, 0.0f);
  return true;
}

// Frames of a replay that gets somewhere as fast as it can are neither drawn nor heard.
class Unseen {
 public:
  explicit Unseen(tw::EngineHost& engine) : engine_(engine), hook_(engine.FrameEndHook()) {
    engine_.SetFrameEndHook(nullptr);
    if (tw::AudioDevice* device = tw::AudioDevice::Active()) device->SetQuiet(true);
  }
  ~Unseen() {
    engine_.SetFrameEndHook(hook_);
    if (tw::AudioDevice* device = tw::AudioDevice::Active()) {
      device->SetQuiet(false);
      tw::AudioSource::StartPlayingOn(*device);
    }
  }
  Unseen(const Unseen&) = delete;
  Unseen& operator=(const Unseen&) = delete;

 private:
  tw::EngineHost& engine_;
  std::function<void()> hook_;
};

}  // namespace

ReplayDirector::~ReplayDirector() {
  End();
}

bool ReplayDirector::Begin(const Recording& flight, std::string& error) {
  // The scene being left keeps its own flight, in the player's store, before anything changes.
  if (!active_) engine_.DestroyAllExceptSurvivors();
  Session().BeginPlayback(flight);
  active_ = true;
  if (Load(error)) return true;
  End();
  return false;
}

bool ReplayDirector::Load(std::string& error) {
  const Recording& flight = Session().Played();
  engine_.DestroyAllExceptSurvivors();
  auto copy = std::make_unique<tw::MemoryPrefs>();
  for (const auto& [key, value] : flight.progress) copy->SetInt(key, value);
  std::unique_ptr<tw::Prefs> previous = engine_.SetPrefs(std::move(copy));
  if (!playersPrefs_) playersPrefs_ = std::move(previous);
  next_ = 0;
  started_ = false;
  const int scene = engine_.Scenes().IndexOf(flight.scene);
  if (scene < 0) {
    error = "the recorded flight's scene \"" + flight.scene + "\" is not in the build list";
    return false;
  }
  if (!engine_.Scenes().LoadNow(engine_, scene)) {
    error = "the recorded flight's scene \"" + flight.scene + "\" cannot be loaded";
    return false;
  }
  return true;
}

void ReplayDirector::End() {
  if (!active_) return;
  ReplaySession& session = Session();
  const auto start = session.Played().progress.find(keys::kCash);
  const int before = start == session.Played().progress.end() ? 0 : start->second;
  session.NoteReplayEnd(counters::Subtract(engine_.GetPrefs().GetInt(keys::kCash), before), Step());
  session.EndPlayback();
  if (playersPrefs_) engine_.SetPrefs(std::move(playersPrefs_));
  active_ = false;
  started_ = false;
  stopAt_ = -1;
}

long ReplayDirector::Step() const {
  return started_ ? Session().RunStep(engine_.GetTime().steps) : 0;
}

bool ReplayDirector::Left() const {
  return engine_.Scenes().HasPendingLoad() ||
         engine_.Scenes().ActiveName() != Session().Played().scene;
}

bool ReplayDirector::Frozen() const {
  return engine_.GetTime().timeScale <= 0.0;
}

// A press comes when its step has run, or at once while the game stands frozen: then no step will
// come before it (the flight froze a frame sooner here than when it was flown).
bool ReplayDirector::PressDue() const {
  const auto& presses = Session().Played().presses;
  return started_ && next_ < presses.size() && (presses[next_].step <= Step() || Frozen());
}

long ReplayDirector::NextStop() const {
  const Recording& flight = Session().Played();
  if (next_ < flight.presses.size()) return std::min(flight.presses[next_].step, flight.steps);
  return flight.steps;
}

bool ReplayDirector::AtEnd() const {
  if (!active_ || (started_ && Left())) return true;
  const Recording& flight = Session().Played();
  return started_ && next_ >= flight.presses.size() && (Step() >= flight.steps || Frozen());
}

double ReplayDirector::ScaledUntil(long step) const {
  const long steps = step - Step();
  if (steps <= 0) return 0.0;
  return static_cast<double>(steps - 1) * tw::Time::kFixedDelta + engine_.GetTime().UntilNextStep();
}

void ReplayDirector::PressNext() {
  const Recording& flight = Session().Played();
  const RecordedPress& press = flight.presses[next_++];
  const std::string& path = flight.buttons[press.button];
  tw::GameObject* object = engine_.Find(path);
  tw::Button* button = object ? object->GetComponent<tw::Button>() : nullptr;
  // Pressed or let go of as it was then, even a button its dialog's closing had hidden by then.
  if (!button) {
    tw::Log("replay: no button \"" + path + "\" to " + (press.pressed ? "press" : "release") +
            " at step " + std::to_string(press.step) + "; the replay goes on without it");
    return;
  }
  // The device as it was held then: a calibration takes its reading.
  tw::DeviceInput& input = engine_.Input();
  const std::optional<glm::vec3> held = input.HeldAcceleration();
  input.HoldAcceleration(press.reading);
  if (press.pressed)
    button->Press();
  else
    button->Release();
  if (held)
    input.HoldAcceleration(*held);
  else
    input.ReleaseAcceleration();
}

void ReplayDirector::RunFrame(double realSeconds) {
  engine_.Frame(realSeconds);
  started_ = true;
}

void ReplayDirector::PlayFrame(double realSeconds) {
  if (!active_) return;
  if (PressDue()) PressNext();
  const ReplaySession::Viewer& viewer = Session().View();
  const double scale = engine_.GetTime().timeScale;
  double run = realSeconds;  // frozen, the frame runs no step whatever its length
  if (!started_ || viewer.paused || AtEnd() || PressDue()) {
    run = 0.0;  // the picture stands; a press still to come gets a frame of its own
  } else if (scale > 0.0) {
    const double most = ScaledUntil(Step() + tw::Time::kMaxStepsPerFrame);
    const double scaled =
        std::min({realSeconds * viewer.speed * scale, ScaledUntil(NextStop()), most});
    run = scaled / scale;
  }
  RunFrame(run);
}

void ReplayDirector::RunTo(long step) {
  if (!active_) return;
  Unseen unseen(engine_);
  const Recording& flight = Session().Played();
  // Each round makes a press or runs a step: far more rounds than that is a replay gone wrong.
  long rounds = 2 * (flight.steps + static_cast<long>(flight.presses.size())) + 1000;
  while (!AtEnd() && rounds-- > 0) {
    if (started_ && step >= 0 && Step() >= step) break;
    if (PressDue()) PressNext();
    const double scale = engine_.GetTime().timeScale;
    double run = 0.0;
    if (started_ && !PressDue() && scale > 0.0)
      run = std::min(ScaledUntil(NextStop()), engine_.GetTime().UntilNextStep()) / scale;
    RunFrame(run);
  }
  if (rounds < 0)
    tw::LogError("replay: " + flight.Title() + " went on past its recording at step " +
                 std::to_string(Step()) + "; stopped there");
}

void ReplayDirector::Frame(double realSeconds) {
  ReplaySession& session = Session();
  if (!active_) {
    const ReplaySession::Request request = session.TakeRequest();
    if (request != ReplaySession::Request::kNone && session.Finished())
      Watch(*session.Finished(), request == ReplaySession::Request::kCrashReplay);
  }
  if (!active_) {
    engine_.Frame(realSeconds);
    return;
  }
  ReplaySession::Viewer& viewer = session.View();
  if (viewer.back) {
    Finish();
    return;
  }
  if (viewer.jumpTo >= 0) Jump(std::exchange(viewer.jumpTo, -1));
  PlayFrame(realSeconds);
  viewer.step = Step();
  if (stopAt_ >= 0 && Step() >= stopAt_) Finish();
}

void ReplayDirector::Watch(const Recording& flight, bool instant) {
  std::string error;
  const Recording copy = flight;  // the scene that held it is about to go
  if (!Begin(copy, error)) {
    tw::LogError("replay: " + error);
    return;
  }
  ReplaySession::Viewer& viewer = Session().View();
  viewer.instant = instant;
  viewer.paused = false;
  viewer.speed = 1;
  viewer.camera = ReplaySession::Camera::kChase;
  if (instant && LookoutFor(copy, viewer.lookout)) viewer.camera = ReplaySession::Camera::kOutside;
  if (instant) {
    stopAt_ = std::min(copy.crashStep + kInstantAfter, copy.steps);
    RunTo(std::max(copy.crashStep - kInstantBefore, 1L));
  } else {
    RunTo(1);  // its set-up dialogs are answered unseen
  }
  viewer.step = Step();
}

void ReplayDirector::Jump(long step) {
  const Recording& flight = Session().Played();
  step = std::clamp(step, 1L, std::max(flight.steps, 1L));
  if (step < Step()) {
    std::string error;
    if (!Begin(Recording(flight), error)) {
      tw::LogError("replay: " + error);
      return;
    }
  }
  RunTo(step);
}

void ReplayDirector::Finish() {
  RunToEnd();
  End();
}
