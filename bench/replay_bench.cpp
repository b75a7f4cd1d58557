// Recorded flights: what recording costs a physics step, how much a minute of flight takes, and
// how fast a replay runs against the flight it replays.
//   tiltwing_bench --benchmark_filter=RecordStep     a step's inputs recorded, with the pose
//                                                    checks and the ghost's track (goal: under
//                                                    1 us a step, "allocations" 0)
//   tiltwing_bench --benchmark_filter=RecordingSize  bytes a minute of flight, as kept in the store
//                                                    ("recording_per_min"; its inputs alone,
//                                                    "inputs_per_min"; a best flight's ghost track,
//                                                    "ghost_per_min"): the autopilot on Classic 1,
//                                                    the novice on lesson 3, the shuttle
//   tiltwing_bench --benchmark_filter=Flight/        Classic 1 flown by the autopilot headless, and
//   tiltwing_bench --benchmark_filter=Replay/        the same flight replayed headless to its end
//                                                    (one physics step a frame, as a jump runs)
//   tiltwing_bench --benchmark_filter=JumpBack       a jump back to the middle of that flight: the
//                                                    level loaded again and flown to the step
#include <benchmark/benchmark.h>

#include <chrono>
#include <optional>

#include "allocation_counter.h"
#include "app/game_types.h"
#include "autopilot/autopilot.h"
#include "platform/core/engine_host.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "play/replay_director.h"
#include "state/input_tape.h"
#include "state/replay_session.h"

namespace {

constexpr long kFrameLimit = 45000;

struct Flown {
  const char* scene;
  int mode, level;
  bool novice;
};

// Flies a level headless as `tiltwing --headless --autopilot` does and gives its recording.
std::optional<Recording> Fly(const Flown& f, double* wallSeconds = nullptr) {
  ReplaySession::Current().Reset();
  {
    tw::EngineHost engine;
    engine.GetPrefs().SetInt("Mode", f.mode);
    engine.GetPrefs().SetInt("levelno", f.level);
    if (!engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR) ||
        !engine.Scenes().LoadNow(engine, engine.Scenes().IndexOf(f.scene)))
      return std::nullopt;
    Autopilot& pilot = EnsureAutopilot(engine);
    if (f.novice) pilot.FlyAsNovice(1);
    const auto start = std::chrono::steady_clock::now();
    for (long i = 0; i < kFrameLimit && pilot.Outcome() == LevelOutcome::None; ++i)
      engine.Frame(tw::Time::kFixedDelta);
    if (wallSeconds)
      *wallSeconds =
          std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (pilot.Outcome() == LevelOutcome::None) return std::nullopt;
  }  // the level goes with its engine, and its recording is finished
  const Recording* flight = ReplaySession::Current().Finished();
  return flight ? std::optional<Recording>(*flight) : std::nullopt;
}

const Flown kClassic1{"Level", 2, 1, false};

void RecordStep(benchmark::State& state) {
  RegisterGameTypes();
  tw::LogToStderr(false);
  const std::optional<Recording> flown = Fly(kClassic1);
  tw::LogToStderr(true);
  if (!flown) {
    state.SkipWithError("Classic level 1 was not flown");
    return;
  }
  // The autopilot's inputs, changing nearly every step: the busiest a recording gets.
  std::vector<ControlInputs> inputs;
  InputTape::Player player(flown->inputs);
  for (long s = 1; s <= flown->steps; ++s) player.At(s, inputs.emplace_back());
  ReplaySession& session = ReplaySession::Current();
  long step = 0, allocations = 0, steps = 0;
  for (auto _ : state) {
    if (step % static_cast<long>(inputs.size()) == 0) {
      state.PauseTiming();
      session.Reset();
      session.SceneStarted(step, Recording{});
      state.ResumeTiming();
    }
    const long before = AllocationsSoFar();
    const ControlInputs& in = inputs[static_cast<size_t>(step % static_cast<long>(inputs.size()))];
    ++step;
    benchmark::DoNotOptimize(session.Controls(
        step, in, glm::vec3(static_cast<float>(step), 50.0f, 0.0f), glm::quat(1, 0, 0, 0)));
    allocations += AllocationsSoFar() - before;
    ++steps;
  }
  state.counters["allocations"] =
      static_cast<double>(allocations) / static_cast<double>(std::max(steps, 1L));
  session.Reset();
}
BENCHMARK(RecordStep)->Unit(benchmark::kNanosecond);

void RecordingSize(benchmark::State& state) {
  const Flown kinds[] = {kClassic1, {"Level", 1, 3, true}, {"Shuttle", 0, 0, false}};
  const Flown& kind = kinds[state.range(0)];
  RegisterGameTypes();
  tw::LogToStderr(false);
  std::optional<Recording> flown;
  for (auto _ : state) flown = Fly(kind);
  tw::LogToStderr(true);
  if (!flown) {
    state.SkipWithError("the flight did not come to a result");
    return;
  }
  const double minutes = static_cast<double>(flown->steps) * tw::Time::kFixedDelta / 60.0;
  Recording kept = *flown;
  kept.ghost.clear();
  state.counters["recording_per_min"] = static_cast<double>(kept.Serialize().size()) / minutes;
  state.counters["inputs_per_min"] = static_cast<double>(flown->inputs.size()) / minutes;
  state.counters["ghost_per_min"] = static_cast<double>(flown->ghost.size()) / minutes;
  state.counters["minutes"] = minutes;
  state.SetLabel(kind.scene + std::string(kind.novice ? " (novice)" : ""));
}
BENCHMARK(RecordingSize)->DenseRange(0, 2)->Iterations(1)->Unit(benchmark::kMillisecond);

void Flight(benchmark::State& state) {
  RegisterGameTypes();
  tw::LogToStderr(false);
  for (auto _ : state) {
    double seconds = 0.0;
    if (!Fly(kClassic1, &seconds)) {
      state.SkipWithError("Classic level 1 was not flown");
      break;
    }
    state.SetIterationTime(seconds);
  }
  tw::LogToStderr(true);
}
BENCHMARK(Flight)->Unit(benchmark::kMillisecond)->UseManualTime();

// Replays of the flight above, in an engine with the level as the flight left it.
template <class Run>
void Replaying(benchmark::State& state, Run run) {
  RegisterGameTypes();
  tw::LogToStderr(false);
  const std::optional<Recording> flown = Fly(kClassic1);
  tw::EngineHost engine;
  if (!flown || !engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR)) {
    state.SkipWithError("Classic level 1 was not flown");
    tw::LogToStderr(true);
    return;
  }
  ReplayDirector director(engine);
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    std::string error;
    if (!director.Begin(*flown, error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    run(director, *flown, start);
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    director.End();
  }
  if (ReplaySession::Current().FirstMismatch() != 0)
    state.SkipWithError("the replay did not fly as recorded");
  tw::LogToStderr(true);
}

// Timed from the level loaded, as the flight is.
void Replay(benchmark::State& state) {
  Replaying(state, [](ReplayDirector& d, const Recording&, auto& start) {
    start = std::chrono::steady_clock::now();
    d.RunToEnd();
  });
}
BENCHMARK(Replay)->Unit(benchmark::kMillisecond)->UseManualTime();

// Timed with the load, as a jump back loads the level again.
void JumpBack(benchmark::State& state) {
  Replaying(state, [](ReplayDirector& d, const Recording& f, auto&) { d.RunTo(f.steps / 2); });
}
BENCHMARK(JumpBack)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
