/*
 * Times the town dialog in three ways: opening it, walking one frame of its bounty panel without
 * rasterising, and drawing that frame in software. Each benchmark first builds a TownBenchWorld,
 * which swaps process-wide state such as the clock and the audio device for its own and puts it
 * back on destruction. The two panel benchmarks raise the bounty counts before they open the
 * dialog, and let game time pass before they start measuring.
 */
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "data/EnemyDataRecord.h"
#include "data/EnumNames.h"
#include "data/ModelManager.h"
#include "data/RecordsHelper.h"
#include "dungeon/DungeonScene.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/recording/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/GameLoop.h"
#include "engine/ui/Renderer.h"
#include "engine/ui/SceneDrawer.h"
#include "state/PPrefs.h"
#include "state/Persistent.h"
#include "town/TownBuilding.h"
#include "town/TownPopup.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/TitleScene.h"
#include "QuadCountingRenderer.h"

namespace {

// The title scene of a returning player, with the town registered as the game does.
struct TownBenchWorld {
  // State left by an earlier benchmark in this process is cleared first. The manual clock and
  // fixed seed give every run the same start, and the folders are made before the preferences are
  // opened inside them.
  TownBenchWorld() {
    eng::Log::SetStderr(false);
    eng::World::Reset();
    Persistent::ResetForTests();
    ModelManager::Reset();
    eng::Clock::SetManual(1'000'000);
    eng::Random::Shared().Seed(5);
    folder = std::filesystem::temp_directory_path() / "gh_town_bench";
    // A run that ended before its destructor leaves this folder behind, and its files would carry
    // over into the new run.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "data");
    eng::App::SetAssetsFolder(GH_SOURCE_ASSETS);
    eng::App::SetDataFolder((folder / "data").string());
    eng::Prefs::Instance().Open((folder / "prefs.xml").string());
    // Install hands back the device it replaces, which is kept so that the destructor can restore
    // it.
    savedDevice = eng::AudioDevice::Install(std::make_unique<eng::RecordingAudioDevice>());
    RegisterDungeonScene();
    RegisterTitleScene();
    TownPopup::RegisterTemplate();
    auto& scenes = eng::SceneManager::Instance();
    scenes.LoadImmediately("MainMenuDungeon");
    persistent = scenes.PersistentRoot().AddChild<Persistent>();
    PPrefs::TriggerFlag(PPrefs::EPlayerPrefCode::TownBuildingsUnlocked);
    persistent->Data().D_Tutorial.D_ShopTutorialSeen = true;
    persistent->Data().D_Player.D_PlayerCoins = 20000;
    eng::World::Tick(1.0f / 60.0f);
  }
  // The scene goes before the audio device and folder it was set up with. The removal reports
  // failure through ec instead of throwing out of the destructor.
  ~TownBenchWorld() {
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    eng::Prefs::Instance().DeleteAll();
    eng::AudioDevice::Install(std::move(savedDevice));
    eng::Clock::UseSystem();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
  }
  // The cast gives null for a popup of another type, so callers count on the manager answering
  // with a TownPopup.
  TownPopup* Open() { return dynamic_cast<TownPopup*>(PopupsManager::Instance()->OpenPopup(PopupsTypes::TownPopup)); }

  std::filesystem::path folder;
  Persistent* persistent = nullptr;
  std::unique_ptr<eng::AudioDevice> savedDevice;
};

// Opening the town: the dialog, its four panels (33 bounty tiles, 15 talents)
// built from the template, the greeting and the hub's refresh.
void BM_OpenTownDialog(benchmark::State& state) {
  TownBenchWorld world;
  eng::HeadlessPlatform platform;  // fonts and pictures, as in the game
  // One opening before the loop keeps first-use costs out of the measurement.
  world.Open()->Destroy();
  eng::World::Tick(0.0f);
  for (auto _ : state) {
    TownPopup* town = world.Open();
    benchmark::DoNotOptimize(town);
    // Closing is off the clock, so an iteration is charged for opening alone. The tick of zero
    // seconds runs an update without moving game time.
    state.PauseTiming();
    town->Destroy();
    eng::World::Tick(0.0f);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenTownDialog)->Unit(benchmark::kMicrosecond);

// The hunter's panel with every tile ready (all 33 spinning): the engine's
// update and draw walk for one frame, nothing rasterised.
void BM_BountyGridFrameWalk(benchmark::State& state) {
  TownBenchWorld world;
  eng::HeadlessPlatform platform;
  // The counts are in place before the panel is built. Null entries in the record list are
  // skipped.
  for (const EnemyDataRecord* enemy : RecordsHelper::GetAllEnemies()) {
    if (enemy != nullptr) world.persistent->IncreaseBountyCount(enemy->Identifier(), 1000);
  }
  TownPopup* town = world.Open();
  town->OnTownBuildingButtonPressed(town->Building(TownBuildingType::Hunter));
  QuadCountingRenderer renderer;
  eng::World::Advance(1.0f);
  for (auto _ : state) {
    eng::World::Tick(1.0f / 60.0f);
    eng::SceneDrawer::DrawScene(renderer);
  }
}
BENCHMARK(BM_BountyGridFrameWalk)->Unit(benchmark::kMicrosecond);

// The same frame drawn by the software renderer at full size, for scale.
void BM_BountyGridFrameDrawnHeadless(benchmark::State& state) {
  TownBenchWorld world;
  // 1080 x 1920 is 2,073,600 pixels, four times the 518,400 of a 540 x 960 target.
  eng::HeadlessPlatform platform(eng::HeadlessPlatform::Options{1080, 1920});
  eng::GameLoop loop(platform);
  for (const EnemyDataRecord* enemy : RecordsHelper::GetAllEnemies()) {
    if (enemy != nullptr) world.persistent->IncreaseBountyCount(enemy->Identifier(), 1000);
  }
  TownPopup* town = world.Open();
  town->OnTownBuildingButtonPressed(town->Building(TownBuildingType::Hunter));
  loop.RunFrames(60);
  for (auto _ : state) loop.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_BountyGridFrameDrawnHeadless)->Unit(benchmark::kMillisecond);

}  // namespace
