// The ad layer's cost in a frame with nothing to do:
//   tiltwing_bench --benchmark_filter=IdleFrame   a frame of an empty engine, without and with the
//                                                  ad manager, its listeners and the five networks
//                                                  started and settled (goal: under 1 us more, and
//                                                  "allocations" 0 per frame)
#include <benchmark/benchmark.h>

#include "ads/admob_event.h"
#include "ads/ads_manager.h"
#include "ads/applovin_custom_events.h"
#include "ads/chartboost_event.h"
#include "ads/vexel_ads_event_listener.h"
#include "allocation_counter.h"
#include "app/game_types.h"
#include "platform/ads/ad_networks.h"
#include "platform/core/engine_host.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace {

void IdleFrame(benchmark::State& state) {
  const bool withAds = state.range(0) != 0;
  RegisterGameTypes();
  tw::LogToStderr(false);
  {
    tw::EngineHost engine;
    if (withAds) {
      engine.GetPrefs().SetInt("GDPRPolicy", 1);
      tw::GameObject& manager = engine.CreateObject("AdsManager");
      engine.CreateObject("AdmobEvent", &manager).AddComponent<AdmobEvent>();
      engine.CreateObject("ChartboostEvent", &manager).AddComponent<ChartboostEvent>();
      engine.CreateObject("VexelAdsEventListener", &manager).AddComponent<VexelAdsEventListener>();
      engine.CreateObject("ApplovinCustomEvents", &manager).AddComponent<ApplovinCustomEvents>();
      manager.AddComponent<AdsManager>();
    }
    // Every load answered, the banner up: from here on nothing is due.
    for (int i = 0; i < 600; ++i) engine.Frame(1.0 / 60);
    const long before = AllocationsSoFar();
    for (auto _ : state) engine.Frame(1.0 / 60);
    state.counters["allocations"] = benchmark::Counter(
        static_cast<double>(AllocationsSoFar() - before), benchmark::Counter::kAvgIterations);
    if (withAds && !engine.Ads().Banner(tw::AdNetwork::Audience).shown)
      state.SkipWithError("the banner never came up: the networks did not settle");
    if (engine.Ads().PendingEvents() > 0) state.SkipWithError("ad events still wait: not idle");
  }
  tw::LogToStderr(true);
}
BENCHMARK(IdleFrame)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);

}  // namespace
