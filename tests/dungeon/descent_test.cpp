// Whole descents through the real scenes, driven by taps.

#include <deque>

#include "combat/EnemyPopup.h"
#include "combat/EnemyPopupUI.h"
#include "dungeon/BombTile.h"
#include "dungeon/DungeonWorld.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/ExitTile.h"
#include "ui/popups/DeathPopup.h"
#include "ui/popups/ExitPopup.h"
#include "ui/popups/MessagePopup.h"
#include "town/TownPopup.h"
#include "ui/title/DungeonEntrancePopup.h"
#include "ui/title/MainMenu.h"
#include "ui/title/Map.h"

// Plays trips from the title map or the command-line entry into a floor, then down the stairs,
// into a fight, or to death and back to the map. Most steps are taps routed through the input, so
// whatever covers a button catches the tap, and leftover dialogs have to be closed first. Manual
// time is advanced between steps to let dialogs open, scenes change and timers run. For the walk
// to the stairs, one helper plans the route and the other removes the enemies that would keep its
// next cell locked.
class Descent : public DungeonWorld {
 protected:
  // Cells from the entrance to the stairs, walls avoided (the layouts keep a way open).
  std::vector<int> WayToTheStairs() {
    const auto& tiles = Engine().ListOfTiles();
    int start = -1, goal = -1;
    for (int i = 0; i < 40; ++i) {
      if (tiles[static_cast<std::size_t>(i)]->TileType() == TileTypes::Entrance) start = i;
      if (tiles[static_cast<std::size_t>(i)]->TileType() == TileTypes::Exit) goal = i;
    }
    // Each entry holds the cell it was reached from; -2 means not reached yet and -1 marks the
    // start. The search is breadth-first, so the first visit to a cell is along a shortest way.
    std::vector<int> from(40, -2);
    std::deque<int> queue{start};
    from[static_cast<std::size_t>(start)] = -1;
    while (!queue.empty()) {
      const int at = queue.front();
      queue.pop_front();
      for (Tile* n : Engine().GetListOfSurroundingTilesName(tiles[static_cast<std::size_t>(at)])) {
        // Neighbours come as pointers, so the index is looked up in the board's list, where each
        // of them is present.
        int k = 0;
        while (tiles[static_cast<std::size_t>(k)] != n) ++k;
        // Marking a cell when it is queued, not when it is taken out, keeps it from being queued
        // twice.
        if (from[static_cast<std::size_t>(k)] != -2 || n->TileType() == TileTypes::Wall) continue;
        from[static_cast<std::size_t>(k)] = at;
        queue.push_back(k);
      }
    }
    std::vector<int> way;
    // Walks back from the stairs and inserts at the front, so the result runs from the entrance:
    // with 13 reached from 12 and 12 from a start at 11, it is 11, 12, 13. If the stairs were not
    // reached, their -2 ends the loop after one cell, which the caller's minimum of two catches.
    for (int at = goal; at != -1 && at >= 0; at = from[static_cast<std::size_t>(at)]) way.insert(way.begin(), at);
    return way;
  }

  // Beats every revealed living enemy next to `tile` (the fight itself is another dialog's).
  void ClearGuards(Tile* tile) {
    // Only revealed living enemies lock the cells around them, so hidden ones can be left alone.
    for (Tile* n : Engine().GetListOfSurroundingTilesName(tile)) {
      if (auto* enemy = dynamic_cast<EnemyTile*>(n); enemy && enemy->IsRevealed() && enemy->IsAlive()) {
        enemy->KillEnemy();
      }
    }
  }
};

TEST_F(Descent, TapsAWayToTheStairsAndArrivesOneDepthLower) {
  Game().Data().D_Dungeons.D_HauntedHouse.D_PortalDepth = 1;
  ASSERT_EQ(DungeonEntry::StartFromCommandLine("TheHauntedHouse"), "");
  // The event has to go before the next frame, which builds the floor.
  Game().DepthEventsManager().CancelEvent();
  Advance(0.1f);
  ASSERT_EQ(eng::SceneManager::Instance().CurrentName(), "Dungeon");
  EXPECT_EQ(HUD().DepthLabel()->Text(), "Depth 1");
  // The entrance cannot be tapped before it opens.
  EXPECT_EQ(TapNode(Engine().Entrance()->TileButton()) != nullptr && Engine().Entrance()->IsRevealed(), false);
  Advance(3.0f);
  CloseAllPopups();
  ASSERT_TRUE(Engine().Entrance()->IsRevealed());

  const std::vector<int> way = WayToTheStairs();
  ASSERT_GE(way.size(), 2u) << "no way from the entrance to the stairs";
  // Step 0 is the entrance, which has opened by itself.
  for (std::size_t step = 1; step < way.size(); ++step) {
    Tile* tile = TileAt(way[step]);
    // The cell opened in the previous step may itself be an enemy that now locks this one, so
    // guards are cleared before every step.
    ClearGuards(tile);
    CloseAllPopups();
    if (!tile->IsRevealed()) {
      ASSERT_FALSE(tile->IsLocked()) << "cell " << way[step] << " on the way is still locked";
      TapNode(tile->TileButton());
      CloseAllPopups();
    }
    ASSERT_TRUE(tile->IsRevealed()) << "the tap on cell " << way[step] << " did not reveal it";
  }
  auto* stairs = dynamic_cast<ExitTile*>(TileAt(way.back()));
  ASSERT_NE(stairs, nullptr);
  // The stairs are already revealed by the walk; this second tap opens their dialog.
  TapNode(stairs->TileButton());
  Advance(0.4f);
  ASSERT_FALSE(Popups().OpenPopups().empty());
  auto* dialog = dynamic_cast<ExitPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(dialog, nullptr);
  const int life = Game().CurrentPlayerLife();
  TapNode(dialog->ExitButton());
  Advance(0.2f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "Dungeon");
  EXPECT_EQ(Game().CurrentDepth(), 2);
  EXPECT_EQ(HUD().DepthLabel()->Text(), "Depth 2");
  EXPECT_EQ(Game().CurrentPlayerLife(), life) << "going down keeps life";
  EXPECT_TRUE(Engine().IsBuilt());
  // The new floor has a board of its own, whose entrance waits its three seconds again.
  EXPECT_FALSE(Engine().Entrance()->IsRevealed());
  Advance(3.1f);
  EXPECT_TRUE(Engine().Entrance()->IsRevealed());
}

TEST_F(Descent, DiesToABombAndGoesBackToTheMap) {
  Game().Data().D_Player.D_PlayerCoins = 100;
  StartOpenFloor("TheHauntedHouse", 3, std::string(), 2);
  Tile* next = nullptr;
  for (Tile* n : Engine().GetListOfSurroundingTilesName(Engine().Entrance())) {
    // Any neighbour that is not a wall will do; the last one found is kept.
    if (n->TileType() != TileTypes::Wall) next = n;
  }
  ASSERT_NE(next, nullptr);
  int index = 0;
  while (TileAt(index) != next) ++index;
  // From here on `next` points to the replaced tile, so only `bomb` may be used.
  auto* bomb = static_cast<BombTile*>(Engine().ReplaceTile(index, TileTypes::Bomb));
  // A revealed enemy nearby could keep the new cell locked, and then the tap would do nothing.
  bomb->ForceUnlock();
  TapNode(bomb->TileButton());
  ASSERT_TRUE(bomb->IsRevealed());
  // The first bomb's message holds the count until it is closed.
  Advance(0.4f);
  auto* message = dynamic_cast<MessagePopup*>(Popups().OpenPopups().back());
  ASSERT_NE(message, nullptr);
  Advance(10.0f);
  // Ten seconds have passed under the open message and the full 45 are still left.
  EXPECT_EQ(bomb->CurrentTimer(), 45);
  TapNode(message->CancelButton());
  // Leaves exactly 15 life, little enough for the explosion to kill. The count runs from the
  // closing of the message: after 44 seconds nothing has happened, after 45.5 the bomb has gone
  // off.
  Game().RemoveLife(Game().CurrentPlayerLife() - 15);
  Advance(44.0f);
  EXPECT_EQ(Game().CurrentPlayerLife(), 15);
  Advance(1.5f);
  EXPECT_EQ(Game().CurrentPlayerLife(), 0);
  ASSERT_FALSE(Popups().OpenPopups().empty());
  auto* death = dynamic_cast<DeathPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(death, nullptr);
  // This death costs 30 of the 100 coins; the same check after the trip back shows that they are
  // taken only once.
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 70);
  Advance(0.4f);
  TapNode(death->MainMenuButton());
  Advance(0.2f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
  EXPECT_EQ(Game().Data().D_Player.D_PlayerCoins, 70);
  // Nothing of the floor survives the trip.
  EXPECT_EQ(DungeonEngine::Instance(), nullptr);
  EXPECT_EQ(DungeonHUD::Instance(), nullptr);
}

TEST_F(Descent, TheTitleMapEntersOnlyAvailableDungeons) {
  Tick();
  ASSERT_NE(MainMenu::Instance(), nullptr);
  MainMenu::Instance()->Init(true);
  Advance(0.2f);
  Map* map = Map::Instance();
  ASSERT_NE(map, nullptr);
  EXPECT_FALSE(map->DungeonButton(Dungeons::DungeonType::TheCaves)->IsInteractable());
  TapNode(map->DungeonButton(Dungeons::DungeonType::TheCaves));
  Advance(0.1f);
  EXPECT_TRUE(Popups().OpenPopups().empty());
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "MainMenuDungeon");
  // While the curtain's blocker is up, a tap on an open dungeon goes nowhere.
  MainMenu* menu = MainMenu::Instance();
  menu->EnableInputBlocker();
  // The detailed tap reports which node received it, which shows that the blocker took it and not
  // the button below.
  const auto blocked = eng::Input::TapDetailed(map->DungeonButton(Dungeons::DungeonType::TheHauntedHouse)->CanvasCenter());
  ASSERT_NE(blocked.hit, nullptr);
  EXPECT_EQ(blocked.hit->Name(), "InputBlocker");
  Popups().OpenPopup(PopupsTypes::MessagePopup, Message{});
  Advance(0.4f);
  auto* message = dynamic_cast<MessagePopup*>(Popups().OpenPopups().back());
  ASSERT_NE(message, nullptr);
  // The blocker covers open dialogs as well, so even this message cannot be closed by a tap until
  // it is lifted.
  EXPECT_EQ(eng::Input::TapDetailed(message->CancelButton()->CanvasCenter()).hit->Name(), "InputBlocker");
  menu->DisableInputBlocker();
  EXPECT_FALSE(menu->IsInputBlocked());
  CloseAllPopups();
  TownPopup::RegisterTemplate();
  TapNode(map->DungeonButton(Dungeons::DungeonType::TheHauntedHouse));
  Advance(0.4f);
  ASSERT_FALSE(Popups().OpenPopups().empty()) << "the map opens the town";
  auto* town = dynamic_cast<TownPopup*>(Popups().OpenPopups().back());
  ASSERT_NE(town, nullptr);
  // The town's start button is pressed through its handler; the taps resume with the entrance
  // dialog.
  town->OnStartGameButtonPressed();
  Advance(0.4f);
  auto* entrance = dynamic_cast<DungeonEntrancePopup*>(Popups().OpenPopups().back());
  ASSERT_NE(entrance, nullptr);
  TapNode(entrance->ConfirmButton());
  Advance(0.1f);
  EXPECT_EQ(eng::SceneManager::Instance().CurrentName(), "Dungeon");
  EXPECT_EQ(Game().Data().D_Dungeons.D_CurrentDungeonType, Dungeons::DungeonType::TheHauntedHouse);
  EXPECT_EQ(Game().CurrentDepth(), 1);
  EXPECT_EQ(Game().CurrentPlayerLife(), Game().Data().D_Player.D_PlayerBaseLife);
}

TEST_F(Descent, ARevealedEnemyOpensTheFightAndClosingItComesBackToTheBoard) {
  EnemyPopupUI::RegisterTemplate();
  StartOpenFloor("TheHauntedHouse", 2);
  // Placing the enemy on a fixed cell makes the test independent of where the floor put its own.
  auto* enemy = static_cast<EnemyTile*>(Engine().ReplaceTile(12, TileTypes::Enemy));
  ForceReveal(enemy);
  // A dialog opened by the reveal would catch the tap meant for the enemy.
  CloseAllPopups();
  const int life = enemy->EnemyLife();
  TapNode(enemy->TileButton());
  Advance(0.5f);
  auto* fight = dynamic_cast<EnemyPopup*>(HUD().OpenEnemyPopup());
  ASSERT_NE(fight, nullptr);
  EXPECT_FALSE(HUD().IsBottomBarVisible());
  // A cell that has no part in the fight must see the open dialog too.
  EXPECT_TRUE(TileAt(13)->AnyPopupOpen());
  fight->CloseAndDestroy();
  Advance(0.5f);
  EXPECT_EQ(HUD().OpenEnemyPopup(), nullptr);
  EXPECT_TRUE(HUD().IsBottomBarVisible());
  EXPECT_TRUE(enemy->IsAlive());
  // The fight was open for a while, so the enemy may have lost life, but it must not have gained
  // any.
  EXPECT_LE(enemy->EnemyLife(), life);
  PopupsManager::UnregisterTemplate(PopupsTypes::EnemyPopup);
}
