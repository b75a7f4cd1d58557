// How each aircraft of the garage flies, measured the way a player feels it: flown headless
// through the player's own inputs (the device's tilt and the throttle slider) high over Classic
// level 1, with the altitude held by the pitch:
//   cruise   steady speed at half throttle, wings level
//   circle   diameter of a full circle at half throttle with the tilt held all the way over: as
//            far as the arrow keys tilt the device (30 degrees), and as far as the mouse or a
//            stick does (45 degrees); and the seconds it takes
//   top      steady speed at full throttle, wings level
//   stop     on the runway, from 60 km/h with the throttle shut: how far it rolls until it is
//            at rest (below 1 m/s, where a landing area counts it stopped), with the air brake
//            held and without
// and, in a second table, a newcomer's turn back on the keys: from that cruise, one arrow key
// held (through the desktop's own key tilt, no pitch key, the throttle left alone) for half a
// turn and for a whole one:
//   lost     height lost over the turn (negative: gained), and the seconds it takes
//   bank     the steepest bank and the most nose-down pitch reached on the way round
//   let go   after the key is let go: how much further it sinks, and the seconds until it has
//            levelled (wings within 5 degrees, sinking less than 1 m/s)
// usage: aircraft_pace [--check] [ASSETS]   (one line per aircraft, in the garage's order)
// --check also holds the figures to the ladder a new player climbs: the first aircraft cruises at
// 120 to 180 km/h and turns a full circle on the keys within 400 m, and each dearer one cruises
// faster, tops out faster and turns tighter than the one before; and on an arrow key the first
// loses at most 15 m in half a turn, and none comes down 100 m in a whole one and its let-go (a
// turn round from 100 m that ends on the ground). It exits 1 when they do not.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "app/game_types.h"
#include "autopilot/autopilot.h"
#include "controls/aeroplane_user_control_4axis.h"
#include "level/aeroplane_controller.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/input/virtual_accelerometer.h"
#include "platform/physics/rigid_body.h"
#include "platform/store/sqlite_prefs.h"
#include "platform/ui/ui.h"
#include "state/progress_keys.h"

namespace {

constexpr float kHeight = 1500.0f;  // clear of everything, with room to sink in a turn
constexpr float kKeyTilt = tw::VirtualAccelerometer::kKeyTiltDegrees;
constexpr float kFullTilt = tw::VirtualAccelerometer::kMaxTiltDegrees;
constexpr double kDt = tw::Time::kFixedDelta;

struct Aircraft {
  tw::EngineHost* engine = nullptr;
  tw::RigidBody* body = nullptr;
  AeroplaneController* model = nullptr;
  AeroplaneUserControl4Axis* input = nullptr;
  tw::Slider* throttle = nullptr;
  tw::Button* airBrake = nullptr;
  std::string name;
};

// Level 1 of Classic with aircraft `vehicle`, its set-up dialogs answered, time running.
bool Load(tw::EngineHost& engine, int vehicle, const std::string& assets, Aircraft& a) {
  std::string error;
  std::unique_ptr<tw::Prefs> prefs = tw::SqlitePrefs::Open(":memory:", error);
  if (!prefs) return false;
  engine.SetPrefs(std::move(prefs));
  engine.GetPrefs().SetInt(keys::kMode, keys::kClassic);
  engine.GetPrefs().SetInt(keys::kLevelNo, 1);
  engine.GetPrefs().SetInt(keys::kVehicle, vehicle);
  engine.GetPrefs().SetInt(keys::OwnershipKey(vehicle), 1);
  if (!engine.Scenes().LoadBuildList(assets) ||
      !engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf("Level")))
    return false;
  Autopilot& pilot = EnsureAutopilot(engine);
  engine.Frame(kDt);  // the level freezes time until its dialogs are answered
  for (int i = 0; i < 600 && engine.GetTime().timeScale == 0.0; ++i) engine.Frame(kDt);
  pilot.SetFlying(false);
  tw::GameObject* fleet = engine.Find("Aircraft");
  if (!fleet || vehicle >= static_cast<int>(fleet->ChildCount())) return false;
  tw::GameObject& o = *fleet->Child(static_cast<size_t>(vehicle));
  a = {&engine,
       o.GetComponent<tw::RigidBody>(),
       o.GetComponent<AeroplaneController>(),
       o.GetComponent<AeroplaneUserControl4Axis>(),
       nullptr,
       nullptr,
       o.Name()};
  if (tw::GameObject* s = engine.Find("Canvas/Panel/Throttle"))
    a.throttle = s->GetComponent<tw::Slider>();
  if (tw::GameObject* b = engine.Find("Canvas/Panel/AirBrake"))
    a.airBrake = b->GetComponent<tw::Button>();
  return a.body && a.model && a.input && a.throttle && a.airBrake && o.ActiveInHierarchy();
}

// One physics step with the device tilted `rollDegrees` to the right, the pitch holding the
// height, and the throttle slider working the throttle toward `throttle`.
void Step(Aircraft& a, float rollDegrees, float throttle) {
  const glm::vec3 v = a.body->Velocity();
  const float speed = std::max(glm::length(v), 1.0f);
  const float path = std::asin(std::clamp(v.y / speed, -1.0f, 1.0f));
  const float wanted = std::clamp(0.01f * (kHeight - a.body->Position().y), -0.1f, 0.1f);
  const float noseUp = std::clamp(wanted + 1.5f * (wanted - path), -0.5f, 0.5f);
  const float y = std::clamp(-noseUp / glm::radians(a.input->maxPitchAngle), -0.7f, 0.7f);
  a.engine->Input().HoldAcceleration(tw::TiltReading(rollDegrees, glm::degrees(std::asin(y))));
  a.throttle->SetValue(std::clamp(20.0f * (throttle - a.model->Throttle()), -1.0f, 1.0f));
  a.engine->Frame(kDt);
}

float Fly(Aircraft& a, double seconds, float rollDegrees, float throttle) {
  for (double t = 0; t < seconds; t += kDt) Step(a, rollDegrees, throttle);
  return glm::length(a.body->Velocity());
}

// Straight and level, high up, heading north at `speed`.
void Place(Aircraft& a, float speed) {
  a.body->SetPosition({0.0f, kHeight, 0.0f});
  a.body->SetRotation(glm::quat(1, 0, 0, 0));
  a.body->SetVelocity({0.0f, 0.0f, speed});
  a.body->SetAngularVelocity(glm::vec3(0.0f));
}

// The speed it settles at: flown until a further half minute changes it by less than 0.1 %.
float Steady(Aircraft& a, float throttle) {
  float before = Fly(a, 30.0, 0.0f, throttle);
  for (int i = 0; i < 20; ++i) {
    const float now = Fly(a, 30.0, 0.0f, throttle);
    if (std::abs(now - before) < 0.001f * now) return now;
    before = now;
  }
  return before;
}

// From where it stands on the runway, rolling north at 60 km/h: the metres to a stop.
float Rollout(Aircraft& a, bool brake) {
  constexpr float kRollIn = 60.0f / 3.6f;
  const glm::vec3 from = a.body->Position();
  a.body->SetVelocity({0.0f, 0.0f, kRollIn});
  if (brake) a.airBrake->Press();
  a.engine->Input().HoldAcceleration({0.0f, 0.0f, -1.0f});
  a.throttle->SetValue(-1.0f);
  for (int i = 0; i < 6000 && (i == 0 || glm::length(a.body->Velocity()) >= 1.0f); ++i)
    a.engine->Frame(kDt);
  if (brake) a.airBrake->Release();
  const float metres = a.body->Position().z - from.z;
  a.body->SetPosition(from);
  a.body->SetVelocity(glm::vec3(0.0f));
  return metres;
}

// One arrow key held from cruise until the heading has turned `degrees`, then let go.
struct KeyTurn {
  float lost = 0.0f, seconds = 0.0f;        // m and s while the key is held
  float bank = 0.0f, noseDown = 0.0f;       // degrees, the most of each on the way round
  float sinkAfter = 0.0f, levelled = 0.0f;  // m and s after letting go
};

KeyTurn TurnOnKeys(Aircraft& a, float degrees) {
  tw::VirtualAccelerometer keys;
  tw::TiltSources right;
  right.keyRoll = 1.0f;
  a.throttle->SetValue(0.0f);  // the throttle keys let go: the throttle holds
  KeyTurn out;
  const float from = a.body->Position().y;
  float turned = 0.0f;
  glm::vec3 last = a.body->Velocity();
  while (turned < glm::radians(degrees) && out.seconds < 300.0f) {
    a.engine->Input().HoldAcceleration(keys.Update(right, kDt));
    a.engine->Frame(kDt);
    out.seconds += static_cast<float>(kDt);
    const glm::vec3 v = a.body->Velocity();
    turned += std::abs(std::atan2(last.x * v.z - last.z * v.x, last.x * v.x + last.z * v.z));
    last = v;
    out.bank = std::max(out.bank, std::abs(glm::degrees(a.model->RollAngle())));
    out.noseDown = std::max(out.noseDown, glm::degrees(a.model->PitchAngle()));
  }
  const float released = a.body->Position().y;
  out.lost = from - released;
  float lowest = released;
  for (float t = 0.0f; t < 60.0f; t += static_cast<float>(kDt)) {
    a.engine->Input().HoldAcceleration(keys.Update(tw::TiltSources{}, kDt));
    a.engine->Frame(kDt);
    lowest = std::min(lowest, a.body->Position().y);
    const bool wingsLevel = std::abs(glm::degrees(a.model->RollAngle())) < 5.0f;
    const float climb = a.body->Velocity().y;
    if (wingsLevel && climb > -1.0f && out.levelled == 0.0f) out.levelled = t;
    if (wingsLevel && climb >= 0.0f) break;  // the bottom of the sink
  }
  out.sinkAfter = released - lowest;
  return out;
}

struct Circle {
  float diameter = 0.0f, seconds = 0.0f;
};

struct Figures {
  std::string name;
  float cruise = 0.0f, top = 0.0f;  // km/h
  Circle onKeys, flatOut;           // the tilt as far as the keys take it, and all the way
  KeyTurn half, whole;              // an arrow key held for half a turn and for a whole one
};

// What keeps the garage a ladder, one line each; empty when it is one.
std::string LadderFaults(const std::vector<Figures>& fleet) {
  std::string out;
  if (fleet.empty()) return "no aircraft flown\n";
  const Figures& first = fleet.front();
  if (first.cruise < 120.0f || first.cruise > 180.0f)
    out += first.name + " cruises at " + std::to_string(std::lround(first.cruise)) +
           " km/h, not 120 to 180\n";
  if (first.onKeys.diameter > 400.0f)
    out += first.name + " circles in " + std::to_string(std::lround(first.onKeys.diameter)) +
           " m, over 400\n";
  if (first.half.lost > 15.0f)
    out += first.name + " loses " + std::to_string(std::lround(first.half.lost)) +
           " m turning half round on a key, over 15\n";
  for (const Figures& f : fleet)
    if (f.whole.lost + f.whole.sinkAfter >= 100.0f)
      out += f.name + " comes down " +
             std::to_string(std::lround(f.whole.lost + f.whole.sinkAfter)) +
             " m turning round on a key, from 100 m it hits the ground\n";
  for (size_t i = 1; i < fleet.size(); ++i) {
    const Figures &a = fleet[i - 1], &b = fleet[i];
    if (b.cruise <= a.cruise) out += b.name + " cruises no faster than " + a.name + "\n";
    if (b.top <= a.top) out += b.name + " tops out no faster than " + a.name + "\n";
    if (b.onKeys.diameter >= a.onKeys.diameter || b.flatOut.diameter >= a.flatOut.diameter)
      out += b.name + " turns no tighter than " + a.name + "\n";
  }
  return out;
}

// Rolled in and settled, then one whole turn: the circle's width across and along.
Circle Turn(Aircraft& a, float rollDegrees) {
  Fly(a, 20.0, rollDegrees, 0.5f);
  glm::vec2 lo(1e9f), hi(-1e9f);
  float turned = 0.0f, seconds = 0.0f;
  glm::vec3 last = a.body->Velocity();
  while (turned < 6.2831853f && seconds < 300.0f) {
    Step(a, rollDegrees, 0.5f);
    seconds += static_cast<float>(kDt);
    const glm::vec3 p = a.body->Position(), v = a.body->Velocity();
    lo = glm::min(lo, glm::vec2(p.x, p.z));
    hi = glm::max(hi, glm::vec2(p.x, p.z));
    turned += std::abs(std::atan2(last.x * v.z - last.z * v.x, last.x * v.x + last.z * v.z));
    last = v;
  }
  const glm::vec2 size = hi - lo;
  return {0.5f * (size.x + size.y), seconds};
}

}  // namespace

int main(int argc, char** argv) {
  const bool check = argc > 1 && std::string(argv[1]) == "--check";
  const int rest = check ? 2 : 1;
  const std::string assets = argc > rest ? argv[rest] : TILTWING_ASSETS_DIR;
  RegisterGameTypes();
  tw::LogToStderr(false);
  std::printf("%-10s %13s %17s %17s %10s %18s\n", "aircraft", "cruise km/h", "circle keys m (s)",
              "circle full m (s)", "top km/h", "stop m brake/none");
  std::vector<Figures> fleet;
  for (int vehicle = 0;; ++vehicle) {
    tw::EngineHost engine;
    Aircraft a;
    if (!Load(engine, vehicle, assets, a)) break;
    const float braked = Rollout(a, true), rolled = Rollout(a, false);
    Place(a, 40.0f);
    const float cruise = Steady(a, 0.5f);
    const Circle onKeys = Turn(a, kKeyTilt);
    Fly(a, 30.0, 0.0f, 0.5f);
    const Circle flatOut = Turn(a, kFullTilt);
    const float top = Steady(a, 1.0f);
    Place(a, cruise);
    Steady(a, 0.5f);
    const KeyTurn half = TurnOnKeys(a, 180.0f);
    Place(a, cruise);
    Steady(a, 0.5f);
    const KeyTurn whole = TurnOnKeys(a, 360.0f);
    std::printf("%-10s %13.0f %11.0f (%3.0f) %11.0f (%3.0f) %10.0f %11.0f /%5.0f\n", a.name.c_str(),
                cruise * 3.6f, onKeys.diameter, onKeys.seconds, flatOut.diameter, flatOut.seconds,
                top * 3.6f, braked, rolled);
    fleet.push_back({a.name, cruise * 3.6f, top * 3.6f, onKeys, flatOut, half, whole});
  }
  std::printf("\n%-10s %26s %26s %16s\n", "arrow key", "half turn: lost m (s)",
              "whole turn: lost m (s)", "bank / nose-down");
  std::printf("%-10s %26s %26s\n", "", "then let go: sinks m (s)", "then let go: sinks m (s)");
  for (const Figures& f : fleet) {
    std::printf("%-10s %19.0f (%4.1f) %19.0f (%4.1f) %9.0f / %4.0f\n", f.name.c_str(), f.half.lost,
                f.half.seconds, f.whole.lost, f.whole.seconds, f.whole.bank, f.whole.noseDown);
    std::printf("%-10s %19.0f (%4.1f) %19.0f (%4.1f)\n", "", f.half.sinkAfter, f.half.levelled,
                f.whole.sinkAfter, f.whole.levelled);
  }
  if (!check) return 0;
  const std::string faults = LadderFaults(fleet);
  std::fputs(faults.c_str(), stdout);
  return faults.empty() ? 0 : 1;
}
