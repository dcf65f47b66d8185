// A minigame is drawn over the whole board every frame while it runs; the
// frame must stay well inside a 60 Hz budget on a phone (target: under 2 ms of
// CPU here for the engine's update and draw walk).

#include <benchmark/benchmark.h>

#include <array>
#include <span>

#include "data/ModelManager.h"
#include "dungeon/DungeonEntry.h"
#include "dungeon/DungeonScene.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SceneDrawer.h"
#include "minigames/CardsMatchPopup.h"
#include "minigames/TapTapPopup.h"
#include "minigames/TriviaPopup.h"
#include "state/Persistent.h"
#include "support/HeadlessWorld.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/TitleScene.h"
#include "QuadCountingRenderer.h"

namespace {

// The haunted house at depth 2 with one minigame open and running.
struct MinigameBenchWorld {
  explicit MinigameBenchWorld(PopupsTypes type) {
    eng::Log::SetStderr(false);
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    RegisterDungeonScene();
    RegisterTitleScene();
    TriviaPopup::RegisterTemplate();
    CardsMatchPopup::RegisterTemplate();
    TapTapPopup::RegisterTemplate();
    auto& scenes = eng::SceneManager::Instance();
    scenes.LoadImmediately("MainMenuDungeon");
    persistent = scenes.PersistentRoot().AddChild<Persistent>();
    persistent->Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
    DungeonEntry::StartFromCommandLine("TheHauntedHouse:2");
    world.Advance(3.5f);
    PopupsManager* popups = PopupsManager::Instance();
    while (popups != nullptr && !popups->OpenPopups().empty()) popups->OpenPopups().back()->CloseAndDestroy();
    world.Advance(0.5f);
    StartGame(type);
  }

  // Opens a fresh game of the type and brings it into play (cards: two turning).
  void StartGame(PopupsTypes type) {
    PopupsManager* popups = PopupsManager::Instance();
    if (game != nullptr) game->Destroy();
    game = nullptr;
    if (popups == nullptr) return;
    game = dynamic_cast<MinigamePopup*>(popups->OpenPopup(type));
    if (game == nullptr) return;
    world.Frames(30);
    game->PressStart();
    world.Frames(30);
    if (auto* cards = dynamic_cast<CardsMatchPopup*>(game)) {
      // Two cards turning while the countdown runs.
      world.Tap(cards->CardButtons()[0]);
      world.Tap(cards->CardButtons()[5]);
      world.Frames(20);
    }
  }
  ~MinigameBenchWorld() {
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    for (auto type : {PopupsTypes::TriviaPopup, PopupsTypes::CardsMatchPopup, PopupsTypes::TapTapPopup}) {
      PopupsManager::UnregisterTemplate(type);
    }
  }
  HeadlessWorld world;
  Persistent* persistent = nullptr;
  MinigamePopup* game = nullptr;
};

// One frame of a running game over the board: update, routines, tweens and the
// walk that submits every picture and text of the board and the dialog.
void MinigameFrame(benchmark::State& state, PopupsTypes type) {
  MinigameBenchWorld bench(type);
  if (bench.game == nullptr || !bench.game->HasStarted()) {
    state.SkipWithError("the minigame could not be started");
    return;
  }
  QuadCountingRenderer renderer;
  // The games end after 15 to 20 s; a new one starts every 10 s of frames so
  // that every measured frame is one of a running game.
  constexpr int kFramesPerGame = 600;
  int frame = 0;
  for (auto _ : state) {
    if (++frame % kFramesPerGame == 0) {
      state.PauseTiming();
      bench.StartGame(type);
      state.ResumeTiming();
    }
    renderer.ResetStats();
    eng::World::Tick(1.0f / 60.0f);
    eng::SceneDrawer::DrawScene(renderer);
  }
  state.counters["quads"] = static_cast<double>(renderer.FrameStats().quads);
}

void BM_CardsMatchFrame(benchmark::State& state) { MinigameFrame(state, PopupsTypes::CardsMatchPopup); }
void BM_TapTapFrame(benchmark::State& state) { MinigameFrame(state, PopupsTypes::TapTapPopup); }
void BM_TriviaFrame(benchmark::State& state) { MinigameFrame(state, PopupsTypes::TriviaPopup); }
BENCHMARK(BM_CardsMatchFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapTapFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriviaFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
