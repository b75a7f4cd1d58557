// The trainer's wheel brakes in the shipped level scene: the air-brake button held on the runway
// stops a trainer rolling at 60 km/h within a short distance, without pitching onto its nose; let
// go, the wheels roll freely again.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/game_types.h"
#include "controls/aeroplane_user_control_4axis.h"
#include "level/aeroplane_controller.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"
#include "state/progress_keys.h"
#include "test_support.h"

namespace {

struct Classic1 {
  Classic1() {
    RegisterGameTypes();
    engine.GetPrefs().SetInt(keys::kMode, keys::kClassic);
    engine.GetPrefs().SetInt(keys::kLevelNo, 1);
    engine.Scenes().SetBuildList({{"Level", "scenes/level.json"}}, TILTWING_ASSETS_DIR);
    EXPECT_TRUE(engine.Scenes().LoadNow(engine, 0));
    engine.Frame(0.02);
    for (const char* ok : {"Canvas/ObjectiveDialog/OkButton", "Canvas/ControlDialog/ButtonsButton",
                           "Canvas/CalibrationDialog/OkButton"})
      Button(ok).Press();
    plane = engine.Find("Aircraft/Trainer");
    body = plane->GetComponent<tw::RigidBody>();
    model = plane->GetComponent<AeroplaneController>();
  }
  ~Classic1() { AeroplaneUserControl4Axis::baseMatrix = glm::mat4(1.0f); }
  tw::Button& Button(const char* path) { return *engine.Find(path)->GetComponent<tw::Button>(); }

  LogCapture quiet;
  tw::EngineHost engine;
  tw::GameObject* plane = nullptr;
  tw::RigidBody* body = nullptr;
  const AeroplaneController* model = nullptr;
};

TEST(WheelBrakes, StopATrainerRollingAt60KmhWithinAShortDistanceWithoutNosingOver) {
  Classic1 s;
  RunSeconds(s.engine, 1.0);  // settled on its wheels, the throttle shut
  const glm::vec3 forward = s.plane->GetTransform().Forward();
  const glm::vec3 start = s.plane->GetTransform().Position();
  s.body->SetVelocity(forward * (60.0f / 3.6f));
  s.Button("Canvas/Panel/AirBrake").Press();
  float noseDown = 0.0f, seconds = 0.0f;
  for (; glm::length(s.body->Velocity()) > 0.1f && seconds < 30.0f; seconds += 0.02f) {
    s.engine.Frame(0.02);
    noseDown = std::max(noseDown, s.model->PitchAngle());
  }
  const float distance = glm::dot(s.plane->GetTransform().Position() - start, forward);
  EXPECT_LT(seconds, 5.0f);
  EXPECT_GT(distance, 10.0f) << "an abrupt stop";
  EXPECT_LT(distance, 30.0f);
  EXPECT_LT(noseDown, glm::radians(2.0f));

  s.Button("Canvas/Panel/AirBrake").Release();
  s.engine.Frame(0.02);
  for (const tw::WheelCollider* w : tw::WheelsUnder(*s.plane)) {
    EXPECT_EQ(w->brakeTorque, 0.0f);
    EXPECT_GT(w->motorTorque, 0.0f);  // the flight model's free roll again
  }
}

}  // namespace
