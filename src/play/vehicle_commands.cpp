// Commands for road vehicles and what a player hears and sees around them: a traffic car's
// speed, an image's fill (a progress bar), a readout's figure, a sound source, and how often a
// log line came. They need only the engine.

#include <cmath>
#include <cstdlib>

#include "platform/audio/audio_source.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/physics/traffic_mover.h"
#include "platform/ui/ui.h"
#include "play/play_script.h"

namespace {

using Result = ScriptRunner::Result;
constexpr Result kPassed = ScriptRunner::kPassed;

// Sets `failed` only when it returns null, so a caller returns `failed` at once in that case.
// `type` serves the message alone and has to be kept in step with T by hand.
template <class T>
T* ComponentAt(ScriptRunner& r, const std::string& path, const char* type, Result& failed) {
  tw::GameObject* object = r.Engine().Find(path);
  if (!object) {
    failed = r.Fail("no object at this path");
    return nullptr;
  }
  if (T* component = object->GetComponent<T>()) return component;
  failed = r.Fail(std::string("the object has no ") + type);
  return nullptr;
}

// Gives the complaint about the first word that is not a number, or an empty string. Callers pass
// 1 for `first` to skip the path.
std::string NumbersFrom(ScriptArgs a, size_t first) {
  for (size_t i = first; i < a.size(); ++i)
    if (std::string e = NotANumber(a[i]); !e.empty()) return e;
  return "";
}

// The bounds are included: with 60 wanted and a tolerance of 2, 58 passes and 57.9 fails. A
// tolerance of 0 asks for the exact value, and a NaN reading fails because its comparison is
// false.
Result Within(ScriptRunner& r, double seen, const std::string& want, const std::string& tolerance) {
  return std::abs(seen - NumberArg(want)) <= NumberArg(tolerance)
             ? kPassed
             : r.Fail("saw " + FormatNumber(seen));
}

Result ExpectSpeed(ScriptRunner& r, ScriptArgs a) {
  Result failed = kPassed;
  auto* mover = ComponentAt<tw::TrafficMover>(r, a[0], "TrafficMover", failed);
  if (!mover) return failed;
  // A car held at a red light stands, whatever speed it will go on at.
  return Within(r, mover->IsHeld() ? 0.0 : mover->Speed(), a[1], a[2]);
}

// Compares the image's fillAmount as it stands, so V is in that field's own units.
Result ExpectFill(ScriptRunner& r, ScriptArgs a) {
  Result failed = kPassed;
  auto* image = ComponentAt<tw::Image>(r, a[0], "Image", failed);
  if (!image) return failed;
  return Within(r, image->fillAmount, a[1], a[2]);
}

// A readout such as "412 ft" or "925 m": the number it starts with.
Result ExpectNumber(ScriptRunner& r, ScriptArgs a) {
  Result failed = kPassed;
  auto* text = ComponentAt<tw::Text>(r, a[0], "Text", failed);
  if (!text) return failed;
  const char* begin = text->text.c_str();
  char* end = nullptr;
  // strtod skips leading blanks and stops at the first character that cannot belong to the number,
  // so "412 ft" gives 412 and "1,250 ft" gives 1 in the C locale.
  const double seen = std::strtod(begin, &end);
  // An unmoved `end` tells text without a number from a real 0, as both return 0.
  if (end == begin) return r.Fail("saw " + Quote(text->text) + ", which starts with no number");
  return Within(r, seen, a[1], a[2]);
}

Result ExpectSound(ScriptRunner& r, ScriptArgs a) {
  Result failed = kPassed;
  auto* source = ComponentAt<tw::AudioSource>(r, a[0], "AudioSource", failed);
  if (!source) return failed;
  // A source that plays without a clip counts as silent too, which also keeps the name from being
  // read through a null clip.
  const std::string seen =
      source->IsPlaying() && source->Clip() ? source->Clip()->name : std::string("silent");
  return seen == a[1] ? kPassed : r.Fail("saw " + seen);
}

// Compares the source's own count exactly; nothing here resets it or takes a starting value off
// it.
Result ExpectOneShots(ScriptRunner& r, ScriptArgs a) {
  Result failed = kPassed;
  auto* source = ComponentAt<tw::AudioSource>(r, a[0], "AudioSource", failed);
  if (!source) return failed;
  const long want = WholeArg(a[1]);
  return source->OneShotsStarted() == want
             ? kPassed
             : r.Fail("saw " + std::to_string(source->OneShotsStarted()));
}

// Counts lines, not occurrences: a line with the text in it twice adds one. The match is
// case-sensitive, and an N of 0 checks that the text was not logged.
Result ExpectLines(ScriptRunner& r, ScriptArgs a) {
  long count = 0;
  for (const std::string& line : r.LogLines())
    if (line.find(a[0]) != std::string::npos) ++count;
  return count == WholeArg(a[1]) ? kPassed : r.Fail("saw " + std::to_string(count));
}

// Follows the `parse` convention: an empty string accepts the word. The sign test matters because
// ToLong may succeed on a negative number, which no count can equal.
std::string WholeNumber(const std::string& s) {
  long n = 0;
  return ToLong(s, n) && n >= 0 ? "" : Quote(s) + " is not a whole number of 0 or more";
}

}  // namespace

std::vector<Command> VehicleCommands() {
  return {
      {.name = "expect speed",
       .usage = "expect speed PATH V TOLERANCE",
       .parse = [](ScriptArgs a) { return NumbersFrom(a, 1); },
       .run = ExpectSpeed},
      {.name = "expect fill",
       .usage = "expect fill PATH V TOLERANCE",
       .parse = [](ScriptArgs a) { return NumbersFrom(a, 1); },
       .run = ExpectFill},
      {.name = "expect number",
       .usage = "expect number PATH V TOLERANCE",
       .parse = [](ScriptArgs a) { return NumbersFrom(a, 1); },
       .run = ExpectNumber},
      {.name = "expect sound", .usage = "expect sound PATH CLIP|silent", .run = ExpectSound},
      {.name = "expect oneshots",
       .usage = "expect oneshots PATH N",
       .parse = [](ScriptArgs a) { return WholeNumber(a[1]); },
       .run = ExpectOneShots},
      {.name = "expect lines",
       .usage = "expect lines \"TEXT\" N",
       .parse = [](ScriptArgs a) { return WholeNumber(a[1]); },
       .run = ExpectLines},
  };
}
