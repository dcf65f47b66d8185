#pragma once
// A haunted-house floor (whose scene brings the scrolls service) with the scrolls
// dialog registered, the way the program composes the game. Helpers lay out
// a known board: every enemy, treasure and hazard cell emptied, then enemies and
// treasures placed on chosen cells.

#include <vector>

#include "combat/CombatWorld.h"
#include "dungeon/ScrollTile.h"
#include "dungeon/TileElements.h"
#include "dungeon/TreasureTile.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "scrolls/ScrollButton.h"
#include "scrolls/ScrollsManager.h"
#include "scrolls/ScrollsPopup.h"

class ScrollsWorld : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    Wire();
  }

  void TearDown() override {
    PopupsManager::UnregisterTemplate(PopupsTypes::ScrollsPopup);
    CombatWorld::TearDown();
  }

  // The dialog's template, as the program registers it at start-up (the dungeon
  // scene brings its scrolls service itself).
  static void Wire() { ScrollsPopup::RegisterTemplate(); }

  ScrollsManager& Scrolls() {
    if (ScrollsManager* scrolls = ScrollsManager::Instance()) return *scrolls;
    ADD_FAILURE() << "the dungeon scene has no scrolls service";
    return ScrollsManager::Ensure();
  }
  DungeonEngine& Engine() { return *DungeonEngine::Instance(); }

  void Give(ScrollDataIdentifier kind, int count) {
    const int now = Scrolls().GetScrollCount(kind);
    Scrolls().ChangeScrollCount(kind, count - now);
  }

  // Cells that hold something the tests lay out again: enemies, treasures,
  // scrolls, thieves, quests and hazards become empty hidden cells.
  void ClearBoard() {
    for (int i = 0; i < DungeonEngine::_maxTiles; ++i) {
      const TileTypes kind = Engine().ListOfTiles()[static_cast<std::size_t>(i)]->TileType();
      if (kind == TileTypes::Entrance || kind == TileTypes::Exit || kind == TileTypes::Wall ||
          kind == TileTypes::Empty) {
        continue;
      }
      Engine().ReplaceTile(i, TileTypes::Empty);
    }
  }

  // The n-th empty, hidden cell next to no revealed cell (so all its neighbours
  // can be locked and opened), counted from the bottom of the board.
  int FreeCell(int n) {
    for (int i = DungeonEngine::_maxTiles - 1; i >= 0; --i) {
      Tile* tile = Engine().ListOfTiles()[static_cast<std::size_t>(i)];
      if (tile->TileType() != TileTypes::Empty || tile->IsRevealed()) continue;
      bool nearSpecial = false;
      for (Tile* n2 : Engine().GetListOfSurroundingTilesName(tile)) {
        nearSpecial = nearSpecial || n2->IsRevealed();
      }
      if (nearSpecial) continue;
      if (n-- == 0) return i;
    }
    std::string board;
    for (Tile* t : Engine().ListOfTiles()) board += std::to_string(static_cast<int>(t->TileType())) + (t->IsRevealed() ? "r " : "  ");
    ADD_FAILURE() << "no free cell: " << board;
    return 0;
  }

  EnemyTile* PlaceEnemy(int index, bool revealed, EnemyDataIdentifier who = EnemyDataIdentifier::Rat) {
    auto* tile = static_cast<EnemyTile*>(Engine().ReplaceTile(index, TileTypes::Enemy));
    tile->SetEnemyData(GetRecord(who));
    tile->Setup(TileTypes::Enemy);
    if (revealed) {
      tile->ForceUnlock();
      tile->Reveal();
    }
    return tile;
  }

  TreasureTile* PlaceTreasure(int index, bool revealed) {
    auto* tile = static_cast<TreasureTile*>(Engine().ReplaceTile(index, TileTypes::Treasure));
    if (revealed) {
      tile->ForceUnlock();
      tile->Reveal();
    }
    return tile;
  }

  // Opens the scrolls dialog the way the display's button does.
  ScrollsPopup* OpenScrolls() {
    HUD().OnScrollsPopupButtonPressed();
    auto* popup = dynamic_cast<ScrollsPopup*>(Popups().OpenPopups().empty() ? nullptr : Popups().OpenPopups().back());
    EXPECT_NE(popup, nullptr);
    return popup;
  }

  // Selects, casts and lets the casting effect and the closing run.
  void CastFromDialog(ScrollsPopup* popup, ScrollDataIdentifier kind) {
    popup->ButtonFor(kind)->OnSelectScrollButtonClicked();
    popup->OnCastScrollButtonPressed();
    Advance(1.5f);
  }

  std::string Description(const ScrollsPopup* popup) const { return popup->ScrollDescriptionLabel()->Text(); }
};
