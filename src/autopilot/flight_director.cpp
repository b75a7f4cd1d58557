#include "autopilot/flight_director.h"

#include <algorithm>
#include <cmath>
#include <glm/glm.hpp>

namespace {

constexpr float kMaxBank = 0.65f;         // about 37 degrees
constexpr float kBankPerDegree = 0.025f;  // of heading error
constexpr float kMaxClimb = 0.3f;         // flight-path angle, radians
constexpr float kGlideSlope = 0.06f;      // about 3.5 degrees
constexpr float kApproachHeight = 45.0f;  // where the final approach begins
constexpr float kFinalLength = 650.0f;    // from there to the touchdown point
constexpr float kFlareHeight = 3.0f;
constexpr float kTurnLead = 0.8f;       // seconds
constexpr float kInterceptLead = 3.0f;  // seconds

float Wrap180(float degrees) {
  degrees = std::fmod(degrees + 180.0f, 360.0f);
  if (degrees < 0) degrees += 360.0f;
  return degrees - 180.0f;
}

float HeadingOf(const glm::vec3& v) {
  return glm::degrees(std::atan2(v.x, v.z));
}

float Sign(float v) {
  return v > 0 ? 1.0f : (v < 0 ? -1.0f : 0.0f);
}

// A player's thumb on the throttle slider: push while too slow, pull while too fast.
float ThrottleFor(float wantedSpeed, float speed) {
  return std::clamp(0.12f * (wantedSpeed - speed), -1.0f, 1.0f);
}

float FlightPathAngle(const FlightState& s) {
  const float speed = glm::length(s.velocity);
  return speed < 1.0f ? 0.0f : std::asin(std::clamp(s.velocity.y / speed, -1.0f, 1.0f));
}

// The nose leads the flight path: ask for a little more than the wanted angle while short of it.
float PitchFor(const FlightState& s, float wantedPathAngle) {
  // A banked wing lifts less: raise the nose with the bank.
  const float wanted = wantedPathAngle + std::abs(std::sin(s.rollAngle)) * 0.3f;
  const float noseUp = wanted + 0.8f * (wanted - FlightPathAngle(s));
  return -std::clamp(noseUp, -0.4f, 0.4f);
}

// Banks for the heading error that will be left once the present turn has run on a while, so
// the wings come level before the nose reaches the goal instead of after.
float BankFor(const FlightState& s, float headingError, float turnPerBank) {
  const float turnRate = glm::degrees(turnPerBank * std::sin(s.rollAngle));  // degrees/s
  return std::clamp((headingError - turnRate * kTurnLead) * kBankPerDegree, -kMaxBank, kMaxBank);
}

int RudderFor(float headingError, float deadBand = 4.0f) {
  return std::abs(headingError) > deadBand ? static_cast<int>(Sign(headingError)) : 0;
}

}  // namespace

float FlightPace::TurnRadius() const {
  // A little inside the steady turn: the bank is not all there at once.
  return 0.93f * cruise / (turnPerBank * std::sin(kMaxBank));
}

StickCommand FlightDirector::Step(const FlightState& s, const FlightGoal& goal) {
  if (goal.kind != GoalKind::Land) established_ = landed_ = goingAround_ = false;
  switch (goal.kind) {
    case GoalKind::Hold:
      return HoldStill(s);
    case GoalKind::PassThrough:
      if (s.onGround) return TakeOffRoll(s);
      return FlyTo(s, goal.point, pace_.cruise);
    case GoalKind::Land:
      return Land(s, goal);
  }
  return {};
}

StickCommand FlightDirector::TakeOffRoll(const FlightState& s) {
  StickCommand c;
  c.throttleSlider = 1.0f;
  c.pitch = glm::length(s.velocity) > pace_.rotate ? -0.15f : 0.0f;
  return c;
}

StickCommand FlightDirector::FlyTo(const FlightState& s, const glm::vec3& point, float speed) {
  const glm::vec3 to = point - s.position;
  const float ground = std::max(std::hypot(to.x, to.z), 1.0f);
  const float headingError = Wrap180(HeadingOf(to) - s.heading);
  // A point inside the turning circle is only ever circled: fly on straight, then come back.
  const float turnRadius = pace_.TurnRadius();
  if (ground < 1.6f * turnRadius && std::abs(headingError) > 75.0f) extending_ = true;
  if (ground > 2.6f * turnRadius || std::abs(headingError) < 30.0f) extending_ = false;
  StickCommand c;
  // Near the ground, bank less and never dive: a steep turn sinks.
  const float low = std::clamp((s.position.y - 5.0f) / 25.0f, 0.3f, 1.0f);
  c.bank = extending_ ? 0.0f : BankFor(s, headingError, pace_.turnPerBank) * low;
  c.yaw = extending_ ? 0 : RudderFor(headingError);
  float path = std::clamp(std::atan2(to.y, ground), -kMaxClimb, kMaxClimb);
  if (s.position.y < 12.0f) path = std::max(path, 0.05f);
  c.pitch = PitchFor(s, path);
  c.throttleSlider = ThrottleFor(speed, glm::length(s.velocity));
  return c;
}

StickCommand FlightDirector::Land(const FlightState& s, const FlightGoal& goal) {
  glm::vec3 along = glm::vec3(goal.along.x, 0.0f, goal.along.z);
  along = glm::dot(along, along) > 0 ? glm::normalize(along) : glm::vec3(0, 0, 1);
  const glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), along);
  const glm::vec3 rel = s.position - goal.point;
  const Track track{along, right, glm::dot(rel, along), glm::dot(rel, right)};
  if (landed_ || (s.onGround && established_)) {
    landed_ = true;
    return Rollout(s, goal, track);
  }
  if (s.onGround) return TakeOffRoll(s);
  return Approach(s, goal, track);
}

StickCommand FlightDirector::Approach(const FlightState& s, const FlightGoal& goal,
                                      const Track& track) {
  const glm::vec3& along = track.along;
  const float crossTrack = track.crossTrack;
  const float runwayHeading = HeadingOf(along);
  const float touchdown = -goal.halfLength - pace_.rollout;  // along the track
  const float toTouchdown = touchdown - track.alongTrack;
  const float height = s.position.y - goal.point.y;
  const float headingOff = std::abs(Wrap180(runwayHeading - s.heading));
  // Going round: straight on along the runway, climbing, until clear of what stands beside it.
  const glm::vec3 climbOut = s.position + along * 200.0f + glm::vec3(0, 20, 0);
  if (goingAround_ && height < kApproachHeight) return FlyTo(s, climbOut, pace_.cruise);
  goingAround_ = false;
  if (!established_) {
    // Far enough out and facing the runway: intercept the centre line. Otherwise fly out past
    // where a straight final begins and turn back in.
    // Only once flying: a level that starts on the runway takes off first.
    established_ = height > 10.0f && headingOff < 90.0f &&
                   (toTouchdown > 0.8f * kFinalLength ||
                    (toTouchdown > 300.0f && std::abs(crossTrack) < 30.0f && headingOff < 20.0f));
    if (!established_) {
      const glm::vec3 fix = goal.point + along * (touchdown - kFinalLength - 300.0f) +
                            glm::vec3(0, kApproachHeight, 0);
      return FlyTo(s, fix, pace_.cruise);
    }
  }
  // Where the drift across the line will have taken the aircraft a few seconds from now.
  const float drift = crossTrack + glm::dot(s.velocity, track.right) * kInterceptLead;
  const float wantedHeading = runwayHeading + std::clamp(-drift * 0.5f, -60.0f, 60.0f);
  const float headingError = Wrap180(wantedHeading - s.heading);
  const bool lined = std::abs(crossTrack) < 25.0f && std::abs(headingError) < 20.0f;
  if (toTouchdown < 120.0f && !lined && height > kFlareHeight) {
    established_ = false;  // not lined up in time: go round
    goingAround_ = true;
    return FlyTo(s, climbOut, pace_.cruise);
  }
  StickCommand c;
  c.bank = BankFor(s, headingError, pace_.turnPerBank) * (lined ? 0.5f : 0.7f);
  c.yaw = RudderFor(headingError);
  if (height < kFlareHeight && lined) {
    c.pitch = PitchFor(s, -0.015f);
    c.throttleSlider = -1.0f;
    return c;
  }
  // Off the centre line, hold the approach height; lined up, follow the glide slope down.
  float glideHeight = std::min(std::max(toTouchdown, 0.0f) * kGlideSlope, kApproachHeight);
  if (std::abs(crossTrack) > 40.0f) glideHeight = std::max(glideHeight, 30.0f);
  const float path = std::clamp(-kGlideSlope + 0.02f * (glideHeight - height), -0.2f, 0.15f);
  c.pitch = PitchFor(s, path);
  c.throttleSlider = ThrottleFor(pace_.approach, glm::length(s.velocity));
  return c;
}

StickCommand FlightDirector::Rollout(const FlightState& s, const FlightGoal& goal,
                                     const Track& track) {
  const float wantedHeading =
      HeadingOf(track.along) + std::clamp(-track.crossTrack * 2.0f, -20.0f, 20.0f);
  const float headingError = Wrap180(wantedHeading - s.heading);
  const float speed = glm::length(s.velocity);
  const float toCentre = -track.alongTrack;
  StickCommand c;
  c.yaw = RudderFor(headingError, 1.0f);
  if (toCentre > goal.halfLength * 0.3f && speed < 12.0f) {
    // Stopped short: taxi on, slower as the centre comes near.
    c.throttleSlider = ThrottleFor(std::clamp(toCentre * 0.2f, 3.0f, 12.0f), speed) * 4.0f;
    c.throttleSlider = std::clamp(c.throttleSlider, -1.0f, 1.0f);
    return c;
  }
  c.throttleSlider = -1.0f;
  c.airBrake = true;
  return c;
}

StickCommand FlightDirector::HoldStill(const FlightState& s) {
  StickCommand c;
  c.throttleSlider = -1.0f;
  c.airBrake = s.onGround;
  return c;
}
