/*
 * Moves one session between idle, recording and playing. While recording, Controls fills the tape,
 * the track and the pose hashes step by step, the Note methods add events to live_, and Finish
 * copies tape and track into it. For a replay, BeginPlayback stores the flight, the next
 * SceneStarted creates the player, and Controls then draws inputs from it and compares poses.
 * Steps are counted from startStep_, so SceneStarted has to come before the calls that take an
 * engine step.
 */
#include "state/replay_session.h"

#include <algorithm>

namespace {

// Room made at a flight's start for ten minutes of it: recording a step allocates nothing.
constexpr long kRoomSteps = 30'000;

}  // namespace

ReplaySession& ReplaySession::Current() {
  static ReplaySession session;
  return session;
}

void ReplaySession::SceneStarted(long engineStep, Recording start) {
  startStep_ = engineStep;
  if (mode_ == Mode::kPlaying) {
    // A replay starts over with its scene (a jump back loads the scene again).
    player_.emplace(played_.inputs);
    mismatch_ = 0;
    matched_ = 0;
    replayedOutcome_ = RunOutcome::kUnfinished;
    replayedCash_ = 0;
    replayedSteps_ = 0;
    return;
  }
  mode_ = Mode::kRecording;
  request_ = Request::kNone;  // what the scene before asked for is no more
  // Overwrites the last flight in place, so a pointer kept from Finish or Finished now shows the
  // new one.
  live_ = std::move(start);
  finished_ = false;
  tape_ = InputTape{};
  tape_.Reserve(kRoomSteps);
  track_ = GhostTrack{};
  track_.Reserve(kRoomSteps);
  // Room for 30,000 / 250 + 1 = 121 hashes. It must follow the assignment to live_, which replaces
  // the vector.
  live_.poses.reserve(kRoomSteps / Recording::kPoseEvery + 1);
}

ControlInputs ReplaySession::Controls(long engineStep, const ControlInputs& live,
                                      const glm::vec3& position, const glm::quat& rotation) {
  const long step = RunStep(engineStep);
  if (mode_ == Mode::kPlaying) {
    // The live inputs stand as long as there is no player, between BeginPlayback and the scene's
    // start.
    ControlInputs recorded = live;
    if (player_) player_->At(step, recorded);
    if (step > 0 && step % Recording::kPoseEvery == 0) {
      // Step 250 is checked against hash 0, step 500 against hash 1. Steps past the last hash are
      // not compared.
      const size_t check = static_cast<size_t>(step / Recording::kPoseEvery - 1);
      if (check < played_.poses.size()) {
        if (played_.poses[check] == PoseHash(position, rotation))
          ++matched_;
        else if (mismatch_ == 0)
          mismatch_ = step;
      }
    }
    return recorded;
  }
  if (mode_ != Mode::kRecording || step <= 0) return live;
  tape_.Record(step, live);
  // The track takes its first pose at step 1, the hashes theirs at step 250.
  if ((step - 1) % GhostTrack::kEverySteps == 0) track_.Add(position, rotation);
  if (step % Recording::kPoseEvery == 0) live_.poses.push_back(PoseHash(position, rotation));
  return live;
}

void ReplaySession::NotePress(long engineStep, const std::string& button, bool pressed,
                              const glm::vec3& reading) {
  if (mode_ != Mode::kRecording) return;
  live_.presses.push_back({RunStep(engineStep), live_.ButtonIndex(button), pressed, reading});
}

void ReplaySession::NoteMark(Mark mark, long engineStep) {
  if (mode_ != Mode::kRecording) return;
  const long step = RunStep(engineStep);
  switch (mark) {
    case Mark::kRing:
      live_.rings.push_back(step);
      break;
    case Mark::kCrash:
      // Zero stands for "never", so only the first crash is kept.
      if (live_.crashStep == 0) live_.crashStep = step;
      break;
    case Mark::kFinish:
      if (live_.finishStep == 0) live_.finishStep = step;
      break;
    case Mark::kVideo:
      live_.videos.push_back(step);
      break;
  }
}

void ReplaySession::NoteOutcome(RunOutcome outcome, long engineStep) {
  if (mode_ == Mode::kPlaying) {
    if (replayedOutcome_ == RunOutcome::kUnfinished) replayedOutcome_ = outcome;
    return;
  }
  if (mode_ != Mode::kRecording || live_.outcome != RunOutcome::kUnfinished) return;
  live_.outcome = outcome;
  if (outcome == RunOutcome::kCompleted) NoteMark(Mark::kFinish, engineStep);
}

bool ReplaySession::RecordedVideo(long engineStep) const {
  const long step = RunStep(engineStep);
  return mode_ == Mode::kPlaying &&
         std::find(played_.videos.begin(), played_.videos.end(), step) != played_.videos.end();
}

const Recording* ReplaySession::Finish(int cash, long engineStep) {
  if (mode_ != Mode::kRecording) return nullptr;
  // The later of the two, so the length never falls short of the tape.
  live_.steps = std::max(RunStep(engineStep), tape_.LastStep());
  live_.inputs = tape_.Bytes();
  live_.ghost = track_.Bytes();
  live_.cash = cash;
  finished_ = true;
  // Going idle is what stops Controls and the Note methods from touching the finished flight.
  mode_ = Mode::kIdle;
  return &live_;
}

void ReplaySession::BeginPlayback(const Recording& flight) {
  played_ = flight;
  mode_ = Mode::kPlaying;
  // Dropped until SceneStarted builds a new one, so no step is fed from the flight played before.
  player_.reset();
  mismatch_ = 0;
  matched_ = 0;
  replayedOutcome_ = RunOutcome::kUnfinished;
  replayedCash_ = 0;
  replayedSteps_ = 0;
  // Pause, jump target and Back return to their defaults, so a jump already carried out is not
  // asked for again.
  const Viewer kept = viewer_;
  viewer_ = Viewer{};
  viewer_.lastStep = flight.steps;
  // A jump back begins the same flight again: the viewer's choices stay.
  viewer_.speed = kept.speed;
  viewer_.camera = kept.camera;
  viewer_.instant = kept.instant;
}

void ReplaySession::EndPlayback() {
  if (mode_ != Mode::kPlaying) return;
  mode_ = Mode::kIdle;
  player_.reset();
  viewer_ = Viewer{};
}

void ReplaySession::Reset() {
  *this = ReplaySession{};
}
