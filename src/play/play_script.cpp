#include "play/play_script.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <sstream>

#include "autopilot/autopilot.h"
#include "level/aeroplane_controller.h"
#include "level/air_craft_working.h"
#include "level/level_manager.h"
#include "platform/core/engine_host.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/os/browser.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/ui.h"
#include "state/constants.h"

namespace {

bool Tokenize(const std::string& line, std::vector<std::string>& words, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
    } else if (c == '#') {
      break;
    } else if (c == '"') {
      std::string word;
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '\\' && i < line.size()) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) {
        error = "a quoted text is not closed";
        return false;
      }
      words.push_back(word);
    } else {
      size_t end = line.find_first_of(" \t\r", i);
      if (end == std::string::npos) end = line.size();
      words.push_back(line.substr(i, end - i));
      i = end;
    }
  }
  return true;
}

struct Shape {
  int minWords;  // including the verb (and the subject of expect and print)
  int maxWords;
  const char* usage;
};

const std::map<std::string, Shape>& Shapes() {
  static const std::map<std::string, Shape> shapes = {
      {"frames", {2, 2, "frames N"}},
      {"seconds", {2, 2, "seconds S"}},
      {"press", {2, 2, "press PATH"}},
      {"release", {2, 2, "release PATH"}},
      {"click", {2, 2, "click PATH"}},
      {"slider", {3, 3, "slider PATH VALUE"}},
      {"key", {2, 2, "key back"}},
      {"tilt", {4, 4, "tilt X Y Z"}},
      {"set", {3, 3, "set KEY INT"}},
      {"load", {2, 2, "load SCENE"}},
      {"expect active", {4, 4, "expect active PATH true|false"}},
      {"expect text", {4, 4, "expect text PATH \"TEXT\""}},
      {"expect slider", {4, 4, "expect slider PATH VALUE"}},
      {"expect children", {4, 4, "expect children PATH N"}},
      {"expect pref", {4, 4, "expect pref KEY INT|missing"}},
      {"expect timescale", {3, 3, "expect timescale VALUE"}},
      {"expect scene", {3, 3, "expect scene NAME"}},
      {"expect log", {3, 3, "expect log \"TEXT\""}},
      {"expect near", {7, 7, "expect near PATH X Y Z TOLERANCE"}},
      {"expect url", {3, 3, "expect url \"LINK\""}},
      {"expect quit", {2, 2, "expect quit"}},
      {"expect at", {5, 5, "expect at PATH OTHER TOLERANCE"}},
      {"expect static", {4, 4, "expect static CLASS.FIELD VALUE"}},
      {"print prefs", {2, 2, "print prefs"}},
      {"print tree", {2, 3, "print tree [PATH]"}},
      {"print body", {3, 3, "print body PATH"}},
      {"autopilot", {2, 2, "autopilot on|off"}},
      {"wait active", {5, 5, "wait active PATH true|false SECONDS"}},
  };
  return shapes;
}

std::string Quote(const std::string& s) {
  return "\"" + s + "\"";
}

// The flags a level's behaviours share, as `expect static` names them, read as text.
const std::map<std::string, std::function<std::string()>>& SharedFlags() {
  auto flag = [](const bool& b) { return [&b] { return std::string(b ? "true" : "false"); }; };
  auto number = [](const int& n) { return [&n] { return std::to_string(n); }; };
  static const std::map<std::string, std::function<std::string()>> flags = {
      {"Constants.gameOver", flag(Constants::gameOver)},
      {"Constants.starttime", flag(Constants::starttime)},
      {"LevelManager.TotalRings", number(LevelManager::TotalRings)},
      {"LevelManager.currentlevelNumber", number(LevelManager::currentlevelNumber)},
      {"AirCraftWorking.TotalLevelCash", number(AirCraftWorking::TotalLevelCash)},
  };
  return flags;
}

std::string CheckSharedFlag(const std::string& name) {
  if (SharedFlags().contains(name)) return "";
  std::string known;
  for (const auto& [n, read] : SharedFlags()) known += " " + n;
  return "no shared flag " + Quote(name) + " (known:" + known + ")";
}

std::string ShapeKey(const std::vector<std::string>& words) {
  if ((words[0] == "expect" || words[0] == "print" || words[0] == "wait") && words.size() > 1)
    return words[0] + " " + words[1];
  return words[0];
}

bool ToDouble(const std::string& s, double& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

bool ToLong(const std::string& s, long& out) {
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size();
}

// Numbers are checked at parse time so a typo stops the script before anything runs.
std::string CheckNumbers(const ScriptCommand& c) {
  const auto& w = c.words;
  double d = 0;
  long n = 0;
  auto number = [&](size_t i) {
    return ToDouble(w[i], d) ? "" : "\"" + w[i] + "\" is not a number";
  };
  std::string key = ShapeKey(w);
  if (key == "frames") return ToLong(w[1], n) && n >= 0 ? "" : "frames takes a whole number";
  if (key == "seconds") return ToDouble(w[1], d) && d >= 0 ? "" : "seconds takes a number >= 0";
  if (key == "slider" || key == "expect slider") return number(w.size() - 1);
  if (key == "tilt" || key == "expect near") {
    for (size_t i = key == "tilt" ? 1 : 3; i < w.size(); ++i)
      if (auto e = number(i); !e.empty()) return e;
    return "";
  }
  if (key == "set") return ToLong(w[2], n) ? "" : "set takes a whole number";
  if (key == "key") return w[1] == "back" ? "" : "the only key is \"back\"";
  if (key == "expect active")
    return w[3] == "true" || w[3] == "false" ? "" : "expect active takes true or false";
  if (key == "expect children")
    return ToLong(w[3], n) ? "" : "expect children takes a whole number";
  if (key == "expect pref")
    return ToLong(w[3], n) || w[3] == "missing" ? ""
                                                : "expect pref takes a whole number or missing";
  if (key == "expect timescale") return number(2);
  if (key == "autopilot") return w[1] == "on" || w[1] == "off" ? "" : "autopilot takes on or off";
  if (key == "wait active") {
    if (w[3] != "true" && w[3] != "false") return "wait active takes true or false";
    return ToDouble(w[4], d) && d >= 0 ? "" : "wait active takes a number of seconds >= 0";
  }
  if (key == "expect at") return number(4);
  if (key == "expect static") return CheckSharedFlag(w[2]);
  return "";
}

std::string FormatNumber(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

std::string FormatVector(const glm::vec3& v) {
  return "(" + FormatNumber(v.x) + ", " + FormatNumber(v.y) + ", " + FormatNumber(v.z) + ")";
}

void PrintTree(std::ostream& out, const tw::GameObject& object, int depth) {
  out << std::string(depth * 2, ' ') << object.Name();
  if (!object.ActiveSelf()) out << " (inactive)";
  if (object.Tag() != "Untagged") out << " [" << object.Tag() << "]";
  for (const auto& c : object.Components()) {
    out << " <" << (c->Type() ? c->Type()->Name() : "?");
    if (auto* text = dynamic_cast<const tw::Text*>(c.get())) out << " " << Quote(text->text);
    if (auto* slider = dynamic_cast<const tw::Slider*>(c.get())) out << " " << slider->Value();
    out << ">";
  }
  out << "\n";
  for (size_t i = 0; i < object.ChildCount(); ++i) PrintTree(out, *object.Child(i), depth + 1);
}

}  // namespace

bool ParseScript(const std::string& text, const std::string& file, Script& out,
                 std::string& error) {
  out.file = file;
  out.commands.clear();
  std::istringstream lines(text);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    ++number;
    ScriptCommand c;
    c.line = number;
    std::string problem;
    if (!Tokenize(line, c.words, problem)) {
      error = file + ":" + std::to_string(number) + ": " + problem;
      return false;
    }
    if (c.words.empty()) continue;
    auto shape = Shapes().find(ShapeKey(c.words));
    if (shape == Shapes().end()) {
      error =
          file + ":" + std::to_string(number) + ": unknown command \"" + ShapeKey(c.words) + "\"";
      return false;
    }
    int n = static_cast<int>(c.words.size());
    if (n < shape->second.minWords || n > shape->second.maxWords) {
      error = file + ":" + std::to_string(number) + ": usage: " + shape->second.usage;
      return false;
    }
    if (std::string e = CheckNumbers(c); !e.empty()) {
      error = file + ":" + std::to_string(number) + ": " + e;
      return false;
    }
    out.commands.push_back(std::move(c));
  }
  return true;
}

bool ReadScript(const std::string& file, Script& out, std::string& error) {
  std::string text;
  if (!tw::ReadTextFile(file, text)) {
    error = file + ": cannot open the play script";
    return false;
  }
  return ParseScript(text, file, out, error);
}

ScriptRunner::ScriptRunner(tw::EngineHost& engine, double frameSeconds,
                           const std::vector<std::string>& logLines, std::ostream& out)
    : engine_(engine), frameSeconds_(frameSeconds), logLines_(logLines), out_(out) {}

void ScriptRunner::RunFrames(long count) {
  for (long i = 0; i < count && !engine_.QuitRequested(); ++i) {
    engine_.Frame(frameSeconds_);
    ++frames_;
  }
}

ScriptRunner::Result ScriptRunner::Run(const Script& script) {
  file_ = script.file;
  for (const ScriptCommand& c : script.commands)
    if (Result r = Execute(c); r != kPassed) return r;
  return kPassed;
}

ScriptRunner::Result ScriptRunner::Fail(const ScriptCommand& c, const std::string& what) {
  std::string text;
  for (const std::string& w : c.words)
    text +=
        (text.empty() ? "" : " ") + (w.find(' ') != std::string::npos || w.empty() ? Quote(w) : w);
  out_ << file_ << ":" << c.line << ": " << text << ": " << what << "\n";
  return kFailed;
}

ScriptRunner::Result ScriptRunner::Execute(const ScriptCommand& c) {
  const auto& w = c.words;
  const std::string& verb = w[0];
  if (verb == "expect") return Expect(c);
  if (verb == "print") return Print(c);
  // Once the game has asked to quit nothing more is played; only expectations and prints run.
  if (engine_.QuitRequested()) return Fail(c, "the game has already quit");
  if (verb == "autopilot") return SwitchAutopilot(c);
  if (verb == "wait") return WaitActive(c);
  if (verb == "frames") {
    long n = 0;
    ToLong(w[1], n);
    RunFrames(n);
    return kPassed;
  }
  if (verb == "seconds") {
    double s = 0;
    ToDouble(w[1], s);
    RunFrames(std::lround(s / frameSeconds_));
    return kPassed;
  }
  if (verb == "key") {
    engine_.Input().PressBack();
    RunFrames(1);
    return kPassed;
  }
  if (verb == "tilt") {
    double x = 0, y = 0, z = 0;
    ToDouble(w[1], x), ToDouble(w[2], y), ToDouble(w[3], z);
    engine_.Input().HoldAcceleration({x, y, z});
    return kPassed;
  }
  if (verb == "set") {
    long v = 0;
    ToLong(w[2], v);
    engine_.GetPrefs().SetInt(w[1], static_cast<int>(v));
    return kPassed;
  }
  if (verb == "load") {
    long index = 0;
    if (!ToLong(w[1], index)) index = engine_.Scenes().IndexOf(w[1]);
    if (index < 0 || index >= static_cast<long>(engine_.Scenes().BuildList().size()))
      return Fail(c, "no such scene in the build list");
    if (!engine_.Scenes().LoadNow(engine_, static_cast<int>(index)))
      return Fail(c, "the scene did not load (see the errors above)");
    return kPassed;
  }

  tw::GameObject* object = engine_.Find(w[1]);
  if (!object) return Fail(c, "no object at this path");
  if (!object->ActiveInHierarchy())
    return Fail(c, "the object is not active, so it cannot be used");
  if (verb == "slider") {
    auto* slider = object->GetComponent<tw::Slider>();
    if (!slider) return Fail(c, "the object has no Slider");
    double v = 0;
    ToDouble(w[2], v);
    slider->SetValue(static_cast<float>(v));
    return kPassed;
  }
  auto* button = object->GetComponent<tw::Button>();
  if (!button) return Fail(c, "the object has no Button");
  if (verb == "press") {
    button->Press();
  } else if (verb == "release") {
    button->Release();
  } else {  // click
    // A press that loads a scene takes the button away: then there is nothing to release.
    tw::Ref<tw::GameObject> pressed(object);
    button->Press();
    RunFrames(1);
    if (pressed && !engine_.QuitRequested())
      if (auto* b = pressed->GetComponent<tw::Button>()) b->Release();
  }
  return kPassed;
}

ScriptRunner::Result ScriptRunner::Expect(const ScriptCommand& c) {
  const auto& w = c.words;
  const std::string& what = w[1];
  if (what == "timescale") {
    double want = 0;
    ToDouble(w[2], want);
    double seen = engine_.GetTime().timeScale;
    return std::abs(seen - want) < 1e-6 ? kPassed : Fail(c, "saw " + FormatNumber(seen));
  }
  if (what == "scene") {
    std::string seen = engine_.Scenes().ActiveName();
    return seen == w[2] ? kPassed : Fail(c, "saw " + Quote(seen));
  }
  if (what == "log") {
    for (const std::string& line : logLines_)
      if (line.find(w[2]) != std::string::npos) return kPassed;
    return Fail(c, "no debug-log line contains it");
  }
  if (what == "pref") {
    tw::Prefs& prefs = engine_.GetPrefs();
    std::string seen = prefs.HasKey(w[2]) ? std::to_string(prefs.GetInt(w[2])) : "missing";
    return seen == w[3] ? kPassed : Fail(c, "saw " + seen);
  }
  if (what == "static") {
    const std::string seen = SharedFlags().at(w[2])();
    return seen == w[3] ? kPassed : Fail(c, "saw " + seen);
  }
  if (what == "url") {
    const std::string& seen = tw::LastLinkAsked();
    return seen == w[2] ? kPassed
                        : Fail(c, seen.empty() ? "no link was asked for" : "saw " + Quote(seen));
  }
  if (what == "quit")
    return engine_.QuitRequested() ? kPassed : Fail(c, "the game has not asked to quit");

  tw::GameObject* object = engine_.Find(w[2]);
  if (!object) return Fail(c, "no object at this path");
  if (what == "active") {
    bool seen = object->ActiveInHierarchy();
    return seen == (w[3] == "true") ? kPassed : Fail(c, seen ? "saw true" : "saw false");
  }
  if (what == "children") {
    std::string seen = std::to_string(object->ChildCount());
    return seen == w[3] ? kPassed : Fail(c, "saw " + seen);
  }
  if (what == "near") {
    double want[4] = {};
    for (int i = 0; i < 4; ++i) ToDouble(w[3 + i], want[i]);
    return ExpectWithin(c, *object, glm::vec3(want[0], want[1], want[2]), want[3]);
  }
  if (what == "at") {
    // Against another object: an aircraft placed at its level's start, wherever the level's
    // layout puts the start.
    const tw::GameObject* other = engine_.Find(w[3]);
    if (!other) return Fail(c, "no object at " + Quote(w[3]));
    double tolerance = 0;
    ToDouble(w[4], tolerance);
    return ExpectWithin(c, *object, other->GetTransform().Position(), tolerance);
  }
  if (what == "slider") {
    auto* slider = object->GetComponent<tw::Slider>();
    if (!slider) return Fail(c, "the object has no Slider");
    double want = 0;
    ToDouble(w[3], want);
    return std::abs(slider->Value() - want) < 1e-4
               ? kPassed
               : Fail(c, "saw " + FormatNumber(slider->Value()));
  }
  auto* text = object->GetComponent<tw::Text>();  // expect text
  if (!text) return Fail(c, "the object has no Text");
  return text->text == w[3] ? kPassed : Fail(c, "saw " + Quote(text->text));
}

ScriptRunner::Result ScriptRunner::ExpectWithin(const ScriptCommand& c,
                                                const tw::GameObject& object, const glm::vec3& want,
                                                double tolerance) {
  const glm::vec3 seen = object.GetTransform().Position();
  const double off = glm::length(seen - want);
  return off <= tolerance
             ? kPassed
             : Fail(c, "saw " + FormatVector(seen) + ", " + FormatNumber(off) + " away");
}

ScriptRunner::Result ScriptRunner::Print(const ScriptCommand& c) {
  if (c.words[1] == "prefs") {
    for (const auto& [key, value] : engine_.GetPrefs().All()) out_ << key << " = " << value << "\n";
    return kPassed;
  }
  if (c.words[1] == "body") return PrintBody(c);
  if (c.words.size() == 3) {
    tw::GameObject* object = engine_.Find(c.words[2]);
    if (!object) return Fail(c, "no object at this path");
    PrintTree(out_, *object, 0);
    return kPassed;
  }
  for (size_t i = 0; i < engine_.RootCount(); ++i) PrintTree(out_, *engine_.Root(i), 0);
  return kPassed;
}

ScriptRunner::Result ScriptRunner::PrintBody(const ScriptCommand& c) {
  tw::GameObject* object = engine_.Find(c.words[2]);
  if (!object) return Fail(c, "no object at this path");
  auto* body = object->GetComponent<tw::RigidBody>();
  if (!body) return Fail(c, "the object has no RigidBody");
  const glm::vec3 v = body->Velocity();
  out_ << object->Path() << ": position " << FormatVector(body->Position()) << " velocity "
       << FormatVector(v) << " speed " << FormatNumber(glm::length(v));
  if (auto* model = object->GetComponent<AeroplaneController>())
    out_ << " altitude " << FormatNumber(model->Altitude()) << " throttle "
         << FormatNumber(model->Throttle());
  out_ << "\n";
  return kPassed;
}

ScriptRunner::Result ScriptRunner::SwitchAutopilot(const ScriptCommand& c) {
  const bool on = c.words[1] == "on";
  if (on)
    EnsureAutopilot(engine_).SetFlying(true);
  else if (Autopilot* pilot = FindAutopilot(engine_))
    pilot->SetFlying(false);
  return kPassed;
}

ScriptRunner::Result ScriptRunner::WaitActive(const ScriptCommand& c) {
  const bool want = c.words[3] == "true";
  double seconds = 0;
  ToDouble(c.words[4], seconds);
  const long limit = std::lround(seconds / frameSeconds_);
  // Looked up again every frame: a scene load in between replaces the object.
  auto active = [&] {
    const tw::GameObject* object = engine_.Find(c.words[2]);
    return object && object->ActiveInHierarchy();
  };
  for (long i = 0; active() != want; ++i) {
    if (i >= limit) return Fail(c, want ? "still not active" : "still active");
    RunFrames(1);
  }
  return kPassed;
}
