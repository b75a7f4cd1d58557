#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"
#include "test_support.h"

namespace {

using tw::Collider;
using tw::ColliderShape;
using Engine = tw::EngineHost;
using tw::GameObject;
using tw::RigidBody;

constexpr double kStep = tw::Time::kFixedDelta;

// Writes every contact its object hears into a shared journal.
class ContactLog : public tw::Behaviour {
 public:
  explicit ContactLog(std::vector<std::string>& j) : journal(j) {}
  void OnTriggerEnter(GameObject& o) override { Note("enter", o); }
  void OnTriggerStay(GameObject& o) override { Note("stay", o); }
  void OnTriggerExit(GameObject& o) override { Note("exit", o); }
  void OnCollisionEnter(GameObject& o) override { Note("hit", o); }
  void Note(const char* what, GameObject& o) {
    journal.push_back(Object().Name() + " " + what + " " + o.Name());
  }
  std::vector<std::string>& journal;
};

class Physics : public ::testing::Test {
 protected:
  GameObject& Ground(float y = 0.0f) {
    GameObject& g = engine.CreateObject("ground");
    g.GetTransform().SetPosition({0, y, 0});
    auto& c = g.AddComponent<Collider>();
    c.shape = ColliderShape::Mesh;
    c.vertices = {{-500, 0, -500}, {500, 0, -500}, {500, 0, 500}, {-500, 0, 500}};
    c.triangles = {0, 2, 1, 0, 3, 2};
    return g;
  }
  GameObject& Box(const std::string& name, glm::vec3 at, glm::vec3 size, bool trigger = false) {
    GameObject& o = engine.CreateObject(name);
    o.GetTransform().SetPosition(at);
    auto& c = o.AddComponent<Collider>();
    c.size = size;
    c.isTrigger = trigger;
    return o;
  }
  RigidBody& Ball(glm::vec3 at, bool gravity = true) {
    GameObject& o = engine.CreateObject("ball");
    o.GetTransform().SetPosition(at);
    auto& c = o.AddComponent<Collider>();
    c.shape = ColliderShape::Sphere;
    auto& b = o.AddComponent<RigidBody>();
    if (!gravity) b.Object().GetEngine().Physics().SetGravity({0, 0, 0});
    return b;
  }
  // A 2 x 4 m hull above four wheels, dropped from 1 m.
  std::pair<RigidBody&, std::vector<tw::WheelCollider*>> Cart() {
    GameObject& cart = engine.CreateObject("cart");
    cart.GetTransform().SetPosition({0, 1, 0});
    auto& body = cart.AddComponent<RigidBody>();
    body.SetAngularDrag(0.5f);
    GameObject& hull = engine.CreateObject("hull", &cart);
    hull.GetTransform().SetLocalPosition({0, 1.0f, 0});
    hull.AddComponent<Collider>().size = {2, 0.5f, 4};
    std::vector<tw::WheelCollider*> wheels;
    for (glm::vec3 at : {glm::vec3(-1, 0.4f, 1.5f), glm::vec3(1, 0.4f, 1.5f),
                         glm::vec3(-1, 0.4f, -1.5f), glm::vec3(1, 0.4f, -1.5f)}) {
      GameObject& w = engine.CreateObject("wheel", &cart);
      w.GetTransform().SetLocalPosition(at);
      wheels.push_back(&w.AddComponent<tw::WheelCollider>());
    }
    return {body, wheels};
  }
  // The name of what a ray straight down from `from` hits first, "" for nothing.
  std::string Below(glm::vec3 from) {
    tw::RayHit hit;
    return engine.Physics().Raycast(from, {0, -1, 0}, tw::kUnlimitedRay, hit) ? hit.object->Name()
                                                                              : "";
  }
  void Steps(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(kStep);
  }
  Engine engine;
  std::vector<std::string> journal;
};

// ---- motion ----

TEST_F(Physics, DragScalesVelocityByOneOverOnePlusDragTimesStep) {
  float x = 0.0f;
  for (float drag : {-1.0f, 0.0f, 0.5f, 1.0f, 6.0f}) {
    RigidBody& b = Ball({x += 10.0f, 0, 0}, false);
    b.SetDrag(drag);
    b.SetAngularDrag(drag);
    b.SetVelocity({10, 0, 0});
    b.SetAngularVelocity({0, 2, 0});
    Steps(1);
    const float k = 1.0f / (1.0f + std::max(drag, 0.0f) * float(kStep));  // no negative drag
    EXPECT_NEAR(b.Velocity().x, 10.0f * k, 1e-4f) << "drag " << drag;
    EXPECT_NEAR(b.AngularVelocity().y, 2.0f * k, 1e-4f) << "drag " << drag;
    engine.Destroy(b.Object());
  }
}

TEST_F(Physics, ForcesAndTorquesActOverOneStepOnly) {
  RigidBody& b = Ball({0, 0, 0}, false);
  Steps(1);
  b.AddForce({0, 0, 4});  // mass 1: 4 m/s² for 0.02 s
  b.AddTorque({0, 1, 0});
  Steps(1);
  EXPECT_NEAR(b.Velocity().z, 0.08f, 1e-5f);
  EXPECT_GT(b.AngularVelocity().y, 0.0f);  // a turn about +y
  Steps(1);
  EXPECT_NEAR(b.Velocity().z, 0.08f, 1e-5f);
}

TEST_F(Physics, ABodyRestsOnTheGroundAndFollowsTeleports) {
  Ground();
  RigidBody& b = Ball({0, 3, 0});
  Steps(150);
  EXPECT_NEAR(b.Position().y, 0.5f, 0.02f);
  EXPECT_LT(glm::length(b.Velocity()), 0.05f);

  b.Object().GetTransform().SetPosition({20, 5, 0});  // game code moves the object
  Steps(1);
  EXPECT_NEAR(b.Position().x, 20.0f, 1e-3f);
  EXPECT_GT(b.Position().y, 4.9f);
}

TEST_F(Physics, KinematicBodiesIgnoreGravityUntilSwitchedBack) {
  RigidBody& b = Ball({0, 10, 0});
  b.SetKinematic(true);
  Steps(20);
  EXPECT_FLOAT_EQ(b.Position().y, 10.0f);
  b.SetKinematic(false);
  Steps(40);
  EXPECT_LT(b.Position().y, 8.0f);
}

// A kinematic body goes where its object is put: a velocity set on it does not carry into the
// next step, where it would push whatever it touches.
TEST_F(Physics, KinematicBodiesKeepNoVelocityOfTheirOwn) {
  RigidBody& b = Ball({0, 10, 0});
  b.SetKinematic(true);
  Steps(1);
  b.SetVelocity({5, 0, 0});
  Steps(1);
  EXPECT_LT(glm::length(b.Velocity()), 1e-4f);
  EXPECT_FLOAT_EQ(b.Position().x, 0.0f);
}

TEST_F(Physics, InverseTransformDirectionUsesTheBodysAxes) {
  RigidBody& b = Ball({0, 0, 0}, false);
  b.SetRotation(tw::EulerDegrees({0, 90, 0}));  // nose along +x
  glm::vec3 local = b.InverseTransformDirection({1, 0, 0});
  EXPECT_NEAR(local.z, 1.0f, 1e-5f);
}

// ---- contacts ----

TEST_F(Physics, TriggerReportsEnterStayExitToBothSides) {
  Box("ring", {0, 5, 0}, {4, 1, 4}, true).AddComponent<ContactLog>(journal);
  RigidBody& b = Ball({0, 10, 0});
  b.Object().AddComponent<ContactLog>(journal);
  Steps(200);
  auto count = [&](const char* line) { return std::count(journal.begin(), journal.end(), line); };
  EXPECT_EQ(count("ball enter ring"), 1);
  EXPECT_EQ(count("ring enter ball"), 1);
  EXPECT_GE(count("ball stay ring"), 3);
  EXPECT_EQ(count("ball stay ring"), count("ring stay ball"));
  EXPECT_EQ(count("ball exit ring"), 1);
  EXPECT_EQ(count("ring exit ball"), 1);
  ASSERT_EQ(journal.size(), 4 + 2 * size_t(count("ball stay ring")));
  EXPECT_NE(journal.front().find("enter"), std::string::npos);
  EXPECT_NE(journal.back().find("exit"), std::string::npos);
}

// What a level's set-up does: time stands still behind the objective until the player is ready.
class FreezeOnStart : public tw::Behaviour {
 public:
  void Start() override { GetEngine().GetTime().timeScale = 0.0; }
};

TEST_F(Physics, ASceneThatFreezesTimeInStartRunsNoStepBehindItsSetUp) {
  // The aircraft starts inside a trigger; the scene before ran at time scale 1, and the first
  // frame is a slow one (8 steps' worth).
  Box("ring", {0, 0, 0}, {4, 4, 4}, true).AddComponent<ContactLog>(journal);
  Ball({0, 0, 0}, false).Object().AddComponent<FreezeOnStart>();
  engine.Frame(8 * kStep);
  engine.Frame(kStep);
  EXPECT_TRUE(journal.empty()) << journal[0];
  EXPECT_EQ(engine.GetTime().time, 0.0);
  engine.GetTime().timeScale = 1.0;  // the set-up ends
  engine.Frame(kStep);
  EXPECT_EQ(journal, std::vector<std::string>{"ring enter ball"});
}

TEST_F(Physics, LeavingATriggerByDeactivationOrDestructionTellsTheOtherSide) {
  for (bool destroy : {false, true}) {
    journal.clear();
    GameObject& area = Box("area", {0, 0, 0}, {10, 10, 10}, true);
    RigidBody& b = Ball({0, 0, 0}, false);
    b.Object().AddComponent<ContactLog>(journal);
    Steps(2);
    ASSERT_EQ(journal.back(), "ball stay area");
    if (destroy)
      engine.Destroy(area);
    else
      area.SetActive(false);
    engine.Frame(0.0);
    EXPECT_EQ(journal.back(), "ball exit area") << (destroy ? "destroyed" : "deactivated");
    Steps(2);
    EXPECT_EQ(journal.back(), "ball exit area");
    engine.Destroy(b.Object());
    if (!destroy) engine.Destroy(area);
    engine.Frame(0.0);
  }
}

TEST_F(Physics, CollisionBeginIsReportedOnceWhileTheBodiesTouch) {
  Ground();
  Box("building", {0, 1, 0}, {2, 2, 2}).AddComponent<ContactLog>(journal);
  RigidBody& b = Ball({0, 4, 0});
  b.Object().AddComponent<ContactLog>(journal);
  Steps(200);
  EXPECT_EQ(journal, (std::vector<std::string>{"ball hit building", "building hit ball"}));
  EXPECT_NEAR(b.Position().y, 2.5f, 0.05f);  // resting on the roof
}

TEST_F(Physics, KinematicBodiesEnterStaticTriggers) {
  Box("gate", {0, 0, 10}, {4, 4, 1}, true).AddComponent<ContactLog>(journal);
  RigidBody& car = Ball({0, 0, 0});
  car.SetKinematic(true);
  for (int i = 0; i < 30; ++i) {
    car.Object().GetTransform().SetPosition({0, 0, float(i)});
    Steps(1);
  }
  EXPECT_NE(std::find(journal.begin(), journal.end(), "gate enter ball"), journal.end());
}

// ---- ray casts ----

TEST_F(Physics, RayCastsReportTheFirstColliderBelow) {
  Ground(-90.0f);
  Box("roof", {50, -60, 0}, {4, 2, 4});
  Box("ring", {0, -40, 0}, {4, 4, 4}, true);  // triggers are not hit
  tw::RayHit hit;
  ASSERT_TRUE(engine.Physics().Raycast({0, 0, 0}, {0, -1, 0}, tw::kUnlimitedRay, hit));
  EXPECT_EQ(hit.object->Name(), "ground");
  EXPECT_NEAR(hit.distance, 90.0f, 1e-3f);
  EXPECT_NEAR(hit.point.y, -90.0f, 1e-3f);
  ASSERT_TRUE(engine.Physics().Raycast({50, 0, 0}, {0, -2, 0}, tw::kUnlimitedRay, hit));
  EXPECT_EQ(hit.object->Name(), "roof");
  EXPECT_NEAR(hit.distance, 59.0f, 1e-2f);

  GameObject& tank = engine.CreateObject("tank");  // a capsule lying on its side
  tank.SetActive(false);
  tank.GetTransform().SetPosition({-50, -80, 0});
  tank.GetTransform().SetRotation(tw::EulerDegrees({0, 0, 90}));
  auto& capsule = tank.AddComponent<Collider>();
  capsule.shape = ColliderShape::Capsule;
  capsule.radius = 2;
  capsule.height = 10;
  tank.SetActive(true);
  ASSERT_TRUE(engine.Physics().Raycast({-48, 0, 0}, {0, -1, 0}, tw::kUnlimitedRay, hit));
  EXPECT_EQ(hit.object->Name(), "tank");
  EXPECT_NEAR(hit.distance, 78.0f, 1e-2f);
}

TEST_F(Physics, RaysStartingInsideOrBelowAColliderDoNotReportIt) {
  Ground(0.0f);
  Box("hangar", {0, 0, 0}, {20, 20, 20});
  tw::RayHit hit;
  const struct {
    glm::vec3 origin, direction;
    float length;
  } misses[] = {
      {{30, -5, 0}, {0, -1, 0}, tw::kUnlimitedRay},  // beneath the ground, going down
      {{0, 2, 0}, {0, -1, 0}, 1.0f},                 // inside the hangar, short of the floor
      {{30, 5, 0}, {0, -1, 0}, 4.0f},                // too short to reach the ground
      {{30, 5, 0}, {0, 0, 0}, 10.0f},                // no direction
  };
  for (const auto& ray : misses)
    EXPECT_FALSE(engine.Physics().Raycast(ray.origin, ray.direction, ray.length, hit))
        << ray.origin.x << " " << ray.origin.y;
}

TEST_F(Physics, APlaneMeetsRaysAtItsExactDistanceAndOnlyWhenTheyCrossIt) {
  GameObject& g = engine.CreateObject("plane");
  g.GetTransform().SetPosition({0, -2, 0});
  g.GetTransform().SetRotation(tw::EulerDegrees({0, 0, 10}));  // a slope
  g.AddComponent<Collider>().shape = ColliderShape::Plane;
  Box("shed", {-40, -1.5f, 0}, {4, 4, 4});
  tw::RayHit hit;
  ASSERT_TRUE(engine.Physics().Raycast({0, 8, 0}, {0, -1, 0}, tw::kUnlimitedRay, hit));
  EXPECT_EQ(hit.object->Name(), "plane");
  EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
  // Straight down at x = 20 the slope lies 20 tan(10 deg) higher; at -40 the shed comes first.
  ASSERT_TRUE(engine.Physics().Raycast({20, 8, 0}, {0, -1, 0}, tw::kUnlimitedRay, hit));
  EXPECT_NEAR(hit.point.y, -2.0f + 20.0f * std::tan(glm::radians(10.0f)), 1e-3f);
  ASSERT_TRUE(engine.Physics().Raycast({-40, 8, 0}, {0, -1, 0}, tw::kUnlimitedRay, hit));
  EXPECT_EQ(hit.object->Name(), "shed");
  EXPECT_FALSE(engine.Physics().Raycast({0, 8, 0}, {1, 0, 0}, 30.0f, hit));  // along it
  EXPECT_FALSE(engine.Physics().Raycast({0, 8, 0}, {0, -1, 0}, 9.0f, hit));  // short of it
  EXPECT_FALSE(engine.Physics().Raycast({0, -5, 0}, {0, -1, 0}, tw::kUnlimitedRay, hit));
}

TEST_F(Physics, ARayCanLeaveOutItsCastersOwnCollider) {
  GameObject& car = Box("car", {0, 1, 0}, {2, 1.4f, 4});
  Box("bus", {0, 1, 10}, {2.6f, 2.8f, 10});
  tw::RayHit hit;
  ASSERT_TRUE(engine.Physics().Raycast({0, 1, -5}, {0, 0, 1}, 20.0f, hit));
  EXPECT_EQ(hit.object->Name(), "car");
  ASSERT_TRUE(engine.Physics().Raycast({0, 1, -5}, {0, 0, 1}, 20.0f, hit, &car));
  EXPECT_EQ(hit.object->Name(), "bus");
  EXPECT_NEAR(hit.distance, 10.0f, 1e-3f);
}

TEST_F(Physics, ARaysOnlyColliderIsSeenByRaysWhileBodiesAndWheelsPassThrough) {
  Ground();
  GameObject& line = Box("stop line", {0, 1, 5}, {6, 2, 0.4f});
  line.GetComponent<Collider>()->raysOnly = true;
  tw::RayHit hit;
  ASSERT_TRUE(engine.Physics().Raycast({0, 1, 0}, {0, 0, 1}, 10.0f, hit));
  EXPECT_EQ(hit.object->Name(), "stop line");
  EXPECT_NEAR(hit.distance, 4.8f, 1e-3f);
  RigidBody& ball = Ball({0, 1, 2}, false);
  ball.SetVelocity({0, 0, 5});
  ball.Object().AddComponent<ContactLog>(journal);
  Steps(100);
  EXPECT_GT(ball.Position().z, 10.0f);
  EXPECT_TRUE(journal.empty());
}

// ---- wheels ----

TEST_F(Physics, WheelsCarryABodyAndTheMotorDrivesItForward) {
  Ground();
  auto [body, wheels] = Cart();
  GameObject& cart = body.Object();
  Steps(150);
  EXPECT_LT(cart.GetTransform().Position().y, 0.0f);  // the suspension is compressed
  EXPECT_GT(cart.GetTransform().Position().y, -0.3f);
  EXPECT_TRUE(wheels[0]->IsGrounded());
  EXPECT_LT(glm::length(body.Velocity()), 0.05f);

  for (auto* w : wheels) w->motorTorque = 2.0f;
  Steps(100);
  EXPECT_GT(body.Velocity().z, 1.0f);
  EXPECT_NEAR(body.Velocity().x, 0.0f, 0.05f);
}

// Wheels meet a plane outside the broadphase: they carry a body at the same height as on a mesh
// of the same ground.
TEST_F(Physics, WheelsRestOnAPlaneAsOnAMeshGround) {
  float rest[2];
  for (int plane = 0; plane < 2; ++plane) {
    GameObject* ground = &Ground();
    if (plane) {
      engine.Destroy(*ground);
      ground = &engine.CreateObject("plane");
      ground->AddComponent<Collider>().shape = ColliderShape::Plane;
    }
    auto [body, wheels] = Cart();
    Steps(150);
    EXPECT_TRUE(wheels[0]->IsGrounded());
    rest[plane] = body.Position().y;
    engine.Destroy(body.Object());
    engine.Destroy(*ground);
    Steps(1);
  }
  EXPECT_NEAR(rest[0], rest[1], 1e-3f);
}

// A trigger volume around the wheels (a landing area, a gate) is no ground, and hides none: the
// wheels still stand on the ground inside it, wherever the broadphase keeps the volumes.
TEST_F(Physics, WheelsStandOnTheGroundInsideTriggerVolumes) {
  Ground();
  for (int i = 0; i < 4; ++i)
    Box("area " + std::to_string(i), {0, 0.5f * i, 0}, {8.0f + i, 3, 8.0f + i}, true);
  auto [body, wheels] = Cart();
  Steps(150);
  for (auto* w : wheels) EXPECT_TRUE(w->IsGrounded());
  EXPECT_GT(body.Position().y, -0.3f);
  EXPECT_LT(glm::length(body.Velocity()), 0.05f);
}

// High above everything the wheels' surroundings are found empty once for many steps; ground that
// appears beneath them meanwhile still carries them.
TEST_F(Physics, WheelsLandOnGroundPlacedBeneathThemMidFall) {
  Ground(-200.0f);
  auto [body, wheels] = Cart();
  body.SetPosition({0, 6, 0});
  Steps(5);
  for (auto* w : wheels) EXPECT_FALSE(w->IsGrounded());
  Box("deck", {0, -5, 0}, {40, 10, 40});
  Steps(300);
  for (auto* w : wheels) EXPECT_TRUE(w->IsGrounded());
  EXPECT_GT(body.Position().y, -0.3f);
}

// Wheels with nothing in reach are passed over in a step; they still come down on whatever ground
// there is, and carry the body as after a short drop.
TEST_F(Physics, WheelsFallingFromHighAreUngroundedUntilTheyLandOnAnyGround) {
  float rest = 0.0f;
  for (const char* kind : {"short drop", "mesh", "plane", "box"}) {
    SCOPED_TRACE(kind);
    GameObject* ground = nullptr;
    if (std::string(kind) == "plane") {
      ground = &engine.CreateObject("plane");
      ground->AddComponent<Collider>().shape = ColliderShape::Plane;
    } else if (std::string(kind) == "box") {
      ground = &Box("box", {0, -5, 0}, {40, 10, 40});
    } else {
      ground = &Ground();
    }
    auto [body, wheels] = Cart();
    if (std::string(kind) != "short drop") body.SetPosition({0, 6, 0});
    Steps(30);
    if (std::string(kind) != "short drop") {
      for (auto* w : wheels) EXPECT_FALSE(w->IsGrounded());
      EXPECT_NEAR(body.Velocity().y, -9.81f * 30 * kStep, 0.2f);
    }
    Steps(300);
    for (auto* w : wheels) EXPECT_TRUE(w->IsGrounded());
    if (std::string(kind) == "short drop") rest = body.Position().y;
    EXPECT_NEAR(body.Position().y, rest, 1e-3f);
    EXPECT_LT(glm::length(body.Velocity()), 0.05f);
    engine.Destroy(body.Object());
    engine.Destroy(*ground);
    Steps(1);
  }
}

// A body a clear metre above a plane is not tested against it; back down, it touches it anew.
TEST_F(Physics, ABodyThatLeavesAPlaneAndComesBackTouchesItAgain) {
  GameObject& floor = engine.CreateObject("floor");
  floor.AddComponent<Collider>().shape = ColliderShape::Plane;
  floor.AddComponent<ContactLog>(journal);
  RigidBody& b = Ball({0, 3, 0});
  Steps(100);
  b.Object().GetTransform().SetPosition({0, 6, 0});
  Steps(150);
  EXPECT_EQ(journal, (std::vector<std::string>{"floor hit ball", "floor hit ball"}));
  EXPECT_NEAR(b.Position().y, 0.5f, 0.02f);
}

// ---- switching parts of a running body off and on ----

TEST_F(Physics, APartSwitchedOffLeavesTheBodysShapeAndTheBodyKeepsGoing) {
  RigidBody& b = Ball({0, 0, 0}, false);
  GameObject& wing = engine.CreateObject("wing", &b.Object());
  wing.GetTransform().SetLocalPosition({5, 0, 0});
  wing.AddComponent<Collider>().size = {4, 0.2f, 1};
  b.SetVelocity({0, 0, 1});
  Steps(1);
  EXPECT_EQ(Below({5, 10, b.Position().z}), "ball");  // a body's parts are hit as the body
  wing.SetActive(false);
  Steps(1);
  EXPECT_EQ(Below({5, 10, b.Position().z}), "");
  EXPECT_EQ(Below({0, 10, b.Position().z}), "ball");
  EXPECT_NEAR(b.Velocity().z, 1.0f, 1e-4f);
  wing.SetActive(true);
  Steps(1);
  EXPECT_EQ(Below({5, 10, b.Position().z}), "ball");
  EXPECT_NEAR(b.Velocity().z, 1.0f, 1e-4f);
}

TEST_F(Physics, WheelsSwitchedOffLetTheHullDownAndSwitchedBackOnCarryItAgain) {
  Ground();
  auto [body, wheels] = Cart();
  Steps(150);
  const float onWheels = body.Position().y;
  for (auto* w : wheels) w->SetEnabled(false);
  Steps(150);
  EXPECT_NEAR(body.Position().y, -0.75f, 0.05f);  // the hull's underside on the ground
  EXPECT_FALSE(wheels[0]->IsGrounded());
  for (auto* w : wheels) w->SetEnabled(true);
  body.SetPosition({0, 1, 0});  // lifted clear: the wheels' mounts sit below the hull's underside
  Steps(150);
  EXPECT_NEAR(body.Position().y, onWheels, 0.05f);
  EXPECT_TRUE(wheels[0]->IsGrounded());
}

TEST_F(Physics, ABodySwitchedOffStandsAsSceneryAndSwitchedOnMovesOnWithItsVelocity) {
  RigidBody& b = Ball({0, 0, 0}, false);
  b.SetVelocity({2, 0, 0});
  Steps(1);
  b.SetEnabled(false);
  const glm::vec3 at = b.Object().GetTransform().Position();
  Steps(10);
  EXPECT_EQ(b.Object().GetTransform().Position(), at);
  EXPECT_EQ(Below(at + glm::vec3(0, 10, 0)), "ball");  // its collider stays, as scenery
  b.SetEnabled(true);
  Steps(1);
  EXPECT_NEAR(b.Velocity().x, 2.0f, 1e-4f);
  EXPECT_GT(b.Object().GetTransform().Position().x, at.x);
}

// ---- scene data ----

TEST(PhysicsData, ColliderShapeErrorsAreDataErrorsAndTheColliderIsSkipped) {
  LogCapture log;
  Engine engine;
  GameObject& o = engine.CreateObject("field");
  o.SetActive(false);  // fields are set before the collider first runs, as scene data does
  auto& c = o.AddComponent<Collider>();
  c.shape = ColliderShape::Mesh;
  c.vertices = {{0, 0, 0}, {1, 0, 0}};
  c.triangles = {0, 1, 2};
  o.SetActive(true);
  engine.Frame(kStep);
  EXPECT_TRUE(log.Contains("data error: field: Collider: triangle index 2 is outside the 2"));
  EXPECT_EQ(engine.Physics().ObjectCount(), 0u);
}

}  // namespace
