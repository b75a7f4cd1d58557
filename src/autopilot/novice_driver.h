#pragma once
// A beginner at the keyboard driving the shuttle, for measuring how hard a shift is for a new
// player. It keeps to the roads it sees (the route) and wants what the autopilot's driver wants,
// but:
//   - it knows where to stop only from the HUD's goal marker: the bay the marker brackets, judged
//     a little short or long and to one side (drawn anew for every bay); bays the marker does not
//     bracket it drives past; a bay that does not take the bus it backs off from and tries again;
//   - it drives slower than the autopilot;
//   - it reacts 0.3 s late;
//   - its hands are keys: a steering key down or not (the tilt it gives eases in and out; the
//     steering wanted it holds by tapping, watching the bus answer), the drive lever pushed up or
//     down by its keys or let go (it springs back to its mark), the brake held or not.
// The same seed drives the same way.

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <random>

#include "autopilot/reaction.h"
#include "autopilot/shuttle_driver.h"
#include "platform/input/virtual_accelerometer.h"

namespace tw {
class Engine;
}

struct NoviceKeys {
  glm::vec3 tilt{0.0f, 0.0f, -1.0f};  // the device reading the steering keys give
  float lever = 0.0f;                 // where the drive lever's keys have it
  bool brake = false;
};

class NoviceDriver {
 public:
  static constexpr double kReactionSeconds = 0.3;
  static constexpr float kStopError = 0.6f;   // spread of the misjudged stop, units along the bay
  static constexpr float kSideError = 0.35f;  // and across it
  static constexpr float kLeverRate = 4.0f;   // per second, as the lever's keys push it
  static constexpr float kCruise = 7.0f;      // a beginner's pace on a straight road
  static constexpr float kLeverKey = 0.3f;

  // The tilt that turns the wheels fully (the bus's steerTilt, as degrees of roll).
  float fullSteerRoll = 23.6f;

  explicit NoviceDriver(unsigned seed) : random_(seed) {}

  void Reset();  // a new shift
  // Where the marker says to stop, as the novice judges it; none while the marker brackets no
  // bay (it points at the exit, or is not shown). Each try after the first at the same bay it
  // judges again, better.
  std::optional<glm::vec2> MarkedStop(const tw::Engine& engine, const RoutePoint& bay, int tries);
  NoviceKeys Hands(const DriveCommand& wanted, double dt);

 private:
  float SteeringKey(float steer) const;

  std::mt19937 random_;
  glm::vec2 judgedBay_{1e9f};  // the bay the errors below were drawn for
  int judgedTry_ = 0;          // and the try
  float stopError_ = 0.0f, sideError_ = 0.0f;
  Reaction<DriveCommand> reactions_{kReactionSeconds};
  tw::VirtualAccelerometer keys_;
  float lever_ = 0.0f;
  float roll_ = 0.0f;  // degrees the keys have the device tilted to, as the bus shows it
};
