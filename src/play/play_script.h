#pragma once
// Play scripts: one command a line, replayed between frames of the real game loop.
// The language is described in docs/play-scripts.md.

#include <ostream>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

namespace tw {
class EngineHost;
class GameObject;
}  // namespace tw

struct ScriptCommand {
  int line = 0;
  std::vector<std::string> words;  // quoted words arrive without their quotes
};

struct Script {
  std::string file;
  std::vector<ScriptCommand> commands;
};

// Checks every command's shape; false with "FILE:LINE: ..." in `error`.
bool ParseScript(const std::string& text, const std::string& file, Script& out, std::string& error);
bool ReadScript(const std::string& file, Script& out, std::string& error);

class ScriptRunner {
 public:
  enum Result { kPassed = 0, kFailed = 1, kBadCommand = 2 };

  // `logLines` is every debug-log line written so far; it grows as the game runs.
  ScriptRunner(tw::EngineHost& engine, double frameSeconds,
               const std::vector<std::string>& logLines, std::ostream& out);
  Result Run(const Script& script);
  long FramesRun() const { return frames_; }
  void RunFrames(long count);

 private:
  Result Execute(const ScriptCommand& c);
  Result SwitchAutopilot(const ScriptCommand& c);
  Result WaitActive(const ScriptCommand& c);
  Result Expect(const ScriptCommand& c);
  // `expect near` and `expect at`: the object's position within `tolerance` of `want`.
  Result ExpectWithin(const ScriptCommand& c, const tw::GameObject& object, const glm::vec3& want,
                      double tolerance);
  Result Print(const ScriptCommand& c);
  Result PrintBody(const ScriptCommand& c);
  Result Fail(const ScriptCommand& c, const std::string& what);

  tw::EngineHost& engine_;
  double frameSeconds_;
  const std::vector<std::string>& logLines_;
  std::ostream& out_;
  std::string file_;
  long frames_ = 0;
};
