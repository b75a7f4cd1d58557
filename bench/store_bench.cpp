// Costs of the progress store on disk.
//   tiltwing_bench --benchmark_filter=StoreWrite     one value set and synced (one fsync: about
//                                                    0.3 to 1 ms, disk-bound)
//   tiltwing_bench --benchmark_filter=FrameWhile     one frame while another program holds the
//                                                    store and a write waits (goal < 5 ms: the
//                                                    retry must not hold the frame up)
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/core/engine_host.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_prefs.h"

namespace {

namespace fs = std::filesystem;

struct TempStore {
  TempStore() {
    std::string dir = (fs::temp_directory_path() / "tw_store_bench_XXXXXX").string();
    folder = mkdtemp(dir.data()) ? dir : "";
    path = folder + "/progress.db";
  }
  ~TempStore() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
  std::string folder, path;
};

void StoreWrite(benchmark::State& state) {
  TempStore store;
  std::string refusal;
  std::unique_ptr<tw::Prefs> prefs = tw::SqlitePrefs::Open(store.path, refusal);
  if (!prefs) {
    state.SkipWithError(refusal.c_str());
    return;
  }
  int value = 0;
  for (auto _ : state) prefs->SetInt("cash", ++value);
}
BENCHMARK(StoreWrite)->Unit(benchmark::kMicrosecond);

void FrameWhileStoreIsHeld(benchmark::State& state) {
  TempStore store;
  tw::EngineHost engine;
  engine.SetPhysicsStep([](double) {});
  std::string refusal;
  std::unique_ptr<tw::Prefs> prefs = tw::SqlitePrefs::Open(store.path, refusal);
  if (!prefs) {
    state.SkipWithError(refusal.c_str());
    return;
  }
  engine.SetPrefs(std::move(prefs));
  sqlite3* other = nullptr;
  sqlite3_open(store.path.c_str(), &other);
  sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  tw::LogToStderr(false);
  engine.GetPrefs().SetInt("cash", 1);
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["waiting"] = engine.GetPrefs().SaveProblem().empty() ? 0 : 1;
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  engine.SetPrefs(std::make_unique<tw::MemoryPrefs>());  // its last save says so, quietly
  tw::LogToStderr(true);
}
BENCHMARK(FrameWhileStoreIsHeld)->Unit(benchmark::kMillisecond);

}  // namespace
