#pragma once
// The game in a window: draws each frame the engine runs, feeds it the window's input, and takes
// screenshots. Offscreen (with --headless) it only draws what is asked for: a screenshot or
// benchmark frames.

#include <chrono>
#include <memory>
#include <ostream>
#include <string>

#include "app/options.h"

namespace tw {
class Engine;
}

// A window is wanted without --headless, and for pictures (screenshot, benchmark) with it.
bool WantsWindow(const Options& options);

class GameWindow {
 public:
  // Null, with the reason in `error`, when no window can be opened.
  static std::unique_ptr<GameWindow> Open(tw::Engine& engine, const Options& options,
                                          std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Frames with the real frame delta until the player closes the window.
  void PlayUntilClosed();
  // Draws the engine's current state again and writes it as a PNG.
  bool Screenshot(const std::string& file);
  // Runs and draws `frames` frames as fast as possible; prints per-frame cost and peak memory.
  void Bench(long frames, std::ostream& out);

 private:
  struct Parts;
  GameWindow(tw::Engine& engine, const Options& options);
  void DrawAndPoll();  // the engine's frame-end hook
  void Draw(int width, int height);

  tw::Engine& engine_;
  std::unique_ptr<Parts> parts_;
  bool paced_ = false;
  bool uncapped_ = false;  // scripts and --frames keep to --fps in a visible window
  double frameSeconds_;
  std::chrono::steady_clock::time_point lastPoll_, nextFrameDue_;
  double firstFrameMs_ = -1.0;  // from static initialisation
  double firstFrameProcessAgeMs_ = -1.0;
};
