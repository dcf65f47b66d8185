#include <benchmark/benchmark.h>

#include "FixedIterations.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <memory>

#include "data/ModelManager.h"
#include "dungeon/BombTile.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonScene.h"
#include "dungeon/EnemyTile.h"
#include "dungeon/TileElements.h"
#include "dungeon/ToxicGasTile.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/recording/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/GameLoop.h"
#include "engine/ui/TextureStore.h"
#include "state/Persistent.h"
#include "ui/popups/PopupsManager.h"

namespace {

// A game that has entered the haunted house at depth 4 (difficulty 4: every hazard).
struct DungeonBenchWorld {
  DungeonBenchWorld() {
    eng::Log::SetStderr(false);
    eng::World::Reset();
    Persistent::ResetForTests();
    ModelManager::Reset();
    eng::Clock::SetManual(1'000'000);
    eng::Random::Shared().Seed(99);
    folder = std::filesystem::temp_directory_path() / "gh_dungeon_bench";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
    eng::App::SetDataFolder((folder / "data").string());
    eng::Prefs::Instance().Open((folder / "prefs.xml").string());
    savedDevice = eng::AudioDevice::Install(std::make_unique<eng::RecordingAudioDevice>());
    RegisterDungeonScene();
    auto& scenes = eng::SceneManager::Instance();
    scenes.Register("MainMenuDungeon", [](eng::Node&) {});
    scenes.LoadImmediately("MainMenuDungeon");
    persistent = scenes.PersistentRoot().AddChild<Persistent>();
    persistent->Data().D_Tutorial.D_FirstTimeDungeonTutorialSeen = true;
    persistent->Data().D_Tutorial.D_PortalTutorialSeen = true;
    persistent->CurrentDungeonData().D_Difficulty = 4;
    persistent->CurrentDungeonData().D_PortalDepth = 4;
    persistent->EnterDungeon(Persistent::Scenes::Dungeon, std::nullopt);
    persistent->DepthEventsManager().CancelEvent();
    eng::World::Tick(1.0f / 60.0f);
  }
  ~DungeonBenchWorld() {
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    eng::AudioDevice::Install(std::move(savedDevice));
    eng::Clock::UseSystem();
    eng::Files::WaitForWrites();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  std::filesystem::path folder;
  Persistent* persistent = nullptr;
  std::unique_ptr<eng::AudioDevice> savedDevice;
};

// Init alone: 40 cells from the template, layout, kind draws, set-ups, neighbour
// geometry, the display's refresh. The scene around it is made outside the timing.
void BM_FloorBuild(benchmark::State& state) {
  DungeonBenchWorld world;
  eng::Node& root = eng::SceneManager::Instance().Root();
  for (auto _ : state) {
    state.PauseTiming();
    auto* holder = root.AddChild<eng::Node>("BenchFloor");
    holder->Rect().Stretch();
    auto* popups = holder->AddChild<PopupsManager>();
    auto* hud = holder->AddChild<DungeonHUD>();
    auto* engine = holder->AddChild<DungeonEngine>();
    engine->SetGrid(hud->Board());
    engine->SetHUD(hud);
    (void)popups;
    state.ResumeTiming();
    engine->Init();
    state.PauseTiming();
    holder->Destroy();
    eng::World::Tick(0.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_FloorBuild)->Unit(benchmark::kMicrosecond);

// The floor's build including the cells' creation, as the scene load does it.
void BM_FloorSceneLoad(benchmark::State& state) {
  DungeonBenchWorld world;
  for (auto _ : state) {
    eng::SceneManager::Instance().LoadImmediately("Dungeon");
  }
}
BENCHMARK(BM_FloorSceneLoad)->Unit(benchmark::kMicrosecond);

// One frame of a busy floor: half the cells open, enemies locking their neighbours,
// two bombs and two gas cells counting down with their effects, the bouncing cells.
void BusyFloor() {
  DungeonEngine* engine = DungeonEngine::Instance();
  eng::World::Advance(3.2f);
  for (int i : {11, 13, 26, 28}) {
    Tile* tile = engine->ReplaceTile(i, i < 20 ? TileTypes::Bomb : TileTypes::ToxicGas);
    tile->ForceUnlock();
    tile->Reveal();
  }
  int n = 0;
  for (Tile* tile : engine->ListOfTiles()) {
    if (tile->TileType() == TileTypes::Wall || tile->IsRevealed()) continue;
    if (++n % 2 == 0) {
      tile->ForceUnlock();
      tile->Reveal();
    }
  }
  while (PopupsManager::Instance() && !PopupsManager::Instance()->OpenPopups().empty()) {
    PopupsManager::Instance()->OpenPopups().back()->CloseAndDestroy();
  }
  // Past the reveals' fog puffs: the steady frame of play.
  eng::World::Advance(2.0f);
}

void BM_BusyFloorFrame(benchmark::State& state) {
  DungeonBenchWorld world;
  world.persistent->Data().D_Player.D_PlayerBaseLife = 1'000'000;
  BusyFloor();
  for (auto _ : state) {
    eng::World::Tick(1.0f / 60.0f);
  }
}
BENCHMARK(BM_BusyFloorFrame)->Unit(benchmark::kMicrosecond);

// The same frame through the whole loop, layouts and drawing included, on the
// software renderer of the headless platform (a phone draws on its GPU).
void BM_BusyFloorFrameDrawnHeadless(benchmark::State& state) {
  eng::HeadlessPlatform platform;
  DungeonBenchWorld world;
  world.persistent->Data().D_Player.D_PlayerBaseLife = 1'000'000;
  BusyFloor();
  eng::GameLoop loop(platform);
  platform.Backend()->SetPartialRedraw(state.range(0) != 0);
  double pixels = 0, frames = 0;
  for (auto _ : state) {
    loop.Frame(1.0f / 60.0f);
    pixels += static_cast<double>(platform.Backend()->LastFlush().pixels);
    ++frames;
  }
  if (frames > 0) state.counters["repaintedPixels"] = pixels / frames;
}
// Arg 1: as the game draws (only what changed); arg 0: the whole target every frame.
BENCHMARK(BM_BusyFloorFrameDrawnHeadless)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->Apply(FixedIterationsFromEnvironment);

// A long session: floor after floor drawn as in play. What the process holds must
// level off after the first floors (pictures, their device copies, cached text), so
// the counters compare the resident memory after floor 5 with that after the last.
size_t ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  size_t pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE)) / 1024u;
}

void BM_LongSessionFloors(benchmark::State& state) {
  const int floors = static_cast<int>(state.range(0));
  for (auto _ : state) {
    eng::HeadlessPlatform platform;
    DungeonBenchWorld world;
    world.persistent->Data().D_Player.D_PlayerBaseLife = 1'000'000;
    eng::GameLoop loop(platform);
    size_t afterFive = 0;
    for (int floor = 1; floor <= floors; ++floor) {
      world.persistent->DescendInDungeon(0, std::nullopt);
      loop.RunFrames(240);  // the curtain, the new floor's opening
      while (PopupsManager::Instance() && !PopupsManager::Instance()->OpenPopups().empty())
        PopupsManager::Instance()->OpenPopups().back()->CloseAndDestroy();
      loop.RunFrames(30);
      if (floor == 5) afterFive = ResidentKiB();
    }
    const size_t end = ResidentKiB();
    state.counters["residentAfter5MiB"] = static_cast<double>(afterFive) / 1024.0;
    state.counters["residentEndMiB"] = static_cast<double>(end) / 1024.0;
    state.counters["growthPerFloorKiB"] =
        floors > 5 ? (static_cast<double>(end) - static_cast<double>(afterFive)) / (floors - 5) : 0.0;
    state.counters["deviceTexturesMiB"] =
        static_cast<double>(platform.Backend()->UploadedTextureBytes()) / (1024.0 * 1024.0);
    state.counters["cachedPictures"] = static_cast<double>(eng::TextureStore::Instance().CachedCount());
  }
}
BENCHMARK(BM_LongSessionFloors)->Arg(30)->Arg(80)->Iterations(1)->Unit(benchmark::kSecond);

// Keyboard play on a busy floor: one arrow key (every focusable widget found,
// each checked by a raycast at its centre, then the nearest one that way).
void BM_FocusArrowKeyOnFloor(benchmark::State& state) {
  DungeonBenchWorld world;
  world.persistent->Data().D_Player.D_PlayerBaseLife = 1'000'000;
  BusyFloor();
  eng::FocusNavigator focus;
  const char* keys[] = {"Right", "Down", "Left", "Up"};
  int i = 0;
  for (auto _ : state) {
    focus.HandleKey(keys[i++ % 4]);
  }
}
BENCHMARK(BM_FocusArrowKeyOnFloor)->Unit(benchmark::kMicrosecond);

// What the ring costs every frame while shown: checking its widget is still
// focusable and drawing it (the frame's layouts are done already).
void BM_FocusRingPerFrame(benchmark::State& state) {
  eng::HeadlessPlatform platform;
  DungeonBenchWorld world;
  world.persistent->Data().D_Player.D_PlayerBaseLife = 1'000'000;
  BusyFloor();
  eng::FocusNavigator focus;
  focus.HandleKey("Tab");
  for (auto _ : state) {
    focus.Draw(platform.GetRenderer());
  }
}
BENCHMARK(BM_FocusRingPerFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
