#pragma once
// A beginner at the keyboard, for measuring how hard the levels are for a new player. It wants
// what the flight director wants, but:
//   - it sees the goal only as the HUD shows it: the goal marker's point (with the landing area's
//     line from its approach lights); with no marker in the scene, only a goal that is on screen
//     and not too far, remembered once it goes out of view;
//   - it misjudges the angle to the goal by about 20 % (drawn anew for every goal);
//   - it reacts 0.3 s late;
//   - its hands are keys: full left, right, up or down or nothing on the tilt, the throttle all
//     the way up, down or left alone, the yaw and brake buttons pressed or not.
// The same seed flies the same way.

#include <glm/vec3.hpp>
#include <optional>
#include <random>

#include "autopilot/flight_director.h"
#include "autopilot/reaction.h"
#include "platform/input/virtual_accelerometer.h"

namespace tw {
class Engine;
class GameObject;
}  // namespace tw

struct NoviceHands {
  glm::vec3 tilt{0.0f, 0.0f, -1.0f};  // the device reading the keys give
  StickCommand buttons;               // throttle and buttons; its attitude is unused
};

class NovicePilot {
 public:
  static constexpr double kReactionSeconds = 0.3;
  static constexpr float kAimError = 0.2f;  // spread of the misjudged share of an angle

  explicit NovicePilot(unsigned seed) : random_(seed) {}

  void Reset();  // a new level or another try
  FlightGoal Perceive(const tw::Engine& engine, const tw::GameObject& level, const FlightState& s);
  NoviceHands Hands(const StickCommand& wanted, double dt);

 private:
  std::optional<FlightGoal> SeenGoal(const tw::Engine& engine, const tw::GameObject& level,
                                     const FlightState& s);
  FlightGoal Misjudge(const FlightGoal& goal, const FlightState& s);

  std::mt19937 random_;
  std::optional<FlightGoal> remembered_;
  glm::vec3 judgedPoint_{0.0f};  // the goal the errors below were drawn for
  float bearingError_ = 0.0f, elevationError_ = 0.0f;
  Reaction<StickCommand> reactions_{kReactionSeconds};
  tw::VirtualAccelerometer keys_;
};
