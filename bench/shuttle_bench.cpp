// One physics step of the airport shuttle scene as it plays: eight service cars driving their
// loops, each casting its three look-ahead rays and its stop-line ray, the bus's two signal rays,
// the junction lights, the bays and the contacts of the bus's trigger volume.
//   tiltwing_bench --benchmark_filter=ShuttleStep   (goal <= 15 us a step)
// Each iteration is one engine frame of exactly one physics step (what the headless autopilot
// runs), so it counts every per-step and per-frame cost of the scene, not Bullet alone.
#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"

namespace {

void ShuttleStep(benchmark::State& state) {
  RegisterGameTypes();
  tw::LogToStderr(false);  // the signal monitor's lines are not what is measured
  tw::EngineHost engine;
  if (!engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR) ||
      !engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf("Shuttle"))) {
    state.SkipWithError("the Shuttle scene did not load");
    tw::LogToStderr(true);
    return;
  }
  engine.Frame(tw::Time::kFixedDelta);
  engine.GetTime().timeScale = 1.0;  // past the objective, as the calibration leaves it
  for (int i = 0; i < 250; ++i) engine.Frame(tw::Time::kFixedDelta);  // the cars under way
  for (auto _ : state) engine.Frame(tw::Time::kFixedDelta);
  state.counters["objects"] = static_cast<double>(engine.Physics().ObjectCount());
  tw::LogToStderr(true);
}
BENCHMARK(ShuttleStep)->Unit(benchmark::kMicrosecond);

}  // namespace
