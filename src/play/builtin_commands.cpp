// The commands every scene can be played with: they need only the engine.

#include <algorithm>
#include <climits>
#include <cmath>
#include <glm/trigonometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_registry.h"
#include "platform/os/browser.h"
#include "platform/ui/dialog.h"
#include "platform/ui/instruments.h"
#include "platform/ui/ui.h"
#include "play/command_result.h"
#include "play/play_script.h"

namespace {

// A script that runs for ever helps no one: a day of frames at most, per command.
constexpr long kMaxFrames = 10'000'000;
// The same day expressed in seconds. At 60 frames a second it comes to 5,184,000 frames, which is
// below kMaxFrames.
constexpr double kMaxSeconds = 86'400;
// Upper bound on the tolerance that expect near, expect at and expect marker accept.
constexpr double kMaxDistance = 1e9;
// Degrees: what a rotation written with a decimal or two in a script can be off by.
constexpr double kRotationTolerance = 0.05;

// Later steps compare the word as text with "true" or "false", so no other spelling, such as 1 or
// True, may get past this check.
std::string TrueOrFalse(const std::string& name, const std::string& word) {
  return word == "true" || word == "false" ? "" : name + " takes true or false";
}

// The object at `path`, or nullptr; `use` also asks that it be active, as a player needs it.
tw::GameObject* FindObject(ScriptRunner& r, const std::string& path, bool use, Result& failed) {
  // failed is written only when nullptr is returned. Callers start it as kPassed and can therefore
  // return it on either path.
  tw::GameObject* object = r.Engine().Find(path);
  if (!object)
    failed = r.Fail("no object at this path");
  else if (use && !object->ActiveInHierarchy())
    failed = r.Fail("the object is not active, so it cannot be used");
  else
    return object;
  return nullptr;
}

// The component of type T on the object at `path`, or nullptr once the failure is reported.
template <class T>
T* FindComponent(ScriptRunner& r, const std::string& path, bool use, const char* type,
                 Result& failed) {
  tw::GameObject* object = FindObject(r, path, use, failed);
  if (!object) return nullptr;
  // By now the object exists and, if use was asked, is active, so what is left to report is a
  // missing component.
  if (T* component = object->GetComponent<T>()) return component;
  failed = r.Fail(std::string("the object has no ") + type);
  return nullptr;
}

// One function serves three commands: press sets the first flag, release the second, and click
// both, with a frame in between. The button's object must be active for each of them.
Result PressButton(ScriptRunner& r, const std::string& path, bool press, bool release) {
  Result failed = kPassed;
  auto* button = FindComponent<tw::Button>(r, path, true, "Button", failed);
  if (!button) return failed;
  if (press) button->Press();
  if (press && release) {
    // A press that loads a scene takes the button away: then there is nothing to release.
    tw::Ref<tw::GameObject> pressed(&button->Object());
    // The frame lets the game see the button held down. It may also destroy the object, which is
    // why a Ref is tested afterwards and the old button pointer is not used again.
    r.RunFrames(1);
    if (!pressed || r.Engine().QuitRequested()) return kPassed;
    // The object can outlive its Button, so the component is looked up afresh. Finding none counts
    // as a pass, because the press did happen.
    button = pressed->GetComponent<tw::Button>();
    if (!button) return kPassed;
  }
  if (release) button->Release();
  return kPassed;
}

// Takes a build index or a scene name. The number is tried first, so a scene whose name is itself
// a whole number can be reached only by its index.
Result LoadScene(ScriptRunner& r, const std::string& scene) {
  tw::SceneManager& scenes = r.Engine().Scenes();
  long index = 0;
  if (!ToLong(scene, index)) index = scenes.IndexOf(scene);
  // Checks a typed index and the result of IndexOf alike. With three scenes in the list, 2 is the
  // last one that loads and 3 is refused. The size is cast to long so that a negative index is not
  // compared as unsigned.
  if (index < 0 || index >= static_cast<long>(scenes.BuildList().size()))
    return r.Fail("no such scene in the build list");
  if (!scenes.LoadNow(r.Engine(), static_cast<int>(index)))
    return r.Fail("the scene did not load (see the errors above)");
  return kPassed;
}

Result ExpectWithin(ScriptRunner& r, const glm::vec3& seen, const glm::vec3& want,
                    double tolerance) {
  // Straight-line distance, with the limit included: (3, 4, 0) against the origin is 5 away, which
  // passes at tolerance 5 and fails at 4.9. A tolerance of 0 asks for equal coordinates.
  const double off = glm::length(seen - want);
  return off <= tolerance
             ? kPassed
             : r.Fail("saw " + FormatVector(seen) + ", " + FormatNumber(off) + " away");
}

// Compares texts, not values, so a number in the script has to be written as std::to_string prints
// it: 3, not 03.
Result Seen(ScriptRunner& r, const std::string& seen, const std::string& want) {
  return seen == want ? kPassed : r.Fail("saw " + seen);
}

// Walks depth first and indents two spaces a level, so a grandchild of the starting object is
// indented by four.
void PrintTree(std::ostream& out, const tw::GameObject& object, int depth) {
  out << std::string(depth * 2, ' ') << object.Name();
  // Shows the object's own flag. A child that is off only because its parent is off carries no
  // mark, so look up the tree for the cause.
  if (!object.ActiveSelf()) out << " (inactive)";
  if (object.Tag() != "Untagged") out << " [" << object.Tag() << "]";
  for (const auto& c : object.Components()) {
    // Type() may be null for a component, and "?" stands in for its name then.
    out << " <" << (c->Type() ? c->Type()->Name() : "?");
    if (auto* text = dynamic_cast<const tw::Text*>(c.get())) out << " " << Quote(text->text);
    if (auto* slider = dynamic_cast<const tw::Slider*>(c.get())) out << " " << slider->Value();
    out << ">";
  }
  out << "\n";
  for (size_t i = 0; i < object.ChildCount(); ++i) PrintTree(out, *object.Child(i), depth + 1);
}

// The component named `typeName` on the object at `path`, or nullptr once the failure is
// reported.
tw::Component* FindNamedComponent(ScriptRunner& r, const std::string& path,
                                  const std::string& typeName, Result& failed) {
  // Inactive objects are accepted, because this serves inspection and set field, not the actions
  // of a player.
  tw::GameObject* object = FindObject(r, path, false, failed);
  if (!object) return nullptr;
  // The type name is looked up apart from the object, so a misspelt type and a component the
  // object lacks give different messages.
  const tw::ComponentType* type = tw::TypeRegistry::Global().Find(typeName);
  if (!type) {
    failed = r.Fail("no component type " + Quote(typeName));
    return nullptr;
  }
  if (tw::Component* c = object->GetComponent(*type)) return c;
  failed = r.Fail("the object has no " + typeName);
  return nullptr;
}

// Paths in a value set at run time, as in scene data: "." and "./..." from the object itself.
class RunTimeContext : public tw::LoadContext {
 public:
  // Holds references only, so it must not outlive the engine or the object. SetField keeps it just
  // for the length of one read.
  RunTimeContext(tw::Engine& engine, tw::GameObject& self) : engine_(engine), self_(self) {}
  tw::GameObject* Resolve(const std::string& path) override {
    // Only these four forms are relative: "../Door" is searched from the object, while "Door" and
    // even ".Door" go to the engine's own lookup.
    if (path == "." || path == ".." || path.starts_with("./") || path.starts_with("../"))
      return self_.Find(path);
    return engine_.Find(path);
  }
  tw::GameObject& Self() override { return self_; }

 private:
  tw::Engine& engine_;
  tw::GameObject& self_;
};

// `set field`: the value as scene data writes it (true, 0.5, [1, 2, 3], "text"); a word that is
// not JSON is a text, so a path needs no quotes.
Result SetField(ScriptRunner& r, const std::string& path, const std::string& field,
                const std::string& word) {
  // Splits at the first dot: "Slider.value" gives the component Slider and the field value, and
  // any further dots stay in the field name. The parse step has made sure that a dot is there with
  // text on both sides.
  const size_t dot = field.find('.');
  Result failed = kPassed;
  tw::Component* c = FindNamedComponent(r, path, field.substr(0, dot), failed);
  if (!c) return failed;
  // The false turns exceptions off, so bad JSON comes back as a discarded value. 0.5 becomes a
  // number and true a boolean, while Menu/Play fails to parse and becomes a text on the next line.
  nlohmann::json value = nlohmann::json::parse(word, nullptr, false);
  if (value.is_discarded()) value = word;
  const std::string name = field.substr(dot + 1);
  // Handled ahead of the field lookup, because it goes through Behaviour::SetEnabled. A declared
  // field of the same name could not be reached by this command.
  if (name == "enabled") {
    auto* behaviour = dynamic_cast<tw::Behaviour*>(c);
    if (!behaviour) return r.Fail(c->Type()->Name() + " cannot be switched off");
    // No conversion is made: 1 or "true" in inner quotes is refused.
    if (!value.is_boolean()) return r.Fail("enabled: " + tw::Expected("true or false", value));
    behaviour->SetEnabled(value.get<bool>());
    return kPassed;
  }
  const tw::FieldInfo* info = c->Type()->FindField(name);
  if (!info) return r.Fail(c->Type()->Name() + " has no field " + Quote(name));
  // Relative paths in the value start from the object that owns the component, not from the
  // scene's root.
  RunTimeContext context(r.Engine(), c->Object());
  // read both checks the JSON and stores it in the component; its result is an error text, empty
  // on success.
  const std::string error = info->read(*c, value, context);
  return error.empty() ? kPassed : r.Fail(field + ": " + error);
}

// Uses Type() without a null check, so it must be given a component that was found by its
// registered type, as the print command does.
void PrintComponent(std::ostream& out, const tw::Component& c) {
  out << c.Object().Path() << " " << c.Type()->Name();
  if (auto* behaviour = dynamic_cast<const tw::Behaviour*>(&c))
    out << (behaviour->Enabled() ? "" : " (switched off)");
  out << "\n";
  // For a field marked secret, show is not called at all, so the value does not get into the
  // output.
  for (const tw::FieldInfo& f : c.Type()->Fields())
    out << "  " << f.name << ": "
        << (f.secret ? "(a credential, not shown)" : tw::JsonText(f.show(c))) << "\n";
}

Result ExpectRotation(ScriptRunner& r, ScriptArgs a) {
  Result failed = kPassed;
  tw::GameObject* object = FindObject(r, a[0], false, failed);
  if (!object) return failed;
  const glm::quat seen = object->GetTransform().LocalRotation();
  // Both sides are compared as rotations, not as three angles, so 370 degrees about one axis
  // equals 10.
  const glm::quat want =
      tw::EulerDegrees(glm::vec3(NumberArg(a[1]), NumberArg(a[2]), NumberArg(a[3])));
  // The dot of two unit quaternions is the cosine of half the angle between them: 90 degrees apart
  // gives 0.7071, whose arc cosine is 45, doubled to 90. abs is needed because q and -q are the
  // same rotation. min keeps a dot rounded just above 1 from making acos return NaN.
  const double off =
      glm::degrees(2.0 * std::acos(std::min(1.0, std::abs(double(glm::dot(seen, want))))));
  // The dot is a float, and the first step below 1 already reads as about 0.04 degrees. A
  // tolerance much smaller than that in effect demands a dot of 1.
  const double tolerance = a.size() > 4 ? NumberArg(a[4]) : kRotationTolerance;
  return off <= tolerance ? kPassed
                          : r.Fail("saw " + FormatVector(tw::EulerDegreesOf(seen)) + ", " +
                                   FormatNumber(off) + " degrees off");
}

// Finds the text anywhere in a line, letter case included, among all the lines LogLines() holds.
// Nothing is used up, so one line can satisfy several commands, unlike the cursor of expect
// adcall.
bool Logged(ScriptRunner& r, const std::string& text) {
  for (const std::string& line : r.LogLines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

// A free function, so that its address fits the same function pointer type as tw::ShownToPlayer in
// WaitCommand and ExpectCommand.
bool Active(const tw::GameObject& object) {
  return object.ActiveInHierarchy();
}

// Runs frames until `done`, for at most `seconds` of frames at the script's rate.
Result WaitUntil(ScriptRunner& r, const std::function<bool()>& done, double seconds,
                 const std::string& notYet) {
  // Rounded to the nearest frame: 2 seconds at 1/60 is 120 frames, and 0.005 seconds is 0.
  const long limit = std::lround(seconds / r.FrameSeconds());
  // The condition is tested before each frame and once more after the last. One that already holds
  // costs no frame, and a wait of 0 seconds is a single test.
  for (long i = 0; !done(); ++i) {
    if (i >= limit) return r.Fail(notYet);
    r.RunFrames(1);
  }
  return kPassed;
}

// Runs frames until `seen` says `want` of the object at `path` (`what`: "active", "shown").
Result WaitFor(ScriptRunner& r, const std::string& path, bool want, double seconds,
               bool (*seen)(const tw::GameObject&), const std::string& what) {
  // Looked up again every frame: a scene load in between replaces the object.
  auto asWanted = [&] {
    const tw::GameObject* object = r.Engine().Find(path);
    // A missing object counts as not active or not shown. Waiting for false therefore passes when
    // the object has been destroyed, and also when the path is misspelt.
    return (object && seen(*object)) == want;
  };
  return WaitUntil(r, asWanted, seconds, want ? "still not " + what : "still " + what);
}

// Makes one wait command around a state test. The lambdas keep copies of the name and the word as
// std::string, so they do not depend on the caller's pointers.
Command WaitCommand(const char* name, bool (*seen)(const tw::GameObject&), const char* what) {
  return {.name = name,
          .usage = std::string(name) + " PATH true|false SECONDS",
          .parse = [name = std::string(name)](ScriptArgs a) -> std::string {
            if (a[1] != "true" && a[1] != "false") return name + " takes true or false";
            return CheckNumber(name, a[2], 0, kMaxSeconds);
          },
          .run =
              [seen, what = std::string(what)](ScriptRunner& r, ScriptArgs a) {
                return WaitFor(r, a[0], a[1] == "true", NumberArg(a[2]), seen, what);
              }};
}

// Tests the state once, without running a frame. Unlike the wait commands, it fails on a missing
// object even when false is expected.
Command ExpectCommand(const char* name, bool (*seen)(const tw::GameObject&)) {
  return {.name = name,
          .usage = std::string(name) + " PATH true|false",
          .parse = [name = std::string(name)](ScriptArgs a) { return TrueOrFalse(name, a[1]); },
          .run =
              [seen](ScriptRunner& r, ScriptArgs a) {
                Result failed = kPassed;
                tw::GameObject* object = FindObject(r, a[0], false, failed);
                if (!object) return failed;
                return Seen(r, seen(*object) ? "true" : "false", a[1]);
              }};
}

}  // namespace

// Each entry's parse returns an empty string when the arguments are fine, and run then converts
// them without checking again. The two must change together: a looser parse lets words through to
// NumberArg or WholeArg that run does not expect. The designated initialisers have to follow the
// order in which Command declares its members.
std::vector<Command> BuiltInCommands() {
  return {
      {.name = "frames",
       .usage = "frames N",
       .parse = [](ScriptArgs a) { return CheckWhole("frames", a[0], 0, kMaxFrames); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             // 0 is allowed and asks for no frames.
             r.RunFrames(WholeArg(a[0]));
             return kPassed;
           }},
      {.name = "seconds",
       .usage = "seconds S",
       .parse = [](ScriptArgs a) { return CheckNumber("seconds", a[0], 0, kMaxSeconds); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             // Turns time into whole frames, rounded to the nearest: 0.5 seconds at 1/60 gives 30.
             // Less than half a frame gives none.
             r.RunFrames(std::lround(NumberArg(a[0]) / r.FrameSeconds()));
             return kPassed;
           }},
      {.name = "press",
       .usage = "press PATH",
       .run = [](ScriptRunner& r, ScriptArgs a) { return PressButton(r, a[0], true, false); }},
      {.name = "release",
       .usage = "release PATH",
       .run = [](ScriptRunner& r, ScriptArgs a) { return PressButton(r, a[0], false, true); }},
      {.name = "click",
       .usage = "click PATH",
       .run = [](ScriptRunner& r, ScriptArgs a) { return PressButton(r, a[0], true, true); }},
      {.name = "slider",
       .usage = "slider PATH VALUE",
       .parse = [](ScriptArgs a) { return NotANumber(a[1]); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             auto* slider = FindComponent<tw::Slider>(r, a[0], true, "Slider", failed);
             if (slider) slider->SetValue(static_cast<float>(NumberArg(a[1])));
             // Serves both outcomes: still kPassed if the slider was found and set, otherwise the
             // reported failure.
             return failed;
           }},
      {.name = "key",
       .usage = "key back",
       .parse = [](ScriptArgs a) -> std::string {
         return a[0] == "back" ? "" : "the only key is \"back\"";
       },
       .run =
           [](ScriptRunner& r, ScriptArgs) {
             r.Engine().Input().PressBack();
             // One frame runs so that the game handles the key before the next command looks at
             // the result.
             r.RunFrames(1);
             return kPassed;
           }},
      {.name = "tilt",
       .usage = "tilt X Y Z",
       .parse = [](ScriptArgs a) -> std::string {
         for (const std::string& w : a)
           if (std::string e = NotANumber(w); !e.empty()) return e;
         return "";
       },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             // Only stores the reading; no frame runs here, so the game can respond once a later
             // command runs frames.
             r.Engine().Input().HoldAcceleration(
                 {NumberArg(a[0]), NumberArg(a[1]), NumberArg(a[2])});
             return kPassed;
           }},
      {.name = "set",
       .usage = "set KEY INT",
       .parse = [](ScriptArgs a) { return CheckWhole("set", a[1], INT_MIN, INT_MAX); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             // The cast to int loses nothing, because the parse step has held the value between
             // INT_MIN and INT_MAX.
             r.Engine().GetPrefs().SetInt(a[0], static_cast<int>(WholeArg(a[1])));
             return kPassed;
           }},
      {.name = "set field",
       .usage = "set field PATH COMPONENT.FIELD VALUE",
       .parse = [](ScriptArgs a) -> std::string {
         // Refuses "Slider", ".value" and "Slider.", so SetField can split the word without
         // checking for empty halves.
         const size_t dot = a[1].find('.');
         return dot == std::string::npos || dot == 0 || dot + 1 == a[1].size()
                    ? "set field takes COMPONENT.FIELD, got " + Quote(a[1])
                    : "";
       },
       .run = [](ScriptRunner& r, ScriptArgs a) { return SetField(r, a[0], a[1], a[2]); }},
      {.name = "load",
       .usage = "load SCENE",
       .run = [](ScriptRunner& r, ScriptArgs a) { return LoadScene(r, a[0]); }},
      ExpectCommand("expect active", Active),
      ExpectCommand("expect shown", tw::ShownToPlayer),
      {.name = "expect enabled",
       .usage = "expect enabled PATH COMPONENT true|false",
       .parse = [](ScriptArgs a) { return TrueOrFalse("expect enabled", a[2]); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             tw::Component* c = FindNamedComponent(r, a[0], a[1], failed);
             if (!c) return failed;
             // A component that is not a behaviour cannot be switched off.
             auto* behaviour = dynamic_cast<const tw::Behaviour*>(c);
             // The whole of !behaviour || Enabled() is the condition of the ?:. It reads the
             // component's own switch, so true is possible on an inactive object.
             return Seen(r, !behaviour || behaviour->Enabled() ? "true" : "false", a[2]);
           }},
      {.name = "expect rotation",
       .usage = "expect rotation PATH X Y Z [TOLERANCE]",
       .parse = [](ScriptArgs a) -> std::string {
         // Skips the path in a[0] and checks X, Y and Z; the optional tolerance has its own check
         // below.
         for (const std::string& w : a.subspan(1, 3))
           if (std::string e = NotANumber(w); !e.empty()) return e;
         // 180 is the largest difference ExpectRotation can measure: the arc cosine of a value
         // from 0 to 1 is at most 90 degrees, and it is doubled.
         return a.size() > 4 ? CheckNumber("the tolerance", a[4], 0, 180) : "";
       },
       .run = ExpectRotation},
      {.name = "expect text",
       .usage = "expect text PATH \"TEXT\"",
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             // The object need not be active, so a text can be checked while it is hidden. The
             // whole text must be equal; part of it is not enough.
             auto* text = FindComponent<tw::Text>(r, a[0], false, "Text", failed);
             if (!text) return failed;
             return text->text == a[1] ? kPassed : r.Fail("saw " + Quote(text->text));
           }},
      {.name = "expect slider",
       .usage = "expect slider PATH VALUE",
       .parse = [](ScriptArgs a) { return NotANumber(a[1]); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             auto* slider = FindComponent<tw::Slider>(r, a[0], false, "Slider", failed);
             if (!slider) return failed;
             // The margin covers the step from float to double: 0.1 held as a float is already
             // about 1.5e-9 away from the double the script gives.
             return std::abs(slider->Value() - NumberArg(a[1])) < 1e-4
                        ? kPassed
                        : r.Fail("saw " + FormatNumber(slider->Value()));
           }},
      {.name = "expect children",
       .usage = "expect children PATH N",
       .parse = [](ScriptArgs a) { return CheckWhole("expect children", a[1], 0, INT_MAX); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             tw::GameObject* object = FindObject(r, a[0], false, failed);
             if (!object) return failed;
             // Counts direct children only, not everything below the object.
             return Seen(r, std::to_string(object->ChildCount()), a[1]);
           }},
      {.name = "expect pref",
       .usage = "expect pref KEY INT|missing",
       .parse = [](ScriptArgs a) -> std::string {
         if (a[1] == "missing") return "";
         // Only the verdict of CheckWhole is used. Its own message would not mention missing, the
         // other word this command accepts.
         return CheckWhole("expect pref", a[1], INT_MIN, INT_MAX).empty()
                    ? ""
                    : "expect pref takes a whole number from " + std::to_string(INT_MIN) + " to " +
                          std::to_string(INT_MAX) + " or missing";
       },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             tw::Prefs& prefs = r.Engine().GetPrefs();
             // HasKey is asked first, so an absent key reads as "missing" and is not mistaken for
             // a stored number.
             return Seen(r, prefs.HasKey(a[0]) ? std::to_string(prefs.GetInt(a[0])) : "missing",
                         a[1]);
           }},
      {.name = "expect timescale",
       .usage = "expect timescale VALUE",
       .parse = [](ScriptArgs a) { return NotANumber(a[0]); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             const double seen = r.Engine().GetTime().timeScale;
             return std::abs(seen - NumberArg(a[0])) < 1e-6 ? kPassed
                                                            : r.Fail("saw " + FormatNumber(seen));
           }},
      {.name = "expect scene",
       .usage = "expect scene NAME",
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             const std::string seen = r.Engine().Scenes().ActiveName();
             return seen == a[0] ? kPassed : r.Fail("saw " + Quote(seen));
           }},
      {.name = "expect log",
       .usage = "expect log \"TEXT\"",
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             return Logged(r, a[0]) ? kPassed : r.Fail("no debug-log line contains it");
           }},
      {.name = "expect near",
       .usage = "expect near PATH X Y Z TOLERANCE",
       .parse = [](ScriptArgs a) -> std::string {
         for (const std::string& w : a.subspan(1, 3))
           if (std::string e = NotANumber(w); !e.empty()) return e;
         // The tolerance is required here, and 0 is accepted, which asks for the exact position.
         return CheckNumber("the tolerance", a[4], 0, kMaxDistance);
       },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             tw::GameObject* object = FindObject(r, a[0], false, failed);
             if (!object) return failed;
             // The script's doubles become floats, the same precision as the position they are
             // compared with.
             const glm::vec3 want(NumberArg(a[1]), NumberArg(a[2]), NumberArg(a[3]));
             return ExpectWithin(r, object->GetTransform().Position(), want, NumberArg(a[4]));
           }},
      {.name = "expect scale",
       .usage = "expect scale PATH X Y Z",
       .parse = [](ScriptArgs a) -> std::string {
         for (const std::string& w : a.subspan(1))
           if (std::string e = NotANumber(w); !e.empty()) return e;
         return "";
       },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             tw::GameObject* object = FindObject(r, a[0], false, failed);
             if (!object) return failed;
             const glm::vec3 seen = object->GetTransform().LocalScale();
             const glm::vec3 want(NumberArg(a[1]), NumberArg(a[2]), NumberArg(a[3]));
             // One limit for the three axes together, as the length of the difference. It is
             // fixed, since this command takes no tolerance.
             return glm::length(seen - want) < 1e-4 ? kPassed : r.Fail("saw " + FormatVector(seen));
           }},
      {.name = "expect url",
       .usage = "expect url \"LINK\"",
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             const std::string& seen = tw::LastLinkAsked();
             if (seen == a[0]) return kPassed;
             // Tells a link that was never asked for from a wrong one, which is quoted in the
             // message.
             return r.Fail(seen.empty() ? "no link was asked for" : "saw " + Quote(seen));
           }},
      {.name = "browser",
       .usage = "browser missing|present",
       .parse = [](ScriptArgs a) -> std::string {
         return a[0] == "missing" || a[0] == "present" ? "" : "browser takes missing or present";
       },
       .run =
           [](ScriptRunner&, ScriptArgs a) {
             tw::SetNoBrowser(a[0] == "missing");
             return kPassed;
           }},
      {.name = "expect notice",
       .usage = "expect notice \"TEXT\"",
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             // A view, not a copy, so it is read at once, with no frame run in between; a
             // std::string is made only for the failure message.
             const std::string_view seen = r.Engine().Notice();
             if (seen == a[0]) return kPassed;
             return r.Fail(seen.empty() ? "no notice is on screen"
                                        : "saw " + Quote(std::string(seen)));
           }},
      {.name = "expect quit",
       .usage = "expect quit",
       .run =
           [](ScriptRunner& r, ScriptArgs) {
             return r.Engine().QuitRequested() ? kPassed : r.Fail("the game has not asked to quit");
           }},
      {.name = "expect at",
       .usage = "expect at PATH OTHER TOLERANCE",
       .parse = [](ScriptArgs a) { return CheckNumber("the tolerance", a[2], 0, kMaxDistance); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             tw::GameObject* object = FindObject(r, a[0], false, failed);
             if (!object) return failed;
             // Against another object: an aircraft placed at its level's start, wherever the
             // level's layout puts the start.
             const tw::GameObject* other = r.Engine().Find(a[1]);
             // FindObject's message says only "this path", so the failure for the second object
             // names its path to tell the two apart.
             if (!other) return r.Fail("no object at " + Quote(a[1]));
             return ExpectWithin(r, object->GetTransform().Position(),
                                 other->GetTransform().Position(), NumberArg(a[2]));
           }},
      {.name = "expect marker",
       .usage = "expect marker PATH OTHER TOLERANCE",
       .parse = [](ScriptArgs a) { return CheckNumber("the tolerance", a[2], 0, kMaxDistance); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             tw::GameObject* object = FindObject(r, a[0], false, failed);
             if (!object) return failed;
             const auto* marker = object->GetComponent<tw::WorldMarker>();
             // The checks go from missing object to missing component to inactive marker, so the
             // message names the first thing that is wrong.
             if (!marker) return r.Fail("no WorldMarker at " + Quote(a[0]));
             if (!object->ActiveInHierarchy()) return r.Fail("the marker is not shown");
             const tw::GameObject* other = r.Engine().Find(a[1]);
             if (!other) return r.Fail("no object at " + Quote(a[1]));
             // Compares the world point the marker stands for, not where the marker object itself
             // sits, with the other object's position.
             return ExpectWithin(r, marker->point, other->GetTransform().Position(),
                                 NumberArg(a[2]));
           }},
      {.name = "print prefs",
       .usage = "print prefs",
       .run =
           [](ScriptRunner& r, ScriptArgs) {
             for (const auto& [key, value] : r.Engine().GetPrefs().All())
               r.Out() << key << " = " << value << "\n";
             return kPassed;
           }},
      {.name = "print line",
       .usage = "print line TEXT",
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             // At once: a test driving the window waits for it before its next key.
             r.Out() << a[0] << std::endl;
             return kPassed;
           }},
      {.name = "print tree",
       .usage = "print tree [PATH]",
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             if (a.empty()) {
               // Without a path, every root object is printed at depth 0, with its children below
               // it.
               for (size_t i = 0; i < r.Engine().RootCount(); ++i)
                 PrintTree(r.Out(), *r.Engine().Root(i), 0);
               return kPassed;
             }
             Result failed = kPassed;
             tw::GameObject* object = FindObject(r, a[0], false, failed);
             if (object) PrintTree(r.Out(), *object, 0);
             // Still kPassed when the object was found, so one return serves both outcomes.
             return failed;
           }},
      {.name = "print",
       .usage = "print PATH COMPONENT",
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             Result failed = kPassed;
             // The type must be given by its registered name, and the object may be inactive.
             if (tw::Component* c = FindNamedComponent(r, a[0], a[1], failed))
               PrintComponent(r.Out(), *c);
             return failed;
           }},
      WaitCommand("wait active", Active, "active"),
      WaitCommand("wait shown", tw::ShownToPlayer, "shown"),
      {.name = "wait log",
       .usage = "wait log \"TEXT\" SECONDS",
       .parse = [](ScriptArgs a) { return CheckNumber("wait log", a[1], 0, kMaxSeconds); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             // The lambda holds r and a by reference, which works because WaitUntil calls it only
             // before it returns. A line already in the log ends the wait without running a frame.
             return WaitUntil(
                 r, [&] { return Logged(r, a[0]); }, NumberArg(a[1]),
                 "no debug-log line contains it yet");
           }},
  };
}
