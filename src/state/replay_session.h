#pragma once
// The one flight the game is recording, or playing back, across the scene loads a replay makes.
//
// A level scene's RunRecorder starts a recording here when the scene starts, or, when a replay
// has been set up, plays that one from its start instead. Every physics step the vehicle's
// controls pass their inputs through Controls(): recorded as they are, or in a replay swapped for
// the recorded ones. Whoever runs the engine (play/replay_director.h) sets replays up, runs their
// frames and presses the recorded buttons; it reads here what the game and the viewer ask of it
// (watch the flight again, a crash's instant replay, the replay panel's speed, pause, jumps and
// Back). Main thread only, as the rest of the game.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <utility>

#include "state/control_inputs.h"
#include "state/ghost_track.h"
#include "state/input_tape.h"
#include "state/recording.h"

class ReplaySession {
 public:
  static ReplaySession& Current();

  enum class Mode { kIdle, kRecording, kPlaying };
  Mode GetMode() const { return mode_; }
  bool RecordsNow() const { return mode_ == Mode::kRecording; }
  bool Playing() const { return mode_ == Mode::kPlaying; }

  // ---- the level scene's side ----

  // The scene has started; the engine has run `engineStep` physics steps so far. A recording of
  // `start` (what the run is and the progress it starts from) begins, unless a replay plays.
  void SceneStarted(long engineStep, Recording start);
  // The run's steps gone by at engine step `engineStep`.
  long RunStep(long engineStep) const { return engineStep - startStep_; }

  // The vehicle's inputs for the step running now: `live` is recorded and given back; in a
  // replay the recorded ones come instead. The pose is the vehicle's as the step begins.
  ControlInputs Controls(long engineStep, const ControlInputs& live, const glm::vec3& position,
                         const glm::quat& rotation);
  void NotePress(long engineStep, const std::string& button, bool pressed,
                 const glm::vec3& reading);
  enum class Mark { kRing, kCrash, kFinish, kVideo };
  void NoteMark(Mark mark, long engineStep);
  // How the run ends, as soon as it is decided (the first one counts); a completion is its
  // finish too, unless a lesson passed earlier marked one.
  void NoteOutcome(RunOutcome outcome, long engineStep);
  // The flight being recorded (or the last one recorded) as it stands.
  const Recording& Live() const { return live_; }
  // In a replay: whether the recorded flight was let go on by a rewarded video at this step.
  bool RecordedVideo(long engineStep) const;

  // The run is over: the recording is complete with the cash it earned. Later steps are not
  // recorded. Null when nothing was being recorded.
  const Recording* Finish(int cash, long engineStep);
  // The flight recorded last, finished (what "Watch replay" shows); null before the first one.
  const Recording* Finished() const { return finished_ ? &live_ : nullptr; }

  // ---- what the game asks of the host ----
  enum class Request { kNone, kWatch, kCrashReplay };
  void Ask(Request request) { request_ = request; }
  Request TakeRequest() { return std::exchange(request_, Request::kNone); }

  // ---- the host's side ----

  // From the next scene start on, `flight` plays instead of the player. Nothing is recorded
  // until EndPlayback; the last recording stays as it was.
  void BeginPlayback(const Recording& flight);
  void EndPlayback();
  const Recording& Played() const { return played_; }
  // How the replay compares with its recording so far: the first pose-check step at which its
  // vehicle was elsewhere (0: none yet), and how many agreed.
  long FirstMismatch() const { return mismatch_; }
  int PosesMatched() const { return matched_; }
  // What the replay came to: its outcome once decided, and the cash it earned and the steps it
  // ran as the host counted them at its end. They stay after EndPlayback, until the next replay.
  RunOutcome ReplayedOutcome() const { return replayedOutcome_; }
  int ReplayedCash() const { return replayedCash_; }
  long ReplayedSteps() const { return replayedSteps_; }
  void NoteReplayEnd(int cash, long steps) {
    replayedCash_ = cash;
    replayedSteps_ = steps;
  }

  // The viewer's choices, made on the replay panel and read by the host every frame.
  enum class Camera { kChase, kTower, kPilot, kOutside };
  static constexpr int kViewerCameras = 3;  // the panel's button steps through the first three
  struct Viewer {
    bool instant = false;  // a crash's instant replay: no panel, an outside camera
    Camera camera = Camera::kChase;
    glm::vec3 lookout{0.0f};  // where the outside camera stands
    int speed = 1;            // 1 or 2
    bool paused = false;
    long jumpTo = -1;   // a run step to go to, -1 for none
    bool back = false;  // leave the replay
    long step = 0;      // where the replay is (the host keeps it up to date)
    long lastStep = 0;  // where it ends
  };
  Viewer& View() { return viewer_; }
  const Viewer& View() const { return viewer_; }

  // Back to nothing recorded and nothing playing (tests, and the start of a fresh game).
  void Reset();

 private:
  Mode mode_ = Mode::kIdle;
  long startStep_ = 0;
  Recording live_;
  bool finished_ = false;
  InputTape tape_;
  GhostTrack track_;
  Recording played_;
  std::optional<InputTape::Player> player_;
  long mismatch_ = 0;
  int matched_ = 0;
  RunOutcome replayedOutcome_ = RunOutcome::kUnfinished;
  int replayedCash_ = 0;
  long replayedSteps_ = 0;
  Request request_ = Request::kNone;
  Viewer viewer_;
};
