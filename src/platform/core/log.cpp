/*
 * Passes every line through Log, which writes it to stderr, then to the open file, then to the
 * sinks in the order of their ids. The functions share one state, created on first use; LogError
 * and Fatal put their prefix on the line and call Log.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace tw {
namespace {

struct LogState {
  bool toStderr = true;
  std::ofstream file;
  std::map<int, LogSink> sinks;
  int nextSink = 1;
};

LogState& State() {
  static LogState state;
  return state;
}

}  // namespace

void Log(std::string_view line) {
  LogState& s = State();
  if (s.toStderr) {
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
  }
  if (s.file.is_open()) {
    s.file << line << '\n';
    s.file.flush();
  }
  for (auto& [id, sink] : s.sinks) sink(line);
}

void LogError(std::string_view line) {
  Log("error: " + std::string(line));
}

void LogErrorOnce(bool& logged, std::string_view line) {
  if (logged) return;
  logged = true;
  LogError(line);
}

bool LogToFile(const std::string& path) {
  LogState& s = State();
  // open() fails on a stream that is already open, so a file from an earlier call is closed first.
  s.file.close();
  s.file.open(path, std::ios::out | std::ios::trunc);
  return s.file.is_open();
}

void LogToStderr(bool enabled) {
  State().toStderr = enabled;
}

int AddLogSink(LogSink sink) {
  LogState& s = State();
  int id = s.nextSink++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void RemoveLogSink(int id) {
  State().sinks.erase(id);
}

void Fatal(std::string_view what) {
  Log("fatal: " + std::string(what));
  std::abort();
}

}  // namespace tw
