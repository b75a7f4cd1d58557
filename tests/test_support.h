#pragma once
// Small helpers shared by the tests.

#include <string>
#include <vector>

#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

// Collects debug-log lines for the life of the object, and keeps stderr quiet meanwhile.
class LogCapture {
 public:
  LogCapture() {
    tw::LogToStderr(false);
    id_ = tw::AddLogSink([this](std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() {
    tw::RemoveLogSink(id_);
    tw::LogToStderr(true);
  }
  bool Contains(const std::string& text) const {
    for (const auto& l : lines)
      if (l.find(text) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  int id_;
};

// Runs `seconds` of real time at 60 frames per second.
inline void RunSeconds(tw::EngineHost& engine, double seconds) {
  long frames = static_cast<long>(seconds * 60.0 + 0.5);
  for (long i = 0; i < frames; ++i) engine.Frame(1.0 / 60.0);
}
