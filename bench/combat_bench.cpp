// A fight is drawn over the whole board every frame; the frame must stay well
// inside a 60 Hz budget on a phone (target: under 2 ms of CPU here).

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <span>

#include "combat/EnemyPopup.h"
#include "data/ModelManager.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonEntry.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonScene.h"
#include "dungeon/EnemyTile.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SceneDrawer.h"
#include "state/Persistent.h"
#include "support/HeadlessWorld.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/TitleScene.h"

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
    EnemyPopup::RegisterTemplate();
    auto& scenes = eng::SceneManager::Instance();
    scenes.LoadImmediately("MainMenuDungeon");
    persistent = scenes.PersistentRoot().AddChild<Persistent>();
    persistent->Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
    persistent->Data().D_Tutorial.D_PortalTutorialSeen = true;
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

// Drawing records quads without rasterising: the game's and the engine's own
// frame cost, apart from the software renderer's pixel work (a phone's GPU does that).
class CountingRenderer final : public eng::Renderer {
 public:
  float PixelsPerUnit() const override { return 0.5f; }
  void DrawTriangles(const eng::Texture*, std::span<const eng::Vertex>, std::span<const int>) override {}
  void DrawQuad(const eng::Texture*, const eng::UvRect&, const std::array<eng::Vec2, 4>&, eng::Color) override {
    ++stats_.quads;
  }
  void PushClip(const eng::Rect&) override {}
  void PopClip() override {}
};

// One frame of the open fight over the board: update, routines, tweens and the
// walk that submits every picture and text of the board and the dialog.
void BM_CombatFrameOverTheBoard(benchmark::State& state) {
  FightBenchWorld bench;
  if (bench.fight == nullptr) {
    state.SkipWithError("no fight could be opened");
    return;
  }
  CountingRenderer renderer;
  for (auto _ : state) {
    renderer.ResetStats();
    eng::World::Tick(1.0f / 60.0f);
    eng::SceneDrawer::DrawScene(renderer);
  }
  state.counters["quads"] = static_cast<double>(renderer.FrameStats().quads);
}
BENCHMARK(BM_CombatFrameOverTheBoard)->Unit(benchmark::kMicrosecond);

// The same frame rasterised by the headless software renderer at 540 x 960.
void BM_CombatFrameDrawnHeadless(benchmark::State& state) {
  FightBenchWorld bench;
  if (bench.fight == nullptr) {
    state.SkipWithError("no fight could be opened");
    return;
  }
  for (auto _ : state) bench.world.Frames(1);
}
BENCHMARK(BM_CombatFrameDrawnHeadless)->Unit(benchmark::kMillisecond);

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
