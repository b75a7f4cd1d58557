#pragma once
// Game time. The time scale multiplies real time into game time and survives scene loads;
// physics steps are a fixed 0.02 s of scaled time, so none run while the scale is 0.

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

  // Starts a frame of `realSeconds`; returns how many physics steps it runs.
  int BeginFrame(double realSeconds) {
    realDelta = realSeconds;
    delta = realSeconds * timeScale;
    time += delta;
    realTime += realSeconds;
    ++frameCount;
    stepAccumulator_ += delta;
    int steps = 0;
    while (stepAccumulator_ >= kFixedDelta - 1e-9 && steps < kMaxStepsPerFrame) {
      stepAccumulator_ -= kFixedDelta;
      ++steps;
    }
    if (steps == kMaxStepsPerFrame && stepAccumulator_ > kFixedDelta) stepAccumulator_ = 0.0;
    return steps;
  }

 private:
  double stepAccumulator_ = 0.0;
};

}  // namespace tw
