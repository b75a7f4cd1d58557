#pragma once
// Plays recorded flights through the real game. For a replay the player's progress store is set
// aside for a copy of the values the flight started from (so nothing a replay does reaches the
// player's progress, and no ad runs: state/replay_session.h), the flight's scene is loaded
// afresh, its vehicle takes the recorded inputs step by step, and every recorded button press is
// made between the same two physics steps as when it was flown, each in a frame of its own, as
// the player made them. The frames may be of any length: the flight comes out the same.
//
// In a window the replay runs a frame at a time at the viewer's speed; jumps along it and Back
// run it as fast as the engine goes, drawing nothing and sounding nothing. A jump back begins the
// flight again. Back runs it to its end and hands the scene back with the player's store: the
// result dialog stands as the flight left it. A crash's instant replay runs up to a few seconds
// before the crash, shows those from an outside camera, then finishes the same way.

#include <memory>
#include <string>

#include "state/recording.h"

namespace tw {
class EngineHost;
class Prefs;
}  // namespace tw

class ReplayDirector {
 public:
  static constexpr long kInstantBefore = 150;  // steps of an instant replay before the crash
  static constexpr long kInstantAfter = 50;    // and after it

  explicit ReplayDirector(tw::EngineHost& engine) : engine_(engine) {}
  ~ReplayDirector();
  ReplayDirector(const ReplayDirector&) = delete;
  ReplayDirector& operator=(const ReplayDirector&) = delete;

  // Sets `flight` up to play from its start; false, with the reason, when its scene cannot load.
  bool Begin(const Recording& flight, std::string& error);
  bool Active() const { return active_; }
  // Whether the replay has nothing left to play: its last step is run and its last press made,
  // the game stands frozen with nothing to answer, or its scene is gone.
  bool AtEnd() const;
  long Step() const;  // of the flight, gone by

  // One frame of `realSeconds` at the viewer's speed; paused or at its end, the picture stands.
  void PlayFrame(double realSeconds);
  // As fast as the engine goes, drawing nothing: up to `step` of the flight, or its end.
  void RunTo(long step);
  void RunToEnd() { RunTo(-1); }
  // The player's store back; the scene goes on as the replay left it.
  void End();

  // A frame of the window: it starts what the game asked for (watching the last flight, a
  // crash's instant replay) and does what the viewer asked (a jump, Back), then runs the frame.
  void Frame(double realSeconds);

 private:
  bool Load(std::string& error);
  bool Left() const;
  bool Frozen() const;
  bool PressDue() const;  // the next recorded press comes before the next step
  long NextStop() const;  // the step of the next press, or the last
  double ScaledUntil(long step) const;
  void PressNext();
  void RunFrame(double scaledSeconds);
  void Watch(const Recording& flight, bool instant);
  void Jump(long step);
  void Finish();

  tw::EngineHost& engine_;
  std::unique_ptr<tw::Prefs> playersPrefs_;
  bool active_ = false;
  bool started_ = false;  // the replay's scene has run its first frame
  size_t next_ = 0;       // the next recorded press
  long stopAt_ = -1;      // where an instant replay ends
};
