// Start-up and per-frame costs of the engine core.
//   tiltwing_bench --benchmark_filter=Load    time to load the shipped level scene (goal < 20 ms)
//   tiltwing_bench --benchmark_filter=Frame   one frame of N objects with B per-frame behaviours
//                                             (goal < 20 us for 1,000 objects and 100 behaviours;
//                                             the cost follows B, not N)
#include <benchmark/benchmark.h>

#include "app/game_types.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

void LoadLevelScene(benchmark::State& state) {
  RegisterGameTypes();
  tw::EngineHost engine;
  if (!engine.Scenes().LoadBuildList(TILTWING_ASSETS_DIR)) {
    state.SkipWithError("no build list");
    return;
  }
  int level = engine.Scenes().IndexOf("Level");
  for (auto _ : state) {
    if (!engine.Scenes().LoadNow(engine, level)) {
      state.SkipWithError("the level scene did not load");
      return;
    }
  }
  size_t objects = 0;
  std::function<void(const tw::GameObject&)> count = [&](const tw::GameObject& o) {
    ++objects;
    for (size_t i = 0; i < o.ChildCount(); ++i) count(*o.Child(i));
  };
  for (size_t i = 0; i < engine.RootCount(); ++i) count(*engine.Root(i));
  state.counters["objects"] = static_cast<double>(objects);
}
BENCHMARK(LoadLevelScene)->Unit(benchmark::kMillisecond);

// Turns its object a little every frame: about what a blinking light or spinning coin does.
class Spinner : public tw::Behaviour {
 public:
  void Update() override {
    tw::Transform& t = GetTransform();
    t.SetLocalRotation(t.LocalRotation() * glm::angleAxis(0.01f, glm::vec3(0, 1, 0)));
  }
};

void Frame(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  const int behaviours = static_cast<int>(state.range(1));
  tw::EngineHost engine;
  // A shallow tree like a level: groups of ten under a few parents.
  std::vector<tw::GameObject*> groups;
  for (int i = 0; i < objects; ++i) {
    if (i % 10 == 0) groups.push_back(&engine.CreateObject("group"));
    tw::GameObject& o = engine.CreateObject("object", groups.back());
    if (i < behaviours) o.AddComponent<Spinner>();
  }
  engine.Frame(1.0 / 60);  // first frame runs Start
  for (auto _ : state) engine.Frame(1.0 / 60);
  state.counters["running"] = static_cast<double>(engine.RunningUpdateCount());
}
BENCHMARK(Frame)
    ->Args({1000, 0})
    ->Args({1000, 100})
    ->Args({10000, 100})
    ->Args({1000, 1000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
