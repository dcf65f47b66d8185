#pragma once
// A headless game for the dungeon's tests: its own data folder and preferences,
// the designer tables (optionally edited for one test), a seeded random source,
// a manual clock, the real scenes, and a game-state service that has entered a
// dungeon floor the way the game does.

#include <unistd.h>

#include "engine/core/Files.h"
#include "support/EditedTables.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "data/ModelManager.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonEntry.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/DungeonScene.h"
#include "dungeon/EnemyTile.h"
#include "dungeon/Tile.h"
#include "engine/audio/AudioDevice.h"
#include "engine/backend/headless/HeadlessPlatform.h"
#include "engine/backend/recording/RecordingAudioDevice.h"
#include "engine/core/App.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/TitleScene.h"

class DungeonWorld : public ::testing::Test {
 protected:
  // Replaces text in the copies of the tables: {file, {from, to}}.
  using TableEdits = support::TableEdits;

  void SetUp() override { Boot({}); }

  void TearDown() override {
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    eng::Prefs::Instance().DeleteAll();
    eng::App::SetAssetsFolder(savedAssets_);
    eng::Clock::UseSystem();
    if (savedDevice_) eng::AudioDevice::Install(std::move(savedDevice_));
    sounds_ = nullptr;
    std::error_code ec;
    eng::Files::WaitForWrites();  // saves are written in the background
    std::filesystem::remove_all(folder_, ec);
  }

  // Starts over with edited tables (the real ones otherwise).
  void Boot(const TableEdits& edits) {
    if (booted_) TearDown();
    booted_ = true;
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    eng::Log::SetStderr(false);
    if (!platform_) platform_ = std::make_unique<eng::HeadlessPlatform>();
    eng::Clock::SetManual(1'000'000);
    eng::Random::Shared().Seed(seed_);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    folder_ = std::filesystem::temp_directory_path() /
              ("gh_dungeon_" + std::to_string(::getpid()) + "_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_ / "data");
    savedAssets_ = eng::App::AssetsFolder();
    if (edits.empty()) {
      eng::App::SetAssetsFolder(GH_TEST_ASSETS);
    } else {
      const std::filesystem::path assets = folder_ / "assets";
      std::filesystem::create_directories(assets / "data");
      support::WriteEditedTables(std::filesystem::path(GH_TEST_ASSETS) / "data", assets / "data", edits);
      eng::App::SetAssetsFolder(assets.string());
    }
    eng::App::SetDataFolder((folder_ / "data").string());
    eng::Prefs::Instance().Open((folder_ / "prefs.xml").string());
    eng::Prefs::Instance().DeleteAll();

    auto recording = std::make_unique<eng::RecordingAudioDevice>();
    sounds_ = recording.get();
    auto previous = eng::AudioDevice::Install(std::move(recording));
    if (!savedDevice_) savedDevice_ = std::move(previous);

    RegisterDungeonScene();
    RegisterTitleScene();
    auto& scenes = eng::SceneManager::Instance();
    scenes.LoadImmediately("MainMenuDungeon");
    persistent_ = scenes.PersistentRoot().AddChild<Persistent>();
  }

  Persistent& Game() { return *persistent_; }
  DungeonEngine& Engine() { return *DungeonEngine::Instance(); }
  DungeonHUD& HUD() { return *DungeonHUD::Instance(); }
  PopupsManager& Popups() { return *PopupsManager::Instance(); }

  // Enters `dungeon` at `depth` through the command-line entry; `event` forces the
  // floor's depth event ("" for none). Returns once the floor is built.
  void StartFloor(const std::string& dungeon, int depth, std::optional<std::string> event = std::string(),
                  int difficulty = 1) {
    const auto request = DungeonEntry::Parse(dungeon);
    ASSERT_TRUE(request.has_value());
    Game().GetDungeonData(request->dungeon)->D_Difficulty = difficulty;
    ASSERT_EQ(DungeonEntry::StartFromCommandLine(dungeon + ":" + std::to_string(depth)), "");
    if (event) {
      if (event->empty()) {
        Game().DepthEventsManager().CancelEvent();
      } else {
        Game().DepthEventsManager().PickDepthEvent(*event);
      }
    }
    Tick();
    ASSERT_EQ(eng::SceneManager::Instance().CurrentName(), "Dungeon");
    ASSERT_NE(DungeonEngine::Instance(), nullptr);
    ASSERT_TRUE(Engine().IsBuilt());
  }

  // The floor after the entrance has opened the board (3 s) and every dialog is closed.
  void StartOpenFloor(const std::string& dungeon, int depth, std::optional<std::string> event = std::string(),
                      int difficulty = 1) {
    StartFloor(dungeon, depth, event, difficulty);
    Advance(3.1f);
    CloseAllPopups();
  }

  void Tick(float seconds = 1.0f / 60.0f) { eng::World::Tick(seconds); }
  // Real time stands still here: a save started meanwhile has reached the disk.
  void Advance(float seconds) {
    eng::World::Advance(seconds);
    eng::Files::WaitForWrites();
  }

  void CloseAllPopups() {
    for (int guard = 0; guard < 20 && PopupsManager::Instance() && !Popups().OpenPopups().empty(); ++guard) {
      Popups().OpenPopups().back()->CloseAndDestroy();
    }
    Advance(0.4f);
  }

  Tile* TileAt(int index) { return Engine().ListOfTiles()[static_cast<std::size_t>(index)]; }

  // A real tap on a node's centre, through the input routing.
  eng::Node* TapNode(eng::Node* node) {
    EXPECT_NE(node, nullptr);
    if (node == nullptr) return nullptr;
    return eng::Input::Tap(node->CanvasCenter());
  }
  eng::Node* TapNamed(const std::string& name) {
    eng::Node* node = eng::Input::FindTopmostByName(name);
    EXPECT_NE(node, nullptr) << "nothing named " << name;
    return TapNode(node);
  }

  void set_seed(uint32_t seed) { seed_ = seed; }

  // How many times a sound effect was played since the last ClearSounds.
  int Plays(const std::string& clip) const {
    int n = 0;
    for (const auto& play : sounds_->Plays()) n += play.clip.find(clip) != std::string::npos ? 1 : 0;
    return n;
  }
  void ClearSounds() { sounds_->ClearPlays(); }

  // The first tile of a kind (nullptr when the floor has none).
  template <class T = Tile>
  T* FirstOf(TileTypes kind) {
    for (Tile* tile : Engine().ListOfTiles()) {
      if (tile->TileType() == kind) return dynamic_cast<T*>(tile);
    }
    return nullptr;
  }
  // Opens a hidden cell as if the board had reached it.
  void ForceReveal(Tile* tile) {
    tile->ForceUnlock();
    tile->Reveal();
  }

  eng::LogCapture log_;
  std::filesystem::path folder_;
  Persistent* persistent_ = nullptr;
  eng::RecordingAudioDevice* sounds_ = nullptr;
  std::unique_ptr<eng::HeadlessPlatform> platform_;

 private:
  std::string savedAssets_;
  std::unique_ptr<eng::AudioDevice> savedDevice_;
  uint32_t seed_ = 20261223u;
  bool booted_ = false;
};
