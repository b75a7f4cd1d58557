// Classic level 1 flown by the autopilot, headless, from its objective dialog to the
// level-complete dialog: the flight of `bench/autopilot_bench.sh` without start-up and exit, so a
// profile of many flights in one process shows the frame alone.
//   tiltwing_bench --benchmark_filter=AutopilotFlight   (goal: 6000 x real time, as goals.py has
//   it: 37 ms for the level's 220 s)
// Each iteration loads the level afresh (not timed) and runs one physics step a frame, as
// `tiltwing --headless --autopilot` does.
#include <benchmark/benchmark.h>

#include <chrono>

#include "app/game_types.h"
#include "autopilot/autopilot.h"
#include "platform/core/engine_host.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/store/sqlite_prefs.h"

namespace {

constexpr long kFrameLimit = 45000;  // 900 s of game time, as the executable allows

bool LoadClassicLevel(tw::EngineHost& engine, int level) {
  std::string error;
  std::unique_ptr<tw::Prefs> prefs = tw::SqlitePrefs::Open(":memory:", error);
  if (!prefs) return false;
  engine.SetPrefs(std::move(prefs));
  engine.GetPrefs().SetInt("Mode", 2);
  engine.GetPrefs().SetInt("levelno", level);
  return engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR) &&
         engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf("Level"));
}

void AutopilotFlight(benchmark::State& state) {
  RegisterGameTypes();
  tw::LogToStderr(false);
  long frames = 0;
  for (auto _ : state) {
    tw::EngineHost engine;
    if (!LoadClassicLevel(engine, 1)) {
      state.SkipWithError("Classic level 1 did not load");
      break;
    }
    Autopilot& pilot = EnsureAutopilot(engine);
    const auto start = std::chrono::steady_clock::now();
    frames = 0;
    while (pilot.Outcome() == LevelOutcome::None && frames < kFrameLimit) {
      engine.Frame(tw::Time::kFixedDelta);
      ++frames;
    }
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    if (pilot.Outcome() != LevelOutcome::Completed) {
      state.SkipWithError("the autopilot did not complete the level");
      break;
    }
  }
  state.counters["frames"] = static_cast<double>(frames);
  tw::LogToStderr(true);
}
BENCHMARK(AutopilotFlight)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
