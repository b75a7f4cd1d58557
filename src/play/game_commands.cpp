// The commands that know this game: its shared flags, its flight model and its autopilot.

#include <cmath>
#include <map>

#include "autopilot/autopilot.h"
#include "level/aeroplane_controller.h"
#include "level/air_craft_working.h"
#include "level/level_manager.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigid_body.h"
#include "play/play_script.h"
#include "state/constants.h"
#include "traffic/check_signals.h"
#include "traffic/checkparking.h"

namespace {

using Result = ScriptRunner::Result;
constexpr Result kPassed = ScriptRunner::kPassed;

// The flags a level's behaviours share, as `expect static` names them, read as text.
const std::map<std::string, std::function<std::string()>>& SharedFlags() {
  // The lambdas hold references to the static fields themselves, so every call reads the value of
  // that moment, not the one at the time the table was built. A field listed here must really be a
  // `bool`, or an `int` for `number` below: another type would convert to a temporary that is gone
  // by the first read.
  auto flag = [](const bool& b) { return [&b] { return std::string(b ? "true" : "false"); }; };
  auto number = [](const int& n) { return [&n] { return std::to_string(n); }; };
  static const std::map<std::string, std::function<std::string()>> flags = {
      {"Constants.gameOver", flag(Constants::gameOver)},
      {"Constants.starttime", flag(Constants::starttime)},
      {"LevelManager.TotalRings", number(LevelManager::TotalRings)},
      {"LevelManager.currentlevelNumber", number(LevelManager::currentlevelNumber)},
      {"AirCraftWorking.TotalLevelCash", number(AirCraftWorking::TotalLevelCash)},
      {"checkparking.parksucces", flag(checkparking::parksucces)},
      {"checkSignals.StopAtSignal", flag(checkSignals::StopAtSignal)},
  };
  return flags;
}

// Runs while the script is read, so a misspelt name is refused with the list of known ones and the
// lookup at run time finds its entry.
std::string CheckSharedFlag(const std::string& name) {
  if (SharedFlags().contains(name)) return "";
  std::string known;
  for (const auto& [n, read] : SharedFlags()) known += " " + n;
  return "no shared flag " + Quote(name) + " (known:" + known + ")";
}

// Fails when the path finds nothing or the object has no RigidBody. Altitude and throttle are
// extras, added just for objects that also carry an AeroplaneController.
Result PrintBody(ScriptRunner& r, const std::string& path) {
  tw::GameObject* object = r.Engine().Find(path);
  if (!object) return r.Fail("no object at this path");
  auto* body = object->GetComponent<tw::RigidBody>();
  if (!body) return r.Fail("the object has no RigidBody");
  const glm::vec3 v = body->Velocity();
  std::ostream& out = r.Out();
  out << object->Path() << ": position " << FormatVector(body->Position()) << " velocity "
      << FormatVector(v) << " speed " << FormatNumber(glm::length(v));
  if (auto* model = object->GetComponent<AeroplaneController>())
    out << " altitude " << FormatNumber(model->Altitude()) << " throttle "
        << FormatNumber(model->Throttle());
  out << "\n";
  return kPassed;
}

// What the flight model was given in its last step, as `expect input` names the inputs.
const std::map<std::string, float (*)(const AeroplaneController&)>& FlightInputs() {
  static const std::map<std::string, float (*)(const AeroplaneController&)> inputs = {
      {"roll", [](const AeroplaneController& m) { return m.RollInput(); }},
      {"pitch", [](const AeroplaneController& m) { return m.PitchInput(); }},
      {"yaw", [](const AeroplaneController& m) { return m.YawInput(); }},
      {"throttle", [](const AeroplaneController& m) { return m.ThrottleInput(); }},
      {"brake", [](const AeroplaneController& m) { return m.AirBrakes() ? 1.0f : 0.0f; }},
  };
  return inputs;
}

// The command's parse function has already matched `a[1]` against FlightInputs and `a[2]` as a
// number, so `at` finds its entry and NumberArg gets readable text.
Result ExpectInput(ScriptRunner& r, ScriptArgs a) {
  tw::GameObject* object = r.Engine().Find(a[0]);
  if (!object) return r.Fail("no object at this path");
  auto* model = object->GetComponent<AeroplaneController>();
  if (!model) return r.Fail("the object has no AeroplaneController");
  const float seen = FlightInputs().at(a[1])(*model);
  // Inputs are floats and the script's number is a double: 0.1 as a float differs from 0.1 as a
  // double, so an exact comparison would fail. With this margin 0.50005 passes for 0.5 and 0.501
  // does not.
  return std::abs(seen - NumberArg(a[2])) < 1e-4 ? kPassed : r.Fail("saw " + FormatNumber(seen));
}

// Switching off when no autopilot is found changes nothing and still passes, so a script may say
// `autopilot off` at any point.
Result SwitchAutopilot(ScriptRunner& r, bool on) {
  if (on)
    EnsureAutopilot(r.Engine()).SetFlying(true);
  else if (Autopilot* pilot = FindAutopilot(r.Engine()))
    pilot->SetFlying(false);
  return kPassed;
}

}  // namespace

std::vector<Command> GameCommands() {
  // The handlers index their arguments without checking the count, because ParseScript has
  // compared it with `usage` first. "expect static CLASS.FIELD VALUE" is four words, two of them
  // the name, which leaves exactly `a[0]` and `a[1]`. Changing a usage line therefore changes what
  // its handler may index.
  return {
      {.name = "expect static",
       .usage = "expect static CLASS.FIELD VALUE",
       .parse = [](ScriptArgs a) { return CheckSharedFlag(a[0]); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             const std::string seen = SharedFlags().at(a[0])();
             // Compared as text: a flag matches `true` or `false` but not `1`, and a count of 5
             // does not match `05`.
             return seen == a[1] ? kPassed : r.Fail("saw " + seen);
           }},
      {.name = "expect input",
       .usage = "expect input PATH roll|pitch|yaw|throttle|brake VALUE",
       .parse = [](ScriptArgs a) -> std::string {
         // Alternatives joined by `|` without spaces count as one word of the usage, so which of
         // them was written has to be checked here.
         if (!FlightInputs().contains(a[1]))
           return "expect input takes roll, pitch, yaw, throttle or brake";
         return NotANumber(a[2]);
       },
       .run = ExpectInput},
      {.name = "print body",
       .usage = "print body PATH",
       .run = [](ScriptRunner& r, ScriptArgs a) { return PrintBody(r, a[0]); }},
      {.name = "autopilot",
       .usage = "autopilot on|off",
       .parse = [](ScriptArgs a) -> std::string {
         return a[0] == "on" || a[0] == "off" ? "" : "autopilot takes on or off";
       },
       .run = [](ScriptRunner& r, ScriptArgs a) { return SwitchAutopilot(r, a[0] == "on"); }},
  };
}

const std::vector<Command>& PlayCommands() {
  // Built on the first call and kept for the rest of the program, since parsed scripts hold
  // pointers to its elements. Lookup takes the first entry with a matching name, so on a duplicate
  // the table appended earlier wins.
  static const std::vector<Command> commands = [] {
    std::vector<Command> all = BuiltInCommands();
    for (Command& c : GameCommands()) all.push_back(std::move(c));
    for (Command& c : VehicleCommands()) all.push_back(std::move(c));
    for (Command& c : AdCommands()) all.push_back(std::move(c));
    for (Command& c : ReplayCommands()) all.push_back(std::move(c));
    return all;
  }();
  return commands;
}
