// The balance simulator's speed: whole descents of the simulated player through
// the live game (floor building, taps, fights, quests, the town), one core, no
// drawing. A career runs on from one iteration to the next, so later iterations
// play deeper dungeons, as a long balance run does.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"
#include "devtools/sim/CareerSimulator.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace {

void BM_SimulatedDescent(benchmark::State& state) {
  eng::Log::SetStderr(false);
  eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
  SimSettings settings;
  settings.seed = 7;
  CareerSimulator simulator(settings, [] { GameSetup::RegisterScenes(); });
  int floors = 0;
  for (auto _ : state) {
    const auto descent = simulator.PlayOneDescent();
    floors += descent.play.endDepth - descent.play.startDepth + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["floors_per_descent"] = benchmark::Counter(static_cast<double>(floors) / static_cast<double>(state.iterations()));
  state.counters["ticks_per_descent"] = benchmark::Counter(static_cast<double>(simulator.Ticks()) / static_cast<double>(state.iterations()));
  state.counters["rules_broken"] = simulator.Invariants().Failures();
}
BENCHMARK(BM_SimulatedDescent)->Unit(benchmark::kMillisecond)->Iterations(60);

}  // namespace
