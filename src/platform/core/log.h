#pragma once
// The debug log: one line per call, to stderr and optionally a file.
// Game lines are written verbatim ("stop now", "1"); engine and data problems go
// through LogError so they are easy to grep for.

#include <functional>
#include <string>
#include <string_view>

namespace tw {

void Log(std::string_view line);
void LogError(std::string_view line);  // writes "error: " + line
// LogError the first time only, for a data problem a behaviour would otherwise meet every frame;
// `logged` is the behaviour's own flag for that problem.
void LogErrorOnce(bool& logged, std::string_view line);

// Also appends every line to `path` (truncated first). Returns false when the file cannot be
// opened.
bool LogToFile(const std::string& path);
void LogToStderr(bool enabled);

// Extra receivers of every line, e.g. the play-script runner checking `expect log`.
using LogSink = std::function<void(std::string_view line)>;
int AddLogSink(LogSink sink);
void RemoveLogSink(int id);

// Logs a fatal programming error with a hint on how to fix it, then aborts.
[[noreturn]] void Fatal(std::string_view what);

}  // namespace tw

#define TW_ASSERT(cond, msg)       \
  do {                             \
    if (!(cond)) ::tw::Fatal(msg); \
  } while (0)
