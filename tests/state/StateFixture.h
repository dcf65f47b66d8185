/*
 * Gives every test a reset world, a private data folder and link callbacks that append to the
 * fixture's own members, where the test can read them. SetUp prepares this but creates no service,
 * so a test may look at the state without one before it calls Start. UseCurtain adds the curtain
 * links on top, and TearDown clears the statics again before the folder is deleted.
 */
#pragma once
// A fresh game-state service per test: its own data folder, the small
// fixture tables, the two scenes registered empty, and every link to other
// services recorded instead of performed.

#include <unistd.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Files.h"
#include "data/ModelManager.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "state/Persistent.h"

class StateFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    previousAssets_ = eng::App::AssetsFolder();
    // Going up twice from this header's path leads from tests/state to tests, and from there to
    // tests/data/fixtures, so the tables are found whatever the working directory is.
    eng::App::SetAssetsFolder(
        (std::filesystem::path(__FILE__).parent_path().parent_path() / "data" / "fixtures").string());
    // Process id, suite and test name together keep tests that run at the same time in separate
    // processes out of each other's saves.
    folder_ = std::filesystem::temp_directory_path() /
              ("gh_state_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    eng::App::SetDataFolder(folder_.string());
    savePath_ = (folder_ / "gameData.dat").string();

    auto& scenes = eng::SceneManager::Instance();
    scenes.Register("MainMenuDungeon", [](eng::Node&) {});
    scenes.Register("Dungeon", [](eng::Node&) {});

    auto& links = Persistent::links();
    links.playSound = [this](std::string_view clip) { sounds_.emplace_back(clip); };
    links.buildFloor = [this] { ++floorsBuilt_; };
    links.showMainMenu = [this](bool map) { menuShown_.push_back(map); };
    links.debugLog = [this](std::string_view line) { debugLines_.emplace_back(line); };
  }

  void TearDown() override {
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    eng::App::SetAssetsFolder(previousAssets_);
    eng::Files::WaitForWrites();  // saves are written in the background
    std::filesystem::remove_all(folder_);
  }

  // Creates the service as the first scene would; start-up runs at once.
  Persistent& Start() {
    persistent_ = eng::SceneManager::Instance().Root().AddChild<Persistent>();
    // Replaced after start-up has run, so `textures_` lists only the paths requested from then on.
    // The loader returns null and no image is read from disk.
    persistent_->ImagesManager() = ImagesManager([this](const std::string& path) -> std::shared_ptr<eng::Texture> {
      textures_.push_back(path);
      return nullptr;
    });
    return *persistent_;
  }

  void UseCurtain() {
    auto& links = Persistent::links();
    links.curtainExists = [] { return true; };
    links.curtainFadeOut = [this](Persistent::Scenes scene, float speed) {
      // std::to_string writes six decimals, so a speed of 0.5 is recorded as "0.500000" and
      // expectations must spell it that way.
      curtain_.push_back("out " + std::string(EnumName(scene)) + " " + std::to_string(speed));
    };
    links.curtainFadeIn = [this](float speed) { curtain_.push_back("in " + std::to_string(speed)); };
  }

  eng::LogCapture log_;
  std::filesystem::path folder_;
  std::string savePath_;
  std::string previousAssets_;
  Persistent* persistent_ = nullptr;
  std::vector<std::string> sounds_;
  std::vector<std::string> textures_;
  std::vector<std::string> curtain_;
  std::vector<std::string> debugLines_;
  std::vector<bool> menuShown_;
  int floorsBuilt_ = 0;
};
