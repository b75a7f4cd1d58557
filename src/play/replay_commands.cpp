// Play-script commands for recorded flights: the lines of a replay script (play/replay_script.h)
// and the check that a flight flown again came out as it was recorded.
#include <sstream>

#include "platform/core/engine_host.h"
#include "play/play_script.h"
#include "play/replay_director.h"
#include "play/replay_script.h"
#include "state/replay_session.h"

namespace {

using Result = ScriptRunner::Result;
constexpr Result kPassed = ScriptRunner::kPassed;

// Flies the flight the `recording` lines gave, at the script's frame rate, to its end.
Result Replay(ScriptRunner& r) {
  std::string bytes, error;
  Recording flight;
  if (!FromPrintable(r.RecordingText(), bytes))
    return r.Fail("the `recording` lines before it are not a recorded flight's text");
  if (!Recording::Parse(bytes, flight, error)) return r.Fail("the recorded flight is " + error);
  // The `recording` command appends, so without this a second flight in the same script would be
  // joined to the first.
  r.RecordingText().clear();
  ReplayDirector& director = r.Replays();
  if (!director.Begin(flight, error)) return r.Fail(error);
  // A frame makes a press or runs a step or two: far more than that is a replay gone wrong.
  const double framesPerStep = 1.0 / (r.FrameSeconds() / tw::Time::kFixedDelta);
  // Each step gets its frames plus one, each press two, with 1000 to spare. With a frame half as
  // long as a step, 1000 steps and 10 presses get 3000 + 20 + 1000 = 4020 frames.
  long frames = static_cast<long>(static_cast<double>(flight.steps) * (framesPerStep + 1.0)) +
                2 * static_cast<long>(flight.presses.size()) + 1000;
  while (!director.AtEnd() && frames-- > 0) director.PlayFrame(r.FrameSeconds());
  // End notes the replay's cash and steps in the session and puts the player's store back, so it
  // comes before either result is returned.
  director.End();
  // The count falls below 0 only when the frames ran out: at the replay's end, AtEnd stops the
  // loop test before the decrement.
  return frames < 0 ? r.Fail("the replay did not come to its end") : kPassed;
}

// Reads what the session still holds after the director's End, so it must follow a `replay`.
std::string Report() {
  const ReplaySession& s = ReplaySession::Current();
  const Recording& flight = s.Played();
  std::ostringstream out;
  out << flight.Title() << ": " << s.PosesMatched() << " of " << flight.poses.size()
      << " poses as recorded";
  // FirstMismatch is 0 when no pose differed.
  if (s.FirstMismatch() > 0) out << " (the first elsewhere at step " << s.FirstMismatch() << ")";
  out << ", " << OutcomeName(s.ReplayedOutcome()) << " (recorded: " << OutcomeName(flight.outcome)
      << "), " << s.ReplayedCash() << " cash (recorded: " << flight.cash << "), "
      << s.ReplayedSteps() << " steps (recorded: " << flight.steps << ")";
  return out.str();
}

// No mismatch is not enough: a replay that stopped after matching 40 of 50 poses has none either,
// so the count must be full too. Steps are reported but do not decide the result.
Result ExpectReplay(ScriptRunner& r) {
  const ReplaySession& s = ReplaySession::Current();
  const Recording& flight = s.Played();
  const bool same = s.FirstMismatch() == 0 &&
                    static_cast<size_t>(s.PosesMatched()) == flight.poses.size() &&
                    s.ReplayedOutcome() == flight.outcome && s.ReplayedCash() == flight.cash;
  return same ? kPassed : r.Fail(Report());
}

// Looks at the characters only; FromPrintable checks length and padding once the lines are joined.
// The cast is there because isalnum is undefined for a negative char.
std::string CheckPrintable(const std::string& text) {
  for (char c : text)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '/' && c != '=')
      return "recording takes the printable text of a recorded flight, got " + Quote(text);
  return "";
}

}  // namespace

std::vector<Command> ReplayCommands() {
  return {
      {.name = "recording",
       .usage = "recording TEXT",
       .parse = [](ScriptArgs a) { return CheckPrintable(a[0]); },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             r.RecordingText() += a[0];
             return kPassed;
           }},
      {.name = "replay",
       .usage = "replay",
       .run = [](ScriptRunner& r, ScriptArgs) { return Replay(r); }},
      {.name = "replays",
       .usage = "replays on|off",
       .parse = [](ScriptArgs a) -> std::string {
         return a[0] == "on" || a[0] == "off" ? "" : "replays takes on or off";
       },
       .run =
           [](ScriptRunner& r, ScriptArgs a) {
             r.UseReplays(a[0] == "on");
             return kPassed;
           }},
      {.name = "expect replay",
       .usage = "expect replay",
       .run = [](ScriptRunner& r, ScriptArgs) { return ExpectReplay(r); }},
      {.name = "print replay",
       .usage = "print replay",
       .run =
           [](ScriptRunner& r, ScriptArgs) {
             r.Out() << "replay: " << Report() << "\n";
             return kPassed;
           }},
  };
}
