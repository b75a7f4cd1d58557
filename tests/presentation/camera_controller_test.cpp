/*
 * Checks how CameraController takes over a vehicle's "campos" object, spins its first child about
 * the world vertical and steps a camera number through its children. The fixture builds one
 * vehicle and one controller; the tests call the controller, run frames and then read the
 * transforms back, because the turn builds up with scaled time and not in the call. The last test
 * loads such objects from JSON and works them through a Button's bindings.
 */
#include "presentation/camera_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/core/scene_loader.h"
#include "platform/ui/ui.h"
#include "test_support.h"

namespace {

using tw::GameObject;

// Compares axis by axis, so a failure shows which component is off. The tolerance is absolute.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A vehicle with camera positions: "campos" holds a pivot with a camera 5 units in front of it,
// and a second, fixed position.
struct VehicleFixture {
  // The vehicle has to be built first, since Find follows a slash-separated path down from it.
  explicit VehicleFixture(const glm::quat& attitude = glm::quat(1, 0, 0, 0)) {
    vehicle = MakeVehicle("Bus", attitude);
    pivot = vehicle->Find("campos/Pivot");
    camera = vehicle->Find("campos/Pivot/Camera");
    controller = &engine.CreateObject("Cameras").AddComponent<CameraController>();
  }
  // The order of creation matters: Pivot comes first, so it is the child of "campos" that spins,
  // and Fixed is the second position. With no attitude the pivot stands at (10, 3, -4) and its
  // camera at (10, 3, 1).
  GameObject* MakeVehicle(const std::string& name, const glm::quat& attitude) {
    GameObject& v = engine.CreateObject(name);
    v.GetTransform().SetPosition({10, 0, -4});
    v.GetTransform().SetRotation(attitude);
    GameObject& campos = engine.CreateObject("campos", &v);
    GameObject& p = engine.CreateObject("Pivot", &campos);
    p.GetTransform().SetLocalPosition({0, 3, 0});
    engine.CreateObject("Camera", &p).GetTransform().SetLocalPosition({0, 0, 5});
    engine.CreateObject("Fixed", &campos).GetTransform().SetLocalPosition({0, 2, -8});
    return &v;
  }
  glm::vec3 Position(GameObject* o) const { return o->GetTransform().Position(); }

  // The pointers below refer to objects made by this engine and must not be used after it is gone.
  tw::EngineHost engine;
  GameObject* vehicle;
  GameObject* pivot;
  GameObject* camera;
  CameraController* controller;
};

TEST(CameraController, SpinsTheFirstPositionClockwiseAt35DegreesPerSecond) {
  VehicleFixture f;
  const glm::vec3 pivotAt = f.Position(f.pivot);
  const glm::vec3 fixedAt = f.Position(f.vehicle->Find("campos/Fixed"));
  f.controller->RotateCam(f.vehicle);
  RunSeconds(f.engine, 1.0);
  // One second turns the camera's offset from (0, 0, 5) to about (2.87, 0, 4.10).
  const float a = glm::radians(35.0f);
  // The camera started 5 units along +z of the pivot; clockwise from above swings it to +x.
  ExpectNear(f.Position(f.camera) - pivotAt, {5 * std::sin(a), 0, 5 * std::cos(a)});
  // The pivot turns in place; the camera moves only because it is the pivot's child.
  ExpectNear(f.Position(f.pivot), pivotAt);
  EXPECT_NEAR(tw::HeadingDegrees(f.pivot->GetTransform().Rotation()), 35.0f, 1e-2f);
  // Fixed is a sibling of the pivot, so it would move if "campos" or the whole vehicle were turned
  // instead.
  ExpectNear(f.Position(f.vehicle->Find("campos/Fixed")), fixedAt);
  // Ten seconds in all give 10 × 35 = 350 degrees, just short of a full turn, so the heading has
  // not wrapped. The wider tolerance leaves room for rounding over 600 frames.
  RunSeconds(f.engine, 9.0);  // it never stops
  EXPECT_NEAR(tw::HeadingDegrees(f.pivot->GetTransform().Rotation()), 350.0f, 0.1f);
}

TEST(CameraController, SpinsAboutTheWorldVerticalOnATiltedVehicle) {
  // Pitch and roll make the pivot's own up axis differ from the world's, so a spin about the local
  // axis would fail here.
  VehicleFixture f(tw::EulerDegrees({15, 90, 20}));  // parked on a slope
  const glm::vec3 pivotAt = f.Position(f.pivot);
  const glm::vec3 offset = f.Position(f.camera) - pivotAt;
  const glm::quat attitude = f.pivot->GetTransform().Rotation();
  f.controller->RotateCam(f.vehicle);
  RunSeconds(f.engine, 2.0);
  // Two seconds at 35 degrees each. The spin stands on the left in the products below, which
  // applies it in world space after the attitude.
  const glm::quat spin = glm::angleAxis(glm::radians(70.0f), glm::vec3(0, 1, 0));
  ExpectNear(f.Position(f.pivot), pivotAt);
  ExpectNear(f.Position(f.camera) - pivotAt, spin * offset);
  // A quaternion and its negative are the same rotation, so the absolute dot product is compared
  // with 1.
  EXPECT_NEAR(std::abs(glm::dot(f.pivot->GetTransform().Rotation(), spin * attitude)), 1.0f, 1e-5f);
}

TEST(CameraController, OnlyRotateCamStartsTheSpinAndNothingStopsIt) {
  VehicleFixture f;
  const glm::quat still = f.pivot->GetTransform().Rotation();
  // SetDefaultCam only chooses the vehicle. The rotation is compared exactly, so even a tiny turn
  // would fail.
  f.controller->SetDefaultCam(f.vehicle);
  RunSeconds(f.engine, 1.0);
  EXPECT_EQ(f.controller->CamPositions(), f.vehicle->Find("campos"));
  EXPECT_FALSE(f.controller->IsSpinning());
  EXPECT_EQ(f.pivot->GetTransform().Rotation(), still);

  f.controller->RotateCam(f.vehicle);
  // The spin is switched on but advances by scaled time, which stands at zero here.
  f.engine.GetTime().timeScale = 0.0;
  RunSeconds(f.engine, 1.0);
  EXPECT_EQ(f.pivot->GetTransform().Rotation(), still);  // frozen

  // A later SetDefaultCam moves the spin over to the other vehicle's positions.
  GameObject* other = f.MakeVehicle("Van", glm::quat(1, 0, 0, 0));
  // No running time has passed since RotateCam, so the first pivot has never turned and can still
  // be compared exactly below. The Van gets the whole 35 degrees.
  f.controller->SetDefaultCam(other);
  f.engine.GetTime().timeScale = 1.0;
  RunSeconds(f.engine, 1.0);
  EXPECT_TRUE(f.controller->IsSpinning());
  EXPECT_EQ(f.pivot->GetTransform().Rotation(), still);
  EXPECT_NEAR(tw::HeadingDegrees(other->Find("campos/Pivot")->GetTransform().Rotation()), 35.0f,
              1e-2f);
}

TEST(CameraController, CamBtnClickCyclesOverThePositions) {
  VehicleFixture f;
  // With Pivot and Fixed this makes three positions. The number starts at 0, so four clicks give
  // 1, 2, then 0 by wrapping, then 1.
  f.engine.CreateObject("Third", f.vehicle->Find("campos"));
  f.controller->SetDefaultCam(f.vehicle);
  std::vector<int> seen;
  for (int i = 0; i < 4; ++i) {
    f.controller->CamBtnClick();
    seen.push_back(f.controller->CamNum());
  }
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 0, 1}));
}

// Each case misuses the controller in one way, then clicks three times and runs 60 frames.
// Whatever the mix of calls, one log line in total may come out and the camera number stays 0.
TEST(CameraController, MissingCameraPositionsAreReportedOnceAndChangeNothing) {
  struct Case {
    const char* name;
    void (*arrange)(VehicleFixture&);
    const char* report;
  };
  const Case cases[] = {
      {"click before any vehicle", [](VehicleFixture&) {}, "clicked before"},
      {"vehicle without campos",
       [](VehicleFixture& f) {
         f.engine.Destroy(*f.vehicle->Find("campos"));
         // A destroyed object lives until the frame is over, so a frame has to pass before the
         // controller looks for "campos".
         f.engine.Frame(1.0 / 60);
         f.controller->RotateCam(f.vehicle);
         f.controller->SetDefaultCam(f.vehicle);
       },
       "\"Bus\" has no child named \"campos\""},
      {"no vehicle at all", [](VehicleFixture& f) { f.controller->RotateCam(nullptr); },
       "no vehicle was given"},
      {"campos without children",
       [](VehicleFixture& f) {
         GameObject* campos = f.vehicle->Find("campos");
         f.engine.Destroy(*campos->Child(0));
         // Index 1 is still the second child, because the first is not removed before the next
         // frame.
         f.engine.Destroy(*campos->Child(1));
         f.engine.Frame(1.0 / 60);
         f.controller->RotateCam(f.vehicle);
       },
       "have no first child"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the fixture, so it already listens while the fixture is built and outlives
    // it.
    LogCapture log;
    VehicleFixture f;
    c.arrange(f);
    for (int i = 0; i < 3; ++i) f.controller->CamBtnClick();
    RunSeconds(f.engine, 1.0);
    // Fatal, because the checks below may read the first line, which must exist.
    ASSERT_EQ(log.lines.size(), 1u) << testing::PrintToString(log.lines);
    EXPECT_TRUE(log.Contains("data error: CameraController on \"Cameras\""));
    EXPECT_TRUE(log.Contains(c.report)) << log.lines[0];
    EXPECT_EQ(f.controller->CamNum(), 0);
  }
}

TEST(CameraController, ButtonsFromSceneDataPressTheirOwnObjectAndStartTheSpin) {
  // The scene data names component types and operations as text, so they have to be registered
  // before staging.
  RegisterGameTypes();
  tw::EngineHost engine;
  auto result = tw::StageScene(engine, nlohmann::json::parse(R"({"objects": [
    {"name": "Bus", "children": [{"name": "campos", "children": [{"name": "Pivot"}]}]},
    {"name": "Cameras", "components": [{"type": "CameraController"}]},
    {"name": "CamButton", "components": [{"type": "Button",
      "press": [{"target": "Cameras", "component": "CameraController", "op": "cambtnpressed",
                 "arg": {"object": "."}},
                {"target": "Cameras", "component": "CameraController", "op": "RotateCam",
                 "arg": {"object": "Bus"}}],
      "release": [{"target": "Cameras", "component": "CameraController",
                   "op": "cambtnUnpressed", "arg": {"object": "."}},
                  {"target": "Cameras", "component": "CameraController", "op": "CamBtnClick"}]
    }]}]})"),
                               "test.json", TILTWING_TEST_DATA "/templates");
  ASSERT_TRUE(result.ok) << (result.errors.empty() ? "" : result.errors[0]);
  engine.CommitStaged();
  GameObject* button = engine.Find("CamButton");
  button->GetComponent<tw::Button>()->Press();
  // The bindings target Cameras, yet the button shrinks: the object "." in the argument stands for
  // the button that holds the binding. The scale changes at once, without a frame.
  ExpectNear(button->GetTransform().LocalScale(), glm::vec3(0.8f));
  RunSeconds(engine, 1.0);
  // The same press also ran the second binding, whose argument names the Bus, so the spin has been
  // on for one second.
  EXPECT_NEAR(tw::HeadingDegrees(engine.Find("Bus/campos/Pivot")->GetTransform().Rotation()), 35.0f,
              1e-2f);
  button->GetComponent<tw::Button>()->Release();
  ExpectNear(button->GetTransform().LocalScale(), glm::vec3(1.0f));
}

}  // namespace
