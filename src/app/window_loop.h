#pragma once
// The game in a window: draws each frame the engine runs, feeds it the window's input, and takes
// screenshots. Offscreen (with --headless) it only draws what is asked for: a screenshot or the
// frames of a benchmark.

#include <chrono>
#include <memory>
#include <string>

#include "app/options.h"

namespace tw {
class EngineHost;
}

// A window is wanted without --headless, and for pictures (screenshot, benchmark) with it.
bool WantsWindow(const Options& options);

class GameWindow {
 public:
  // Null, with the reason in `error`, when no window can be opened.
  static std::unique_ptr<GameWindow> Open(tw::EngineHost& engine, const Options& options,
                                          std::string& error);
  ~GameWindow();
  GameWindow(const GameWindow&) = delete;
  GameWindow& operator=(const GameWindow&) = delete;

  // Frames with the real frame delta until the player closes the window.
  void PlayUntilClosed();
  // Draws the engine's current state again and writes it as a PNG.
  bool Screenshot(const std::string& file);

  // Frame by frame, for a caller that measures them (bench/frame_bench.cpp): one frame as play
  // runs it (the engine's frame of 1/fps, drawn, presented, the input polled), never paced; with
  // `waitUntilDrawn` it returns once the frame's rendering is finished. From the first step on,
  // the window draws only here.
  void StepFrame(bool waitUntilDrawn);
  void WaitUntilDrawn();  // every frame presented so far is drawn
  void DrawableSize(int& width, int& height) const;
  int DrawCallsLastFrame() const;
  // When the first frame was drawn, and how many ms after the program's start (logged once it
  // is presented); -1 before it.
  std::chrono::steady_clock::time_point FirstFrameAt() const { return firstFrameAt_; }
  double FirstFrameMs() const { return firstFrameMs_; }

 private:
  struct Parts;
  GameWindow(tw::EngineHost& engine, const Options& options);
  void DrawAndPoll();  // the engine's frame-end hook
  void Draw(int width, int height);
  void Present();

  tw::EngineHost& engine_;
  std::unique_ptr<Parts> parts_;
  bool paced_ = false;
  bool uncapped_ = false;  // scripts and --frames keep to --fps in a visible window
  double frameSeconds_;
  std::chrono::steady_clock::time_point lastPoll_, nextFrameDue_;
  std::chrono::steady_clock::time_point firstFrameAt_;
  double firstFrameMs_ = -1.0;  // from static initialisation
  bool firstFramePresented_ = false;
};
