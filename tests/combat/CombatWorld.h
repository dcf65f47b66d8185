#pragma once
// A headless game standing on a haunted-house floor, for fights: the real
// scenes, the designer tables (optionally edited for one test, the pictures and
// fonts still the shipped ones), a seeded random source, a manual clock and a
// recording sound device. Fights are opened the way the player opens them: a
// revealed enemy cell is tapped.

#include <unistd.h>

#include "support/EditedTables.h"
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "support/HeadlessWorld.h"
#include "audio/AudioEngine.h"
#include "combat/EnemyPopup.h"
#include "combat/EnemyPopupUI.h"
#include "combat/EnemySkills.h"
#include "data/EnemyDataRecord.h"
#include "data/ModelManager.h"
#include "state/DepthEventsManager.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonEntry.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonScene.h"
#include "dungeon/EnemyTile.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "state/Persistent.h"
#include "state/PlayerData.h"
#include "ui/popups/PopupsManager.h"
#include "ui/title/TitleScene.h"

class CombatWorld : public ::testing::Test {
 public:
  // Text replaced in copies of the tables: {file, {from, to}}.
  using TableEdits = support::TableEdits;

 protected:
  void SetUp() override { Boot({}); }

  void TearDown() override { Shutdown(); }

  void Shutdown() {
    if (!world_) return;
    eng::World::Reset();
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    PopupsManager::UnregisterTemplate(PopupsTypes::TutorialPopup);
    world_.reset();
    std::error_code ec;
    if (!assets_.empty()) std::filesystem::remove_all(assets_, ec);
    assets_.clear();
  }

  // Starts over with edited tables and the random source seeded with `seed`.
  void Boot(const TableEdits& edits, uint32_t seed = 20261223u) {
    Shutdown();
    HeadlessWorld::Options options;
    options.seed = seed;
    world_ = std::make_unique<HeadlessWorld>(options);
    eng::Log::SetStderr(false);
    Persistent::ResetForTests();
    Persistent::links() = {};
    ModelManager::Reset();
    if (!edits.empty()) UseEditedTables(edits);

    RegisterDungeonScene();
    RegisterTitleScene();
    EnemyPopupUI::RegisterTemplate();
    auto& scenes = eng::SceneManager::Instance();
    scenes.LoadImmediately("MainMenuDungeon");
    persistent_ = scenes.PersistentRoot().AddChild<Persistent>();
  }

  // Enters the haunted house at `depth` with `event` as the floor's depth event
  // ("" for none) and lets the entrance open the board.
  void StartFloor(int depth = 2, const std::string& event = "") {
    ASSERT_EQ(DungeonEntry::StartFromCommandLine("TheHauntedHouse:" + std::to_string(depth)), "");
    eng::World::Tick(1.0f / 60.0f);
    ASSERT_EQ(eng::SceneManager::Instance().CurrentName(), "Dungeon");
    ASSERT_NE(DungeonEngine::Instance(), nullptr);
    if (event.empty()) {
      Game().DepthEventsManager().CancelEvent();
    } else {
      Game().DepthEventsManager().PickDepthEvent(event);
      ASSERT_TRUE(Game().DepthEventsManager().HasActiveEvent()) << event;
    }
    Advance(3.2f);
    CloseAllPopups();
  }

  // The first enemy cell of the floor, made to hold `enemy` (set up anew) and
  // revealed; nullptr when the floor has no enemy.
  EnemyTile* Enemy(EnemyDataIdentifier enemy = EnemyDataIdentifier::Rat) {
    for (EnemyTile* tile : DungeonEngine::Instance()->ListOfEnemiesTiles()) {
      if (tile->IsBoss()) continue;
      tile->SetEnemyData(GetRecord(enemy));
      tile->Setup(TileTypes::Enemy);
      if (!tile->IsRevealed()) {
        tile->ForceUnlock();
        tile->Reveal();
      }
      return tile;
    }
    ADD_FAILURE() << "the floor has no enemy";
    return nullptr;
  }

  // Taps the revealed enemy's cell, as the player opens a fight.
  EnemyPopup* OpenFight(EnemyTile* tile) {
    if (tile == nullptr) return nullptr;
    tile->OnTileTappedWhenRevealed();
    auto* fight = dynamic_cast<EnemyPopup*>(DungeonHUD::Instance()->OpenEnemyPopup());
    EXPECT_NE(fight, nullptr);
    return fight;
  }

  // Opens a fight that the player starts (ambushes are closed and the cell
  // tapped again) and lets its first turn routine run.
  EnemyPopup* OpenPlayerFight(EnemyTile* tile) {
    for (int attempt = 0; attempt < 40; ++attempt) {
      EnemyPopup* fight = OpenFight(tile);
      if (fight == nullptr) return nullptr;
      if (fight->CurrentTurn() == EnemyPopup::ETurn::Player) {
        Advance(0.55f);
        return fight;
      }
      fight->CloseAndDestroy();
      Advance(0.4f);
    }
    ADD_FAILURE() << "the player never started";
    return nullptr;
  }

  // The player attacks and the enemy's turn runs to the player's next turn.
  void Round() {
    Tap("AttackButton");
    Advance(1.05f);
  }

  void Advance(float seconds) { world_->Advance(seconds); }

  void CloseAllPopups() {
    for (int guard = 0; guard < 20 && PopupsManager::Instance() && !Popups().OpenPopups().empty(); ++guard) {
      Popups().OpenPopups().back()->CloseAndDestroy();
    }
    Advance(0.4f);
  }

  eng::Node* Tap(const std::string& name) { return world_->TapName(name); }

  Persistent& Game() { return *persistent_; }
  PlayerData& Player() { return persistent_->Data().D_Player; }
  DungeonHUD& HUD() { return *DungeonHUD::Instance(); }
  PopupsManager& Popups() { return *PopupsManager::Instance(); }
  eng::LogCapture& Log() { return world_->Log(); }
  HeadlessWorld& World() { return *world_; }

  int Plays(AudioEngine::Clips clip) const {
    return static_cast<int>(world_->Sounds().PlaysOf(EnumName(clip)).size());
  }
  void ClearSounds() { world_->Sounds().ClearPlays(); }

  // Gives the player life, attack and defence (no magic bonuses).
  void SetPlayer(int life, int attack, int defence) {
    Player().D_PlayerBaseLife = std::max(life, Player().D_PlayerBaseLife);
    Player().D_PlayerAttack = attack;
    Player().D_PlayerDefense = defence;
    Game().MagicBonusAttack = 0;
    Game().MagicBonusDefense = 0;
    const int now = Game().CurrentPlayerLife();
    if (now < life) Game().AddLife(life - now);
    if (now > life) Game().RemoveLife(now - life);
  }

  void Talent(int tier, int index) {
    TownData& town = Game().Data().D_Town;
    int* tiers[] = {&town.D_TalentLevelOne, &town.D_TalentLevelTwo, &town.D_TalentLevelThree, &town.D_TalentLevelFour,
                    &town.D_TalentLevelFive};
    *tiers[tier - 1] = index;
  }

  Persistent* persistent_ = nullptr;

 private:
  void UseEditedTables(const TableEdits& edits) {
    const std::filesystem::path real(GH_TEST_ASSETS);
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    assets_ = std::filesystem::temp_directory_path() /
              ("gh_combat_" + std::to_string(::getpid()) + "_" + std::string(info->test_suite_name()) + "_" + info->name());
    std::filesystem::remove_all(assets_);
    std::filesystem::create_directories(assets_ / "data");
    for (const auto& entry : std::filesystem::directory_iterator(real)) {
      if (entry.path().filename() == "data") continue;
      std::filesystem::create_directory_symlink(entry.path(), assets_ / entry.path().filename());
    }
    support::WriteEditedTables(real / "data", assets_ / "data", edits);
    eng::App::SetAssetsFolder(assets_.string());
  }

  std::unique_ptr<HeadlessWorld> world_;
  std::filesystem::path assets_;
};
