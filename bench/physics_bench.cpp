// One physics step of an aircraft flying over a level's colliders, contact dispatch included.
//   tiltwing_bench --benchmark_filter=PhysicsStep   (goal <= 10 us at 200 buildings and 50
//                                                    checkpoints; growth well below linear in
//                                                    the number of buildings)
// The aircraft circles the field through a ring of checkpoint triggers, so it keeps entering,
// staying in and leaving them, and casts the flight model's altitude ray every step.
#include <benchmark/benchmark.h>

#include <cmath>

#include "app/game_types.h"
#include "level/aeroplane_controller.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"

namespace {

constexpr float kCircle = 400.0f;  // radius of the aircraft's circuit
constexpr float kSpeed = 60.0f;

// Holds the aircraft on its circuit and runs the flight model, as the input behaviour would.
class Circuit : public tw::Behaviour {
 public:
  void FixedUpdate() override {
    auto* body = Object().GetComponent<tw::RigidBody>();
    const glm::vec3 p = body->Position();
    const glm::vec3 flat(p.x, 0.0f, p.z);
    const glm::vec3 along = glm::normalize(glm::vec3(-p.z, 0.0f, p.x));
    const glm::vec3 inward = -glm::normalize(flat) * (glm::length(flat) - kCircle);
    body->SetVelocity(along * kSpeed + inward + glm::vec3(0, 60.0f - p.y, 0));
    Object().GetComponent<AeroplaneController>()->Move(0, 0, 0, 0.5f, false);
  }
};

// Counts trigger contacts so the dispatch has a receiver, as the contact rules would.
class ContactCounter : public tw::Behaviour {
 public:
  void OnTriggerEnter(tw::GameObject&) override { ++contacts; }
  void OnTriggerStay(tw::GameObject&) override { ++contacts; }
  void OnTriggerExit(tw::GameObject&) override { ++contacts; }
  long contacts = 0;
};

tw::Collider& AddBox(tw::GameObject& o, glm::vec3 size, bool trigger) {
  o.SetActive(false);
  auto& c = o.AddComponent<tw::Collider>();
  c.size = size;
  c.isTrigger = trigger;
  return c;
}

void BuildField(tw::Engine& engine, int buildings, int checkpoints) {
  tw::GameObject& ground = engine.CreateObject("Ground");
  ground.SetActive(false);
  ground.AddComponent<tw::Collider>().shape = tw::ColliderShape::Plane;
  ground.SetActive(true);
  tw::GameObject& runway = engine.CreateObject("Runway");
  runway.SetActive(false);
  auto& strip = runway.AddComponent<tw::Collider>();
  strip.shape = tw::ColliderShape::Mesh;
  strip.vertices = {{-30, 0.01f, -600}, {30, 0.01f, -600}, {30, 0.01f, 600}, {-30, 0.01f, 600}};
  strip.triangles = {0, 2, 1, 0, 3, 2};
  runway.SetActive(true);
  // Buildings in a square grid across the field, off the circuit's path.
  const int side = static_cast<int>(std::ceil(std::sqrt(float(buildings))));
  for (int i = 0; i < buildings; ++i) {
    tw::GameObject& b = engine.CreateObject("Building");
    b.GetTransform().SetPosition(
        {-900.0f + 1800.0f * (i % side) / side, 10.0f, -900.0f + 1800.0f * (i / side) / side});
    AddBox(b, {12, 20, 12}, false);
    b.SetActive(true);
  }
  for (int i = 0; i < checkpoints; ++i) {
    const float a = 6.2831853f * i / checkpoints;
    tw::GameObject& ring = engine.CreateObject("CheckPoint");
    ring.GetTransform().SetPosition({kCircle * std::cos(a), 60.0f, kCircle * std::sin(a)});
    AddBox(ring, {12, 12, 12}, true);
    ring.SetActive(true);
  }
}

tw::GameObject& BuildAircraft(tw::Engine& engine) {
  tw::GameObject& plane = engine.CreateObject("Plane");
  plane.SetActive(false);
  plane.GetTransform().SetPosition({kCircle, 60.0f, 0.0f});
  auto& hull = plane.AddComponent<tw::Collider>();
  hull.size = {8, 1.5f, 10};
  hull.center = {0, 1.8f, 0};
  plane.AddComponent<tw::RigidBody>().SetDrag(0.1f);
  plane.AddComponent<AeroplaneController>();
  plane.AddComponent<ContactCounter>();
  plane.AddComponent<Circuit>();
  for (glm::vec3 at :
       {glm::vec3(0, 0.4f, 3.5f), glm::vec3(-1.6f, 0.4f, -1), glm::vec3(1.6f, 0.4f, -1)}) {
    tw::GameObject& wheel = engine.CreateObject("Wheel", &plane);
    wheel.GetTransform().SetLocalPosition(at);
    wheel.AddComponent<tw::WheelCollider>().suspensionDistance = 0.8f;
  }
  plane.SetActive(true);
  return plane;
}

void PhysicsStep(benchmark::State& state) {
  RegisterGameTypes();
  tw::EngineHost engine;
  engine.Physics().SetGravity({0, 0, 0});  // the circuit holds the height
  BuildField(engine, static_cast<int>(state.range(0)), 50);
  tw::GameObject& plane = BuildAircraft(engine);
  for (int i = 0; i < 100; ++i) engine.Frame(tw::Time::kFixedDelta);  // settle, warm caches
  plane.GetComponent<ContactCounter>()->contacts = 0;
  for (auto _ : state) engine.Frame(tw::Time::kFixedDelta);
  state.counters["colliders"] = static_cast<double>(engine.Physics().ObjectCount());
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(plane.GetComponent<ContactCounter>()->contacts),
                         benchmark::Counter::kAvgIterations);
}
BENCHMARK(PhysicsStep)->Arg(50)->Arg(200)->Arg(800)->Arg(3200)->Unit(benchmark::kMicrosecond);

}  // namespace
