#pragma once
// The autopilot's driving for the airport shuttle: it follows the scene's route of road points
// (the children of "Route"), stops in each bay on the route (a point named "Stop...", turned the
// way the bay is driven into) with the bus's centre on the bay's, waits there until the bay has
// boarded and handed the controls back, and drives on. It keeps its distance to what is ahead and
// stops at a red light. It works the player's inputs only: a steering tilt, the drive lever and
// the brake button.

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

struct DriveState {
  glm::vec2 position{0.0f};    // x and z of the bus's centre
  float heading = 0.0f;        // degrees, 0 along +z, 90 along +x
  float speed = 0.0f;          // along its own forward axis, negative reversing
  float clearAhead = 1e9f;     // distance to the nearest thing in front of its nose
  float stopLineAhead = 1e9f;  // distance to a stop line ahead whose light says stop
  bool controlsShown = true;   // false while the bus is held for boarding
  // A driver who goes by the HUD's marker stops only at the bay it brackets, where it judges
  // the bay's centre to be; the route's other stops it drives past.
  bool stopsByMarker = false;
  std::optional<glm::vec2> markedStop;
};

struct DriveCommand {
  float steer = 0.0f;  // -1 full left to 1 full right
  float lever = 0.0f;  // the drive lever, -1 to 1
  bool brake = false;
};

struct RoutePoint {
  glm::vec2 position{0.0f};
  bool stop = false;
  // A bay's way in (unit x and z): the bus comes onto the bay's axis and stops on its centre.
  // Zero: straight at the point.
  glm::vec2 along{0.0f};
};

class ShuttleDriver {
 public:
  static constexpr float kPassRadius = 4.0f;      // a road point counts as passed this close
  static constexpr float kStopReach = 0.3f;       // this short of a bay's centre the bus stops
  static constexpr float kBayLookAhead = 8.0f;    // how far along a bay's axis it steers for
  static constexpr float kGap = 7.0f;             // kept to whatever is ahead of the nose
  static constexpr float kStopLineGap = 2.5f;     // kept to a stop line at red
  static constexpr double kStep = 0.02;           // seconds per call
  static constexpr double kBoardingWait = 3.0;    // stopped this long, the bay has not taken it
  static constexpr double kBackOffSeconds = 2.5;  // then it backs off for another go
  static constexpr int kTries = 3;                // and after that many gives the bay up

  float cruise = 9.0f;  // units a second on a straight road

  ShuttleDriver() = default;
  explicit ShuttleDriver(std::vector<RoutePoint> route) : route_(std::move(route)) {}

  DriveCommand Step(const DriveState& s);
  bool Finished() const { return next_ >= route_.size(); }
  size_t NextPoint() const { return next_; }
  int Tries() const { return tries_; }  // times it has backed off from the bay it drives to
  const RoutePoint* Next() const { return Finished() ? nullptr : &route_[next_]; }

 private:
  DriveCommand Toward(const DriveState& s, const RoutePoint& p);
  DriveCommand AtStop(const DriveState& s);
  // How far the bus still has to go to the stop at `p`, along the bay's axis when it has one.
  static float ToGo(const DriveState& s, const RoutePoint& p);
  static glm::vec2 AimFor(const DriveState& s, const RoutePoint& p);
  float WantedSpeed(const DriveState& s, const RoutePoint& p, float error) const;
  static float Lever(float speed, float wanted);

  std::vector<RoutePoint> route_;
  size_t next_ = 0;
  bool waiting_ = false;      // stopped in a bay
  bool sawBoarding_ = false;  // the controls went away while waiting
  double waited_ = 0.0;
  int tries_ = 0;           // at the stop being driven to
  double blocked_ = 0.0;    // stopped behind something
  double reversing_ = 0.0;  // backing off a car that waits in front
};
