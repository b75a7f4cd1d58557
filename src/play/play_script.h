#pragma once
// Play scripts: one command a line, replayed between frames of the real game loop.
// The language is described in docs/play-scripts.md, and so is how to add a command to it.

#include <functional>
#include <memory>
#include <ostream>
#include <span>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace tw {
class EngineHost;
class GameObject;
}  // namespace tw

struct Command;
class ReplayDirector;

struct ScriptCommand {
  int line = 0;
  std::vector<std::string> words;    // quoted words arrive without their quotes
  const Command* command = nullptr;  // what the line means, found when the script is read
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

// The words of a line after the command's name.
using ScriptArgs = std::span<const std::string>;

class ScriptRunner {
 public:
  enum Result { kPassed = 0, kFailed = 1, kBadCommand = 2 };

  // `logLines` is every debug-log line written so far; it grows as the game runs.
  ScriptRunner(tw::EngineHost& engine, double frameSeconds,
               const std::vector<std::string>& logLines, std::ostream& out);
  ~ScriptRunner();
  Result Run(const Script& script);
  long FramesRun() const { return frames_; }
  void RunFrames(long count);

  // For the commands' run functions.
  tw::EngineHost& Engine() { return engine_; }
  double FrameSeconds() const { return frameSeconds_; }
  const std::vector<std::string>& LogLines() const { return logLines_; }
  std::ostream& Out() { return out_; }
  // Reports the running command as failed, with the script line and `what`.
  Result Fail(const std::string& what);
  // How many of the ad networks' recorded calls `expect adcall` has read past.
  size_t& AdCallsRead() { return adCallsRead_; }
  // The recorded flight's text given by `recording` lines so far, for `replay`.
  std::string& RecordingText() { return recordingText_; }
  // With replays on, frames go through them, as in a window: watching a flight again, a crash's
  // instant replay, the replay panel. Off (headless, unless a script says `replays on`), frames
  // are the engine's own.
  void UseReplays(bool on) { replaysOn_ = on; }
  ReplayDirector& Replays() { return *replays_; }
  void RunFrame(double seconds);

 private:
  Result Execute(const ScriptCommand& c);

  tw::EngineHost& engine_;
  double frameSeconds_;
  const std::vector<std::string>& logLines_;
  std::ostream& out_;
  std::string file_;
  const ScriptCommand* running_ = nullptr;
  long frames_ = 0;
  size_t adCallsRead_ = 0;
  std::string recordingText_;
  std::unique_ptr<ReplayDirector> replays_;
  bool replaysOn_ = false;
};

// One command of the language: one entry in a table of commands.
struct Command {
  // The words that pick the command: "frames", "expect text".
  std::string name;
  // The whole line as a script writes it, e.g. "expect near PATH X Y Z TOLERANCE". Its words are
  // the words the command takes; a word in [brackets] may be left out.
  std::string usage;
  // Checks the arguments when the script is read: "" when they are right, else what is wrong.
  // Left empty, any arguments of the usage's count are right.
  std::function<std::string(ScriptArgs)> parse = {};
  std::function<ScriptRunner::Result(ScriptRunner&, ScriptArgs)> run;
};

// The language the game's scripts speak: the built-in commands, which need only the engine
// (builtin_commands.cpp), and the game's own (game_commands.cpp).
std::vector<Command> BuiltInCommands();
std::vector<Command> GameCommands();
std::vector<Command> VehicleCommands();  // vehicle_commands.cpp
std::vector<Command> AdCommands();       // the ad networks' stand-ins (ad_commands.cpp)
std::vector<Command> ReplayCommands();   // recorded flights (replay_commands.cpp)
const std::vector<Command>& PlayCommands();

// Checks every command's shape; false with "FILE:LINE: ..." in `error`.
bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error,
                 const std::vector<Command>& commands = PlayCommands());
bool ReadScript(const std::string& file, Script& out, std::string& error,
                const std::vector<Command>& commands = PlayCommands());

// Helpers for commands' parse and run functions.
bool ToDouble(const std::string& s, double& out);  // finite numbers only
bool ToLong(const std::string& s, long& out);
double NumberArg(const std::string& s);  // an argument parse has checked
long WholeArg(const std::string& s);
std::string NotANumber(const std::string& s);  // "" for a number, else the error that says so
// "" for a number from `min` to `max`, else "WHAT takes a ... number from MIN to MAX, got S".
std::string CheckWhole(const std::string& what, const std::string& s, long min, long max);
std::string CheckNumber(const std::string& what, const std::string& s, double min, double max);
std::string Quote(const std::string& s);
std::string FormatNumber(double v);
std::string FormatVector(const glm::vec3& v);
