// Renders the floor and its dialogs headless at full size, so they can be looked
// at (PNG files in $GH_SHOTS_DIR, else the temp folder's gh_dungeon_shots).

#include <cstdlib>

#include "combat/EnemyPopup.h"
#include "combat/EnemyPopupUI.h"
#include "dungeon/BombTile.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/ThiefTile.h"
#include "dungeon/DungeonWorld.h"
#include "dungeon/ToxicGasTile.h"
#include "dungeon/TreasureTile.h"
#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/RecordsHelper.h"
#include "engine/ui/GameLoop.h"
#include "state/Inventory.h"
#include "ui/popups/MessagePopup.h"

// Each test puts the game into a chosen state, steps the loop without drawing until the animations
// have moved on, then draws a single frame and saves it under a numbered name. Apart from a few
// preconditions, the checks only cover whether the picture was saved; its content is judged by
// eye. Within a test the shots share one running game, so their order matters: dialogs are closed
// before the next state is set up, and steps that end the run come last. The numbers continue
// across the tests, which keeps the files in order.
class Screenshots : public DungeonWorld {
 protected:
  void SetUp() override {
    // The full-size platform is set before the base SetUp runs, and the loop is made last because
    // it is built on that platform.
    platform_ = std::make_unique<eng::HeadlessPlatform>(eng::HeadlessPlatform::Options{1080, 1920});
    DungeonWorld::SetUp();
    loop_ = std::make_unique<eng::GameLoop>(*platform_);
    const char* dir = std::getenv("GH_SHOTS_DIR");
    shots_ = dir != nullptr ? std::filesystem::path(dir) : std::filesystem::temp_directory_path() / "gh_dungeon_shots";
    std::filesystem::create_directories(shots_);
  }
  void TearDown() override {
    // The loop was built on the platform, so it goes before the base fixture takes its world down.
    loop_.reset();
    DungeonWorld::TearDown();
  }
  void Shot(const std::string& name) {
    // Drawing the picture also moves the game on by one sixtieth of a second. A failed save is
    // reported under the shot's name and the remaining shots are still taken.
    loop_->Frame(1.0f / 60.0f);
    EXPECT_TRUE(loop_->SaveScreenshot((shots_ / (name + ".png")).string())) << name;
  }
  // Time passes without drawing every frame (only the shots are drawn).
  void Frames(float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) loop_->Step(1.0f / 60.0f, false);
  }

  std::unique_ptr<eng::GameLoop> loop_;
  std::filesystem::path shots_;
};

TEST_F(Screenshots, FloorAndDialogs) {
  Game().Data().D_Player.D_PlayerCoins = 137;
  Game().Data().D_Dungeons.D_HauntedHouse.D_BossKilled = true;
  StartFloor("TheHauntedHouse", 4, std::string(), 2);
  Frames(3.6f);
  CloseAllPopups();
  Shot("01_floor_start");

  // Mid-floor: much of the board open, a treasure at full stock, a bomb and gas counting.
  Game().Data().D_Player.D_PlayerPotions = Inventory::Instance()->GetMaxCarry(TownItemsRoot::Potion);
  auto* bomb = static_cast<BombTile*>(Engine().ReplaceTile(17, TileTypes::Bomb));
  auto* gas = static_cast<ToxicGasTile*>(Engine().ReplaceTile(23, TileTypes::ToxicGas));
  auto* potion = static_cast<TreasureTile*>(Engine().ReplaceTile(16, TileTypes::Treasure));
  // The record and the picture are set while the cell is still hidden, in place of whatever the
  // new treasure cell drew for itself.
  potion->SetTreasureData(GetRecord(TreasureDataIdentifier::Potion));
  potion->StoreTileTexture("Potion", "Treasures");
  // Leaves every third cell covered, such as 15, 18 and 21, so that the picture shows open and
  // hidden cells side by side. Cells 16, 17 and 23 are not multiples of three, so the special ones
  // are opened here too.
  for (int i = 15; i < 40; i += 1) {
    Tile* tile = TileAt(i);
    if (tile->TileType() == TileTypes::Wall || i % 3 == 0) continue;
    ForceReveal(tile);
  }
  for (Tile* t : {static_cast<Tile*>(bomb), static_cast<Tile*>(gas), static_cast<Tile*>(potion)}) {
    if (!t->IsRevealed()) ForceReveal(t);
  }
  // Countdowns stand still while a dialog is open, so the messages have to go before the two
  // seconds can show on the bomb and the gas.
  CloseAllPopups();
  Frames(2.0f);
  HUD().DamagePlayer(4, false);
  Game().Data().D_Player.D_PlayerCoins = 160;
  // The coins were written straight into the saved data, so the HUD has to be told to read them
  // again.
  HUD().UpdateDungeonUI();
  Frames(0.1f);
  Shot("02_floor_mid");

  // Closes what the previous dialog left open, opens the new one and gives it half a second to
  // appear before the shot. The dialog stays open until the next call.
  auto dialog = [this](const std::string& name, auto open) {
    CloseAllPopups();
    open();
    Frames(0.5f);
    Shot(name);
  };
  dialog("03_exit_to_map", [] { EntranceTile::OnMainMenuButtonClick(); });
  dialog("04_portal", [this] { Popups().OpenPopup(PopupsTypes::PortalPopup); });
  dialog("05_stairs", [this] { Popups().OpenPopup(PopupsTypes::ExitPopup); });
  dialog("06_thief", [] { ThiefTile::OpenThiefMessage(); });
  dialog("07_bomb_message", [] { BombTile::OpenBombMessage(30); });
  // Comes last because this much damage kills the player.
  dialog("08_death", [this] {
    Game().Data().D_Player.D_PlayerCoins = 55;
    HUD().DamagePlayer(1000, false);
  });
}

TEST_F(Screenshots, EventAndBossDialogsAndTheTitle) {
  // The Caves are open only once the house's boss has fallen, as in play.
  Game().Data().D_Dungeons.D_HauntedHouse.D_BossKilled = true;
  StartFloor("TheCaves", 3, std::string("Lucky"), 1);
  Frames(0.6f);
  Shot("09_depth_event");
  CloseAllPopups();
  Frames(3.0f);
  EnemyPopupUI::RegisterTemplate();
  auto* foe = static_cast<EnemyTile*>(Engine().ReplaceTile(17, TileTypes::Enemy));
  ForceReveal(foe);
  CloseAllPopups();
  TapNode(foe->TileButton());
  Frames(0.8f);
  Shot("10a_fight_over_the_board");
  if (HUD().OpenEnemyPopup() != nullptr) HUD().OpenEnemyPopup()->CloseAndDestroy();
  Frames(0.5f);
  // Templates are registered with the manager and not with the fixture, so this one is taken out
  // again before it can reach later tests.
  PopupsManager::UnregisterTemplate(PopupsTypes::EnemyPopup);
  EnemyTile* boss = static_cast<EnemyTile*>(Engine().ReplaceTile(12, TileTypes::Enemy));
  // The boss record is set before the reveal, so the cell opens as the boss and its death brings
  // up the boss dialog.
  boss->SetEnemyData(Dungeons::GetCurrentDungeon()->Boss());
  ForceReveal(boss);
  boss->KillEnemy();
  Frames(0.6f);
  Shot("10_boss_kill");
  Game().ExitDungeon();
  Frames(0.5f);
  Shot("11_title");
}

TEST_F(Screenshots, EveryDungeonsFloor) {
  const char* dungeons[] = {"TheCaves", "TheVolcano", "ThePrisons", "TheAbyss"};
  // Continues after 11_title: the four dungeons take 12 to 15 and the boss floor starts at 16.
  int n = 12;
  // Every dungeon open, so each floor shows its difficulty marker.
  Game().Data().D_Dungeons.D_HauntedHouse.D_BossKilled = true;
  Game().Data().D_Dungeons.D_Caves.D_BossKilled = true;
  Game().Data().D_Dungeons.D_Volcano.D_BossKilled = true;
  Game().Data().D_Dungeons.D_Prisons.D_BossKilled = true;
  for (const char* dungeon : dungeons) {
    StartFloor(dungeon, 6, std::string(), 3);
    Frames(3.4f);
    CloseAllPopups();
    int opened = 0;
    for (Tile* tile : Engine().ListOfTiles()) {
      // Opens up to four cells by tapping, as a player would, so locked cells are passed over. The
      // lock is read when the loop reaches each cell, so what earlier taps changed counts.
      if (!tile->IsLocked() && !tile->IsRevealed() && tile->TileType() != TileTypes::Wall && opened < 4) {
        tile->OnTileTapped();
        ++opened;
        CloseAllPopups();
      }
    }
    Frames(1.0f);
    Shot(std::to_string(n++) + "_" + dungeon);
  }
}

TEST_F(Screenshots, TheBossFloorAndItsBlockedStairs) {
  const int bossDepth = [] {
    for (const DungeonDataRecord* d : RecordsHelper::GetAllDungeons()) {
      if (d != nullptr && d->Identifier() == DungeonDataIdentifier::TheHauntedHouse) return d->Boss()->PopulateFromDepth();
    }
    // Zero stands for a dungeon that was not found, and the ASSERT below stops the test on it.
    return 0;
  }();
  ASSERT_GT(bossDepth, 0);
  StartFloor("TheHauntedHouse", bossDepth, std::nullopt, 1);
  Frames(0.6f);
  Shot("16_boss_floor_event");
  CloseAllPopups();
  Frames(3.0f);
  ASSERT_FALSE(Engine().ListOfEnemiesTiles().empty());
  for (EnemyTile* enemy : Engine().ListOfEnemiesTiles()) {
    if (enemy->IsBoss()) ForceReveal(enemy);
  }
  Tile* stairs = FirstOf(TileTypes::Exit);
  ASSERT_NE(stairs, nullptr);
  ForceReveal(stairs);
  CloseAllPopups();
  Frames(1.0f);
  Shot("17_boss_floor");
  // The boss has been revealed but not killed, so the tap brings up the message that the way is
  // blocked and not the stairs dialog.
  stairs->OnTileTapped();
  Frames(0.5f);
  Shot("18_exit_blocked");
}
