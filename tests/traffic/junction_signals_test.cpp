// The junction lights, the shuttle's signal monitor and the traffic cars' stop at red.

#include <gtest/gtest.h>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/physics/collider.h"
#include "platform/physics/nav_agent.h"
#include "platform/physics/traffic_mover.h"
#include "test_support.h"
#include "traffic/check_signal_for_player.h"
#include "traffic/check_signals.h"
#include "traffic/chowk_signal_manager.h"
#include "traffic/parking_anim_script.h"

namespace {

using tw::GameObject;

constexpr double kStep = 0.02;

// Creation order fixes the indexes that Lights and Show rely on: 0 red, 1 yellow, 2 green.
GameObject& Head(tw::Engine& engine, GameObject& junction, int index) {
  GameObject& head = engine.CreateObject("Head" + std::to_string(index), &junction);
  for (const char* light : {"Red", "Yellow", "Green"}) engine.CreateObject(light, &head);
  return head;
}

// What each head shows: "G", "Y", "R", or "-" for all dark.
std::string Lights(const GameObject& junction) {
  std::string seen;
  for (size_t h = 0; h < junction.ChildCount(); ++h) {
    const GameObject& head = *junction.Child(h);
    // Later checks overwrite earlier ones, so a head with red and yellow both lit reads as Y.
    char c = '-';
    if (head.Child(0)->ActiveSelf()) c = 'R';
    if (head.Child(1)->ActiveSelf()) c = 'Y';
    if (head.Child(2)->ActiveSelf()) c = 'G';
    seen += c;
  }
  return seen;
}

struct Junction {
  Junction(int type, int heads) {
    RegisterGameTypes();
    engine.SetPhysicsStep([](double) {});
    junction = &engine.CreateObject("Chowk");
    for (int i = 0; i < heads; ++i) {
      GameObject& head = Head(engine, *junction, i);
      // All lights start dark, so a head the cycle never touches keeps reading as "-".
      for (int l = 0; l < 3; ++l) head.Child(l)->SetActive(false);
    }
    auto& lights = junction->AddComponent<ChowkSignalManager>();
    lights.signalChowkType = type;
    lights.greenLightDelay = 10;
    lights.YellowLightDelay = 2;
    lights.RedLightDelay = 8;
    // The type and delays are set before this first frame, which starts the routine.
    engine.Frame(kStep);
  }
  // The lights at game time `t` (the routine started at 0.02).
  std::string At(double t) {
    while (engine.GetTime().time < t + kStep / 2) engine.Frame(kStep);
    // The loop stops at the first step past t + 0.01: for t = 0.5 that is 0.52, half a second into
    // the routine. Time only runs forward, so a test must ask for rising values of t.
    return Lights(*junction);
  }
  tw::EngineHost engine;
  GameObject* junction;
};

TEST(ChowkSignalManager, AThreeWayJunctionCyclesIn34SecondsAndLeavesAFourthHeadAlone) {
  Junction j(3, 4);
  // The phases last 10 + 2 + 8 + 2 + 10 + 2 = 34 s: heads 0 and 2 are green for greenLightDelay,
  // head 1 for RedLightDelay. The entries at 68.5 and 80.5 are 0.5 and 12.5 s into the third
  // cycle.
  const std::pair<double, const char*> timeline[] = {
      {0.5, "GRR-"},  {9.9, "GRR-"},  {10.5, "YYR-"}, {12.5, "RGR-"}, {20.5, "RYY-"},
      {22.5, "RRG-"}, {32.5, "YRY-"}, {34.5, "GRR-"}, {68.5, "GRR-"}, {80.5, "RGR-"},
  };
  for (const auto& [t, lights] : timeline) EXPECT_EQ(j.At(t), lights) << "at " << t << " s";
}

class FourWay : public ::testing::TestWithParam<int> {};

TEST_P(FourWay, AnyTypeButThreeCyclesFourHeadsEndingWithHeadsThreeAndZeroYellow) {
  Junction j(GetParam(), 4);
  // The fourth head adds 8 s of green and 2 s of yellow, so this cycle lasts 44 s and 44.5 shows
  // the start of the next.
  const std::pair<double, const char*> timeline[] = {
      {0.5, "GRRR"},  {10.5, "YYRR"}, {12.5, "RGRR"}, {20.5, "RYYR"}, {22.5, "RRGR"},
      {32.5, "RRYY"}, {34.5, "RRRG"}, {42.5, "YRRY"}, {44.5, "GRRR"},
  };
  for (const auto& [t, lights] : timeline) EXPECT_EQ(j.At(t), lights) << "at " << t << " s";
}

INSTANTIATE_TEST_SUITE_P(ChowkSignalManager, FourWay, ::testing::Values(0, 1, 2, 4));

TEST(ChowkSignalManager, StandsStillWhilePausedAndAMissingHeadIsLoggedOnce) {
  LogCapture log;
  Junction j(4, 3);  // the fourth head the cycle names is missing
  j.At(5.0);
  j.engine.GetTime().timeScale = 0.0;
  // These frames would amount to 20 s at normal speed, enough to leave the first phase. At must
  // not be used here: with time standing still, its loop would never reach a later t.
  for (int i = 0; i < 1000; ++i) j.engine.Frame(kStep);
  EXPECT_EQ(Lights(*j.junction), "GRR");
  j.engine.GetTime().timeScale = 1.0;
  EXPECT_EQ(j.At(60.0), "RGR");  // 16 s into its second cycle
  int errors = 0;
  for (const std::string& line : log.lines)
    errors += line.find("signal head 3") != std::string::npos;
  // By 60 s the cycle has come to the missing head more than once, so a single error shows that
  // repeats are held back.
  EXPECT_EQ(errors, 1);
}

TEST(ParkingAnimScript, TheDarkArrowRuns0121AtHalfASecondAStep) {
  tw::EngineHost engine;
  GameObject& sign = engine.CreateObject("Sign");
  for (int i = 0; i < 3; ++i) engine.CreateObject("Arrow" + std::to_string(i), &sign);
  sign.AddComponent<ParkingAnimScript>();
  engine.Frame(kStep);
  auto dark = [&] {
    std::string s;
    for (int i = 0; i < 3; ++i)
      if (!sign.Child(i)->ActiveSelf()) s += std::to_string(i);
    return s;
  };
  std::string seen;
  for (int step = 0; step < 6; ++step) {
    seen += dark();
    // 25 frames of 0.02 s make one half-second step; six steps show 0121 once and the start of its
    // repeat.
    for (int f = 0; f < 25; ++f) engine.Frame(kStep);
  }
  EXPECT_EQ(seen, "012101");
}

// A straight road north from the origin, a red head 15 ahead with its stop line across it.
struct Approach {
  Approach() {
    RegisterGameTypes();
    engine.SetPhysicsStep([](double) {});
    GameObject& junction = engine.CreateObject("Chowk");
    head = &Head(engine, junction, 0);
    head->GetTransform().SetPosition({3, 0, 15});
    // Created after the lights, so it becomes child 3 and leaves their indexes alone.
    GameObject& line = engine.CreateObject("StopLine", head);
    line.SetTag("sigstop");
    line.GetTransform().SetPosition({0, 0, 15});
    auto& c = line.AddComponent<tw::Collider>();
    c.raysOnly = true;
    c.size = {5, 2, 0.4f};
    c.center = {0, 1, 0};
    Show('R');
  }
  void Show(char light) {
    head->Child(0)->SetActive(light == 'R');
    head->Child(1)->SetActive(light == 'Y');
    head->Child(2)->SetActive(light == 'G');
  }
  tw::EngineHost engine;
  GameObject* head;
};

TEST(checkSignalForPlayer, ReportsARedHeadAndARedCrossingOnceAndAClearWayOnce) {
  LogCapture log;
  Approach a;
  GameObject& bus = a.engine.CreateObject("Bus");
  bus.GetTransform().SetPosition({0, 1, 0});
  auto& monitor = bus.AddComponent<checkSignalForPlayer>();
  monitor.distance = 20;
  monitor.distance1 = 6.5f;
  // The line's near face is at 14.8. The first three positions are 14.8 to 10.8 short of it,
  // within distance but not distance1; 9, 10 and 12 are 5.8 to 2.8 short, within both; the rest
  // lie beyond it. Three frames at each place would repeat a message that is not held to once.
  for (float z : {0.0f, 2.0f, 4.0f, 9.0f, 10.0f, 12.0f, 16.0f, 20.0f, 30.0f}) {
    bus.GetTransform().SetPosition({0, 1, z});
    for (int i = 0; i < 3; ++i) a.engine.Frame(kStep);
  }
  EXPECT_EQ(log.lines, (std::vector<std::string>{"stop now", "ruk jao", "gameover", "chalta reh"}));
}

TEST(checkSignalForPlayer, NamesYellowAndGreenAndACrossingThatIsNotOnRed) {
  for (char light : {'Y', 'G'}) {
    LogCapture log;
    Approach a;
    a.Show(light);
    GameObject& bus = a.engine.CreateObject("Bus");
    auto& monitor = bus.AddComponent<checkSignalForPlayer>();
    monitor.distance = 20;
    monitor.distance1 = 6.5f;
    // 4.8 short of the line, inside both distances, so one frame yields all three messages.
    bus.GetTransform().SetPosition({0, 1, 10});
    a.engine.Frame(kStep);
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"stop now", light == 'Y' ? "ready to go" : "gooooooooo",
                                        "gameover not"}));
  }
}

TEST(checkSignals, ACarHoldsBeforeARedStopLineAndGoesOnAtItsOwnSpeedWhenRedGoes) {
  Approach a;
  GameObject& path = a.engine.CreateObject("Path");
  a.engine.CreateObject("Far", &path).GetTransform().SetPosition({0, 0, 200});
  GameObject& car = a.engine.CreateObject("Car");
  car.GetTransform().SetPosition({0, 0, 0});
  car.AddComponent<tw::NavAgent>().speed = 5.0f;
  auto& mover = car.AddComponent<tw::TrafficMover>();
  mover.path = &path;
  auto& eye = car.AddComponent<checkSignals>();
  eye.holdDistance = 3.0f;
  // 4 s at speed 5 would cover 20, well past the line, if nothing held the car.
  for (int i = 0; i < 200; ++i) a.engine.Frame(kStep);
  EXPECT_TRUE(eye.Holding());
  EXPECT_TRUE(checkSignals::StopAtSignal);
  // Holding leaves the mover's reported speed at 5, unlike the parking trigger, which sets it to
  // zero.
  EXPECT_EQ(mover.Speed(), 5.0f);
  const float z = car.GetTransform().Position().z;
  EXPECT_NEAR(z, 12.0f, 0.2f);  // the line's near face at 14.8, less the hold distance
  // Only the lights change; the stop line stays in place, so it is the loss of red that lets the
  // car go.
  a.Show('G');
  for (int i = 0; i < 50; ++i) a.engine.Frame(kStep);
  EXPECT_FALSE(eye.Holding());
  EXPECT_FALSE(checkSignals::StopAtSignal);
  EXPECT_GT(car.GetTransform().Position().z, z + 3.0f);
}

}  // namespace
