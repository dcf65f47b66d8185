// A fight is drawn over the whole board every frame; the frame must stay well
// inside a 60 Hz budget on a phone (target: under 2 ms of CPU here).

#include <benchmark/benchmark.h>

#include "FixedIterations.h"

#include <array>
#include <memory>
#include <span>

#include "combat/EnemyPopup.h"
#include "combat/EnemyPopupUI.h"
#include "data/ModelManager.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonEntry.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonScene.h"
#include "dungeon/EnemyTile.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SceneDrawer.h"
#include "state/Persistent.h"
#include "support/HeadlessWorld.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/TitleScene.h"
#include "QuadCountingRenderer.h"

namespace {

// The haunted house at depth 2 with a fight open on the player's turn, settled.
struct FightBenchWorld {
  FightBenchWorld() {
    eng::Log::SetStderr(false);
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    RegisterDungeonScene();
    RegisterTitleScene();
    EnemyPopupUI::RegisterTemplate();
    auto& scenes = eng::SceneManager::Instance();
    scenes.LoadImmediately("MainMenuDungeon");
    persistent = scenes.PersistentRoot().AddChild<Persistent>();
    persistent->Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
    persistent->Data().D_Tutorial.D_PortalTutorialSeen = true;
    persistent->Data().D_Player.D_PlayerBaseLife = 1'000'000;
    DungeonEntry::StartFromCommandLine("TheHauntedHouse:2");
    world.Advance(0.1f);
    persistent->DepthEventsManager().PickDepthEvent("LightsUp");
    world.Advance(3.2f);
    PopupsManager* popups = PopupsManager::Instance();
    while (popups != nullptr && !popups->OpenPopups().empty()) popups->OpenPopups().back()->CloseAndDestroy();
    world.Advance(0.5f);
    DungeonEngine* engine = DungeonEngine::Instance();
    if (engine == nullptr || engine->ListOfEnemiesTiles().empty()) return;
    EnemyTile* tile = engine->ListOfEnemiesTiles().front();
    tile->ForceUnlock();
    tile->Reveal();
    tile->SetEnemyLife(100000);
    tile->OnTileTappedWhenRevealed();
    fight = DungeonHUD::Instance() != nullptr ? DungeonHUD::Instance()->OpenEnemyPopup() : nullptr;
    // Past the opening and the renderer's settling on the dialog's sizes.
    world.Frames(90);
  }
  ~FightBenchWorld() {
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
  }
  HeadlessWorld world;
  Persistent* persistent = nullptr;
  BasePopup* fight = nullptr;
};

// One frame of the open fight over the board: update, routines, tweens and the
// walk that submits every picture and text of the board and the dialog.
void BM_CombatFrameOverTheBoard(benchmark::State& state) {
  FightBenchWorld bench;
  if (bench.fight == nullptr) {
    state.SkipWithError("no fight could be opened");
    return;
  }
  QuadCountingRenderer renderer;
  for (auto _ : state) {
    renderer.ResetStats();
    eng::World::Tick(1.0f / 60.0f);
    eng::SceneDrawer::DrawScene(renderer);
  }
  state.counters["quads"] = static_cast<double>(renderer.FrameStats().quads);
}
BENCHMARK(BM_CombatFrameOverTheBoard)->Unit(benchmark::kMicrosecond);

// What the renderer repainted per frame, on average.
struct RepaintCounters {
  double frames = 0, pixels = 0, full = 0, draws = 0, under = 0, kept = 0;
  void Add(const eng::SdlRenderer::FlushReport& r) {
    ++frames;
    pixels += static_cast<double>(r.pixels);
    full += r.full ? 1.0 : 0.0;
    draws += r.draws;
    under += r.underKept ? 1.0 : 0.0;
    kept += r.kept ? 1.0 : 0.0;
  }
  void Report(benchmark::State& state) const {
    if (frames == 0) return;
    state.counters["repaintedPixels"] = pixels / frames;
    state.counters["wholeRepaints"] = full / frames;
    state.counters["drawsRun"] = draws / frames;
    state.counters["overKeptUnder"] = under / frames;
    state.counters["picturesKept"] = kept;
  }
};

// The same frame rasterised by the headless software renderer at 540 x 960, as the
// game draws it: the idle player's turn changes little, and that is all it repaints.
// Arg 0 repaints the whole target every frame (the cost of a frame that changes all over).
void BM_CombatFrameDrawnHeadless(benchmark::State& state) {
  FightBenchWorld bench;
  if (bench.fight == nullptr) {
    state.SkipWithError("no fight could be opened");
    return;
  }
  eng::SdlRenderer* renderer = bench.world.Platform().Backend();
  renderer->SetPartialRedraw(state.range(0) != 0);
  RepaintCounters counters;
  for (auto _ : state) {
    bench.world.Frames(1);
    counters.Add(renderer->LastFlush());
  }
  counters.Report(state);
}
BENCHMARK(BM_CombatFrameDrawnHeadless)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Apply(FixedIterationsFromEnvironment);

// A fight in motion: the player attacks every second (the sword, the enemy's shake,
// the damage number, the enemy's answer), frame after frame.
void BM_CombatHitFramesDrawnHeadless(benchmark::State& state) {
  FightBenchWorld bench;
  if (bench.fight == nullptr) {
    state.SkipWithError("no fight could be opened");
    return;
  }
  eng::SdlRenderer* renderer = bench.world.Platform().Backend();
  renderer->SetPartialRedraw(state.range(0) != 0);
  RepaintCounters counters;
  int frame = 0;
  for (auto _ : state) {
    if (frame++ % 60 == 0) {
      state.PauseTiming();
      if (bench.world.Find("AttackButton") != nullptr) bench.world.TapName("AttackButton");
      state.ResumeTiming();
    }
    bench.world.Frames(1);
    counters.Add(renderer->LastFlush());
  }
  counters.Report(state);
}
BENCHMARK(BM_CombatHitFramesDrawnHeadless)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->Apply(FixedIterationsFromEnvironment);

// The per-frame work without drawing: the screen's refresh, the death watch,
// routines and tweens of an idle player turn.
void BM_CombatTickWithoutDrawing(benchmark::State& state) {
  FightBenchWorld bench;
  if (bench.fight == nullptr) {
    state.SkipWithError("no fight could be opened");
    return;
  }
  for (auto _ : state) eng::World::Tick(1.0f / 60.0f);
}
BENCHMARK(BM_CombatTickWithoutDrawing)->Unit(benchmark::kMicrosecond);

}  // namespace
