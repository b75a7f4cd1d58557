#pragma once
// The game in a window: draws each frame the engine runs, feeds it the window's input, and takes
// screenshots. Offscreen (with --headless) it only draws what is asked for: a screenshot or the
// frames of a benchmark.

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "app/options.h"

namespace tw {
class EngineHost;
}

// A window is wanted without --headless, and for pictures (screenshot, benchmark) with it.
bool WantsWindow(const Options& options);

// The window is a module of its own (tiltwing_window.so, next to the executable, with SDL, GL,
// Dear ImGui and the renderer in it), loaded when a window is first wanted: a headless run never
// loads SDL and the forty-odd libraries under it, which took most of the game's start-up. The
// executable sees the window through this interface only; the module resolves the engine's
// functions in the executable, which exports them.
class GameWindow {
 public:
  // Null, with the reason in `error`, when no window can be opened (or the module cannot be
  // loaded).
  static std::unique_ptr<GameWindow> Open(tw::EngineHost& engine, const Options& options,
                                          std::string& error);
  // Loads the window module (once); false, with the reason in `error`, when it cannot be.
  static bool LoadModule(std::string& error);
  virtual ~GameWindow() = default;

  // Frames with the real frame delta until the player closes the window: each one is
  // `frame`(delta), which runs the engine's frame (through the replays, app/driver.cpp).
  virtual void PlayUntilClosed(std::function<void(double realSeconds)> frame) = 0;
  // Draws the engine's current state again and writes it as a PNG.
  virtual bool Screenshot(const std::string& file) = 0;

  // Frame by frame, for a caller that measures them (bench/frame_bench.cpp): one frame as play
  // runs it (the engine's frame of 1/fps, drawn, presented, the input polled), never paced; with
  // `waitUntilDrawn` it returns once the frame's rendering is finished. From the first step on,
  // the window draws only here.
  virtual void StepFrame(bool waitUntilDrawn) = 0;
  virtual void WaitUntilDrawn() = 0;  // every frame presented so far is drawn
  virtual void DrawableSize(int& width, int& height) const = 0;
  virtual int DrawCallsLastFrame() const = 0;
  // When the first frame was drawn, and how many ms after the program's start (logged once it
  // is presented); -1 before it.
  virtual std::chrono::steady_clock::time_point FirstFrameAt() const = 0;
  virtual double FirstFrameMs() const = 0;
  // Runs `then` once, right after the first frame is presented.
  virtual void WhenFirstFramePresented(std::function<void()> then) = 0;
};

// The module's one entry point (C linkage, looked up by name): the window, or null with the
// reason in `error`. `programStart` is when the executable started, for the first-frame time.
using OpenWindowFunction = GameWindow* (*)(tw::EngineHost& engine, const Options& options,
                                           std::string& error,
                                           std::chrono::steady_clock::time_point programStart);
inline constexpr const char* kOpenWindowSymbol = "TiltwingOpenWindow";
inline constexpr const char* kWindowModule = "tiltwing_window.so";
