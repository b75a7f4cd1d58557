#pragma once
// The autopilot's hands: from the aircraft's state and where it has to go next, what a player
// would ask of the aircraft this physics step. It asks for an attitude (the device's tilt), a
// throttle rate (the slider), the yaw buttons and the air brake; it never touches the model.

#include <glm/vec3.hpp>

struct FlightState {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float heading = 0.0f;     // degrees, 0 along +z, 90 along +x
  float rollAngle = 0.0f;   // radians, as the flight model reports them: right wing down > 0
  float pitchAngle = 0.0f;  // radians, nose down > 0
  bool onGround = false;    // a wheel touches
};

enum class GoalKind { Hold, PassThrough, Land };

struct FlightGoal {
  GoalKind kind = GoalKind::Hold;
  glm::vec3 point{0.0f};     // a ring's centre, or the centre of the area to stop in
  glm::vec3 along{0, 0, 1};  // landing: the direction to roll out in, level
  float halfLength = 0.0f;   // landing: half the area's length along `along`
};

struct StickCommand {
  float bank = 0.0f;            // radians, right wing down > 0
  float pitch = 0.0f;           // radians, nose down > 0
  float throttleSlider = 0.0f;  // -1 to 1: how fast the throttle opens or closes
  int yaw = 0;                  // -1 left, 0 none, 1 right
  bool airBrake = false;
};

// How fast the aircraft flown is, as the director flies it (flight_pace.h works it out from the
// aircraft). The defaults fit the flight model's own default tuning.
struct FlightPace {
  float cruise = 95.0f;       // between goals
  float approach = 72.0f;     // on the final
  float rotate = 78.0f;       // the nose comes up for take-off from here on
  float turnPerBank = 0.73f;  // turn rate in radians/s per sine of the bank
  float rollout = 170.0f;     // touchdown to standstill with the air brake
  // Across the turning circle at cruise speed and the director's steepest bank.
  float TurnRadius() const;
};

class FlightDirector {
 public:
  explicit FlightDirector(const FlightPace& pace = {}) : pace_(pace) {}
  StickCommand Step(const FlightState& s, const FlightGoal& goal);

 private:
  // Where the aircraft is against a landing area's centre line.
  struct Track {
    glm::vec3 along;   // level and of unit length: the direction to roll out in
    glm::vec3 right;   // level, across the line
    float alongTrack;  // from the area's centre, along `along`
    float crossTrack;  // from the centre line, along `right`
  };

  StickCommand TakeOffRoll(const FlightState& s);
  StickCommand FlyTo(const FlightState& s, const glm::vec3& point, float cruiseSpeed);
  StickCommand Land(const FlightState& s, const FlightGoal& goal);
  StickCommand Approach(const FlightState& s, const FlightGoal& goal, const Track& track);
  StickCommand Rollout(const FlightState& s, const FlightGoal& goal, const Track& track);
  StickCommand HoldStill(const FlightState& s);

  FlightPace pace_;
  bool established_ = false;  // on the final approach of the current landing
  bool landed_ = false;       // wheels down on the current landing
  bool goingAround_ = false;  // climbing out after an approach that did not line up
  bool extending_ = false;    // flying away from a goal too close to turn onto
};
