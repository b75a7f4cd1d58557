/*
 * Builds a small road scene in code, runs one engine frame, and checks the areas, dots and vehicle
 * marker that ShuttleMap has left in the MiniMap. The fixture's constructor does all the setup, so
 * a test starts with a map already filled. The test then switches scene objects on and off and
 * runs a second frame, which shows that the map follows the scene's current state.
 */
#include "traffic/shuttle_map.h"

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/render/mesh.h"
#include "traffic/shuttle_shift.h"

namespace {

using tw::GameObject;

// Two roads, a bay with one passenger, a served bay, a signal head showing green at its stop
// line, and the bus: the map shows what the scene holds, wherever it is.
struct SmallAirfield {
  SmallAirfield() {
    RegisterGameTypes();
    // An empty physics step keeps the simulation from moving the bus off the position checked
    // below.
    engine.SetPhysicsStep([](double) {});
    GameObject& roads = engine.CreateObject("Roads");
    Box("EastWest", roads, {0, 0, 0}, {100, 0.04f, 10});
    Box("NorthSouth", roads, {50, 0, 40}, {10, 0.04f, 80})
        .GetTransform()
        .SetLocalRotation(tw::EulerDegrees({0, 90, 0}));
    engine.CreateObject("Lamp", &roads);  // no mesh: no road
    GameObject& bays = engine.CreateObject("Bays");
    waiting = Bay("Bay1", bays, {20, 0, 10}, true);
    served = Bay("Bay2", bays, {-20, 0, 10}, false);
    GameObject& junctions = engine.CreateObject("Junctions");
    // The inner call creates Chowk first, giving the path Junctions/Chowk/Head0 that the test
    // later looks up.
    GameObject& head = engine.CreateObject("Head0", &engine.CreateObject("Chowk", &junctions));
    for (const char* lamp : {"Red", "Yellow", "Green"})
      engine.CreateObject(lamp, &head).SetActive(std::string(lamp) == "Green");
    GameObject& line = engine.CreateObject("StopLine", &head);
    line.SetTag("sigstop");
    line.GetTransform().SetPosition({45, 0, -2.5f});
    bus = &engine.CreateObject("Bus");
    bus->GetTransform().SetPosition({-30, 0.5f, -2.5f});
    bus->GetTransform().SetRotation(tw::EulerDegrees({0, 90, 0}));
    shift = &engine.CreateObject("Shift").AddComponent<ShuttleShift>();
    // Bay1 comes before Bay2 here, and the test expects their dots in that order.
    shift->bays = {waiting, served};
    map = &engine.CreateObject("Map").AddComponent<tw::MiniMap>();
    auto& drawer = map->Object().AddComponent<ShuttleMap>();
    // These pointers must be set before the first frame below, which fills the map.
    drawer.map = map;
    drawer.roads = &roads;
    drawer.junctions = &junctions;
    drawer.shift = shift;
    drawer.bus = bus;
    engine.Frame(0.02);
  }
  GameObject& Box(const char* name, GameObject& parent, glm::vec3 at, glm::vec3 size) {
    GameObject& o = engine.CreateObject(name, &parent);
    o.GetTransform().SetPosition(at);
    auto& mesh = o.AddComponent<tw::Mesh>();
    mesh.shape = "box";
    mesh.size = size;
    return o;
  }
  GameObject* Bay(const char* name, GameObject& parent, glm::vec3 at, bool waits) {
    GameObject& bay = engine.CreateObject(name, &parent);
    bay.GetTransform().SetPosition(at);
    // Only the inner Passenger0 is switched; its parent stays active either way.
    engine.CreateObject("Passenger0", &engine.CreateObject("passenger", &bay)).SetActive(waits);
    return &bay;
  }

  // The engine creates the objects; the raw pointers below merely refer to them and are set in the
  // constructor.
  tw::EngineHost engine;
  GameObject *waiting, *served, *bus;
  ShuttleShift* shift;
  tw::MiniMap* map;
};

TEST(ShuttleMap, ShowsTheRoadsBaysLightsAndBusOfTheScene) {
  SmallAirfield s;
  ASSERT_EQ(s.map->areas.size(), 2u);
  EXPECT_EQ(s.map->areas[0].centre, glm::vec2(0, 0));
  // Half extents: the 100 by 10 box gives 50 along x and 5 along z.
  EXPECT_EQ(s.map->areas[0].halfX, glm::vec2(50, 0));
  EXPECT_EQ(s.map->areas[0].halfZ, glm::vec2(0, 5));
  // Turned a quarter: its 80 along z now lie along x.
  EXPECT_NEAR(s.map->areas[1].halfZ.x, 40.0f, 1e-4f);
  // The same turn takes its width of 10 to -z, hence -5.
  EXPECT_NEAR(s.map->areas[1].halfX.y, -5.0f, 1e-4f);

  ShuttleMap& drawer = *s.map->Object().GetComponent<ShuttleMap>();
  ASSERT_EQ(s.map->dots.size(), 3u);  // the light, then the two bays
  // The dot sits at the StopLine object's x and z; the head itself was given no position.
  EXPECT_EQ(s.map->dots[0].at, glm::vec2(45, -2.5f));
  EXPECT_EQ(s.map->dots[0].color, glm::vec4(0.2f, 0.95f, 0.35f, 1.0f));
  EXPECT_EQ(s.map->dots[1].at, glm::vec2(20, 10));
  EXPECT_EQ(s.map->dots[1].color, drawer.bayColor);
  EXPECT_EQ(s.map->dots[2].color, drawer.servedColor);
  EXPECT_GT(s.map->dots[1].radius, s.map->dots[2].radius);  // the next bay stands out

  EXPECT_TRUE(s.map->showVehicle);
  // The bus's height of 0.5 is dropped, leaving x and z.
  EXPECT_EQ(s.map->vehicle, glm::vec2(-30, -2.5f));
  EXPECT_NEAR(s.map->vehicleHeading, 90.0f, 1e-3f);

  // The lights change and the bay boards: the next frame shows it.
  s.engine.Find("Junctions/Chowk/Head0/Green")->SetActive(false);
  // Red replaces green, so exactly one lamp is still active.
  s.engine.Find("Junctions/Chowk/Head0/Red")->SetActive(true);
  s.engine.Find("Bays/Bay1/passenger/Passenger0")->SetActive(false);
  s.engine.Frame(0.02);
  EXPECT_EQ(s.map->dots[0].color, glm::vec4(1.0f, 0.15f, 0.1f, 1.0f));
  // With its passenger inactive, Bay1 takes the same colour as Bay2.
  EXPECT_EQ(s.map->dots[1].color, drawer.servedColor);
}

}  // namespace
