#include <benchmark/benchmark.h>

#include "data/ModelManager.h"
#include "devtools/EnemyReport.h"
#include "devtools/EnemyReportFactory.h"
#include "dungeon/EnemyStatsSO.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Dropdown.h"

namespace {

void UseShippedTables() {
  eng::Log::SetStderr(false);
  eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
  ModelManager::Reset();
}

// The abyss at depth 49: its whole roster, boss included (the longest report).
void BM_EnemyReportCalculate(benchmark::State& state) {
  UseShippedTables();
  const EnemyStatsSO& so = EnemyStatsSO::Shared();
  for (auto _ : state) {
    auto rows = EnemyReport::Calculate(so, "TheAbyss", 49, 5);
    std::size_t length = 0;
    for (const auto& row : *rows) length += EnemyReport::ColouredLine(row).size();
    benchmark::DoNotOptimize(length);
  }
}
BENCHMARK(BM_EnemyReportCalculate);

// One change of a drop-down in the report scene: the old lines go, the new ones are built.
void BM_EnemyReportSceneRebuild(benchmark::State& state) {
  UseShippedTables();
  eng::World::Reset();
  RegisterEnemyReportScene();
  eng::SceneManager::Instance().LoadImmediately(EnemyReportFactory::kSceneName);
  eng::World::Tick(1.0f / 60.0f);
  auto* report = eng::SceneManager::Instance().Root().FindOfType<EnemyReportFactory>();
  report->DungeonDD()->SetValue(4, false);
  report->DepthDD()->SetValue(48, false);
  for (auto _ : state) {
    report->CalculateEnemyScalability();
    eng::World::Tick(1.0f / 60.0f);
  }
  eng::World::Reset();
}
BENCHMARK(BM_EnemyReportSceneRebuild);

}  // namespace
