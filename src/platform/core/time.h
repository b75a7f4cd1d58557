#pragma once
// Game time. The time scale multiplies real time into game time and survives scene loads;
// physics steps are a fixed 0.02 s of scaled time, so none run while the scale is 0.

#include <algorithm>

namespace tw {

struct Time {
  static constexpr double kFixedDelta = 0.02;
  static constexpr int kMaxStepsPerFrame = 8;  // a long stall does not snowball into many steps

  double timeScale = 1.0;
  double realDelta = 0.0;  // this frame's real time
  double delta = 0.0;      // this frame's scaled time
  double time = 0.0;       // scaled time since start
  double realTime = 0.0;
  long frameCount = 0;
  // Physics steps run since the engine started; during a step, that step's number (from 1). A
  // flight counts its own steps from it, the same at any frame rate.
  long steps = 0;

  // Starts a frame of `realSeconds` of real time.
  void BeginFrame(double realSeconds) {
    realDelta = realSeconds;
    realTime += realSeconds;
    ++frameCount;
  }
  // Game time for the frame at the time scale as the frame's Starts left it (a level that starts
  // frozen runs no step); returns how many physics steps the frame runs. `standStill` holds game
  // time for this frame whatever the scale says.
  int AdvanceScaled(bool standStill = false) {
    delta = standStill ? 0.0 : realDelta * timeScale;
    time += delta;
    stepAccumulator_ += delta;
    int steps = 0;
    while (stepAccumulator_ >= kFixedDelta - 1e-9 && steps < kMaxStepsPerFrame) {
      stepAccumulator_ -= kFixedDelta;
      ++steps;
    }
    if (steps == kMaxStepsPerFrame && stepAccumulator_ > kFixedDelta) stepAccumulator_ = 0.0;
    return steps;
  }
  // Scaled time still to pass before the next physics step is due: a frame of that much runs
  // exactly one more step.
  double UntilNextStep() const { return std::max(kFixedDelta - stepAccumulator_, 0.0); }

 private:
  double stepAccumulator_ = 0.0;
};

}  // namespace tw
