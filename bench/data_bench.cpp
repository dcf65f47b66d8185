// Every table loads on first use, synchronously; all eleven together must stay
// well under a frame's budget at start-up.

#include <benchmark/benchmark.h>

#include "data/ModelManager.h"
#include "data/RecordsHelper.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace {

void BM_LoadAllTables(benchmark::State& state) {
  eng::Log::SetStderr(false);
  eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
  for (auto _ : state) {
    ModelManager::Reset();
    ModelManager::InitializeAll();
  }
  ModelManager::Reset();
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

void BM_GetTownItem(benchmark::State& state) {
  eng::Log::SetStderr(false);
  eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
  ModelManager::InitializeAll();
  for (auto _ : state) benchmark::DoNotOptimize(RecordsHelper::GetTownItem(TownItemsRoot::Sierum, 5));
  ModelManager::Reset();
}
BENCHMARK(BM_GetTownItem)->Unit(benchmark::kMicrosecond);

}  // namespace
