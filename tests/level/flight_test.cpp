// Flies the shipped airframe over a test airfield with a small scripted pilot: take-off, a full
// turn, the approach and a stop on the runway. The pilot only uses Move, once per physics step.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "app/game_types.h"
#include "level/aeroplane_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_loader.h"
#include "platform/physics/collider.h"
#include "test_support.h"

namespace {

using tw::GameObject;

class Pilot : public tw::Behaviour {
 public:
  enum class Phase { TakeOff, Climb, Turn, Approach, Rollout, Stopped };

  void Start() override {
    model = Object().GetComponent<AeroplaneController>();
    body = Object().GetComponent<tw::RigidBody>();
    lastHeading = tw::HeadingDegrees(body->Rotation());
  }

  void FixedUpdate() override {
    const float altitude = model->Altitude();
    const float speed = glm::length(body->Velocity());
    TrackHeading();
    maxAltitude = std::max(maxAltitude, altitude);
    float roll = 0, pitch = 0, throttle = 0;
    bool brakes = false;
    switch (phase) {
      case Phase::TakeOff:
        throttle = 1;
        if (altitude > 20) phase = Phase::Climb;
        break;
      case Phase::Climb:
        throttle = 1;
        if (altitude > 40) phase = Phase::Turn;
        break;
      case Phase::Turn:
        // Hold a bank until nearly round, then let the model level the wings; hold the height.
        throttle = speed > 100 ? -1.0f : 0.3f;
        roll = turned < 330 ? std::clamp(0.5f * (0.4f - model->RollAngle()), -0.2f, 0.2f) : 0.0f;
        pitch = 0.0f;
        if (turned > 358) phase = Phase::Approach;
        break;
      case Phase::Approach: {
        // Steer for the runway's centre line, hold about 60 units/s and sink gently.
        const float heading = SignedHeading();
        const float wantedHeading = std::clamp(-body->Position().x * 0.5f, -20.0f, 20.0f);
        const float wantedBank = std::clamp(0.02f * (wantedHeading - heading), -0.3f, 0.3f);
        roll = std::clamp(0.5f * (wantedBank - model->RollAngle()), -0.2f, 0.2f);
        throttle = std::clamp(0.1f * (60.0f - speed), -1.0f, 1.0f);
        const float wantedSink = altitude > 10 ? -4.0f : -1.0f;
        pitch = std::clamp(0.05f * (body->Velocity().y - wantedSink), -0.3f, 0.3f);
        if (altitude < 1.0f && Grounded()) phase = Phase::Rollout;
        break;
      }
      case Phase::Rollout:
        throttle = -1;
        brakes = true;
        if (speed < 1.0f) phase = Phase::Stopped;
        break;
      case Phase::Stopped:
        brakes = true;
        break;
    }
    model->Move(roll, pitch, 0, throttle, brakes);
  }

  float SignedHeading() const {
    const float h = tw::HeadingDegrees(body->Rotation());
    return h > 180 ? h - 360 : h;
  }

  bool Grounded() const {
    for (size_t i = 0; i < Object().ChildCount(); ++i)
      if (auto* w = Object().Child(i)->GetComponent<tw::WheelCollider>(); w && w->IsGrounded())
        return true;
    return false;
  }

  void TrackHeading() {
    const float heading = tw::HeadingDegrees(body->Rotation());
    float change = heading - lastHeading;
    if (change > 180) change -= 360;
    if (change < -180) change += 360;
    turned += change;
    lastHeading = heading;
  }

  AeroplaneController* model = nullptr;
  tw::RigidBody* body = nullptr;
  Phase phase = Phase::TakeOff;
  float lastHeading = 0, turned = 0, maxAltitude = 0;
};

TEST(Flight, TakesOffTurnsLandsAndStopsOnTheRunway) {
  RegisterGameTypes();
  tw::EngineHost engine;
  tw::LoadResult result = tw::StageSceneFile(engine, TILTWING_ASSETS_DIR "/scenes/airfield.json",
                                             TILTWING_ASSETS_DIR "/templates");
  ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
  engine.CommitStaged();
  GameObject& plane = *engine.Find("Plane");
  Pilot& pilot = plane.AddComponent<Pilot>();
  for (int frame = 0; frame < 60 * 300 && pilot.phase != Pilot::Phase::Stopped; ++frame)
    engine.Frame(1.0 / 60.0);

  EXPECT_GT(pilot.maxAltitude, 40.0f);  // took off and climbed
  EXPECT_GT(pilot.turned, 355.0f);      // a full turn
  ASSERT_EQ(pilot.phase, Pilot::Phase::Stopped);
  const auto& model = *plane.GetComponent<AeroplaneController>();
  const glm::vec3 at = plane.GetTransform().Position();
  EXPECT_LT(glm::length(plane.GetComponent<tw::RigidBody>()->Velocity()), 1.0f);
  // At rest on the ground the altitude is the world height, 0 or below: the landing rules see it.
  EXPECT_LE(model.Altitude(), 0.0f);
  // The airfield's runway is the runway template stretched to 90 by 8,000, from z -800 to 7,200.
  EXPECT_LT(std::abs(at.x), 45.0f) << "beside the runway";
  EXPECT_GT(at.z, -800.0f);
  EXPECT_LT(at.z, 7200.0f) << "past the runway's end";
}

}  // namespace
