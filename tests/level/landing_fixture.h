#pragma once
// A lesson with a green area 26 wide and 60 long round the origin, lying along z, on flat
// ground, and an aircraft on one wheel that a test puts somewhere with some velocity: the scene
// the cues on the way in to land are checked in.

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/follow_camera.h"
#include "platform/render/mesh.h"
#include "test_support.h"

struct LandingFixture {
  LandingFixture() {
    FlatGround(engine, 5000);
    tw::GameObject& levels = engine.CreateObject("Levels");
    tw::GameObject& lesson =
        engine.CreateObject("Lesson2", &engine.CreateObject("Training", &levels));
    engine.CreateObject("CheckPoints", &lesson);
    area = &engine.CreateObject("RunwayPark", &lesson);
    area->SetTag("runwaypark");
    area->GetTransform().SetLocalScale({26, 0.2f, 60});
    area->AddComponent<tw::Mesh>();
    aircraft = &engine.CreateObject("Aircraft");
    auto& airframe = aircraft->AddComponent<tw::Collider>();
    airframe.size = {8, 1.5f, 10};
    airframe.center = {0, 1.8f, 0};
    body = &aircraft->AddComponent<tw::RigidBody>();
    tw::GameObject& wheel = engine.CreateObject("Wheel", aircraft);
    wheel.GetTransform().SetLocalPosition({0, 0.4f, 0});
    auto& w = wheel.AddComponent<tw::WheelCollider>();
    w.suspensionDistance = 0.8f;
    camera = &engine.CreateObject("Camera").AddComponent<tw::FollowCamera>();
    camera->SetTarget(&engine.CreateObject("CameraTarget", aircraft));
  }
  // Puts the aircraft at `at` moving at `velocity` for a fifth of a second (on the ground the
  // wheels settle), then says whether `cue` shows.
  bool ShowsAt(const tw::Text& cue, glm::vec3 at, glm::vec3 velocity) {
    body->SetPosition(at);
    for (int i = 0; i < 10; ++i) {
      body->SetVelocity(velocity);
      engine.Frame(tw::Time::kFixedDelta);
    }
    return cue.Object().ActiveSelf();
  }

  tw::EngineHost engine;
  tw::GameObject *area = nullptr, *aircraft = nullptr;
  tw::RigidBody* body = nullptr;
  tw::FollowCamera* camera = nullptr;
};
