// The five board rules, checked after every tap of random tap sequences over
// many seeded floors, with enemies killed along the way.

#include <cmath>

#include "dungeon/DungeonWorld.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/TileElements.h"
#include "dungeon/WallTile.h"

namespace {

bool IsLivingRevealedEnemy(const Tile* tile) {
  const auto* enemy = dynamic_cast<const EnemyTile*>(tile);
  return enemy != nullptr && enemy->IsRevealed() && enemy->IsAlive();
}

}  // namespace

class BoardRules : public DungeonWorld {
 protected:
  struct Snapshot {
    std::vector<bool> revealed, locked;
  };
  Snapshot Take() {
    Snapshot s;
    for (Tile* t : Engine().ListOfTiles()) {
      s.revealed.push_back(t->IsRevealed());
      s.locked.push_back(t->IsLocked());
    }
    return s;
  }

  void CheckRules(const Snapshot& before, int tapped, bool tappedWasLocked) {
    const auto& tiles = Engine().ListOfTiles();
    for (std::size_t i = 0; i < tiles.size(); ++i) {
      Tile* tile = tiles[i];
      const bool isWall = tile->TileType() == TileTypes::Wall;
      // 5: walls are never revealed and their button is off.
      if (isWall) {
        EXPECT_FALSE(tile->IsRevealed()) << "wall " << i;
        continue;
      }
      // 4: revealed cells are never locked again.
      if (tile->IsRevealed()) {
        EXPECT_FALSE(tile->IsLocked()) << "revealed cell " << i << " is locked";
        continue;
      }
      bool touchesEnemy = false, touchesRevealed = false;
      for (Tile* n : Engine().GetListOfSurroundingTilesName(tile)) {
        touchesEnemy = touchesEnemy || IsLivingRevealedEnemy(n);
        touchesRevealed = touchesRevealed || (n->IsRevealed() && n->TileType() != TileTypes::Wall);
      }
      // 2: a hidden cell next to a revealed living enemy is locked.
      if (touchesEnemy) {
        EXPECT_TRUE(tile->IsLocked()) << "cell " << i << " next to a living enemy is open";
      }
      // 3: a hidden cell next to a revealed cell and no living enemy is open.
      if (!touchesEnemy && touchesRevealed) {
        EXPECT_FALSE(tile->IsLocked()) << "cell " << i << " stays locked";
      }
      // Nothing else opens a cell: with no revealed neighbour it is still locked.
      if (!touchesRevealed) {
        EXPECT_TRUE(tile->IsLocked()) << "cell " << i << " opened from nowhere";
      }
    }
    // 1: a tap on a locked cell changes nothing at all.
    if (tapped >= 0 && tappedWasLocked) {
      const Snapshot after = Take();
      EXPECT_EQ(after.revealed, before.revealed);
      EXPECT_EQ(after.locked, before.locked);
    }
  }
};

TEST_F(BoardRules, HoldAfterEveryTapOfRandomSequences) {
  for (int round = 0; round < 30; ++round) {
    set_seed(7000u + static_cast<uint32_t>(round));
    Boot({});
    const char* dungeons[] = {"TheHauntedHouse", "TheCaves", "TheVolcano", "ThePrisons", "TheAbyss"};
    StartFloor(dungeons[round % 5], 2 + round % 6, std::string(), 1);
    if (HasFatalFailure()) return;
    // Before the entrance opens every cell is locked.
    for (Tile* t : Engine().ListOfTiles()) {
      if (t->TileType() != TileTypes::Wall) {
        ASSERT_TRUE(t->IsLocked());
      }
    }
    Advance(3.1f);
    CloseAllPopups();
    ASSERT_TRUE(Engine().Entrance()->IsRevealed());
    CheckRules(Take(), -1, false);

    auto& random = eng::Random::Shared();
    for (int step = 0; step < 120; ++step) {
      const int pick = random.Range(0, 39);
      Tile* tile = TileAt(pick);
      // Now and then a revealed living enemy is beaten instead of tapped.
      if (auto* enemy = dynamic_cast<EnemyTile*>(tile); enemy && enemy->IsRevealed() && enemy->IsAlive()) {
        enemy->KillEnemy();
        CloseAllPopups();
        CheckRules(Take(), -1, false);
        continue;
      }
      // Only the board's own rules: no fight, no stairs, no exit to the map.
      if (tile->IsRevealed() && (tile->TileType() == TileTypes::Entrance || tile->TileType() == TileTypes::Exit)) {
        continue;
      }
      const Snapshot before = Take();
      const bool wasLocked = tile->IsLocked();
      tile->OnTileTapped();
      CloseAllPopups();
      if (Game().CurrentPlayerLife() <= 0) break;
      CheckRules(before, pick, wasLocked);
      if (HasFailure()) return;
    }
  }
}

TEST_F(BoardRules, TwoEnemiesKeepASharedCellLockedUntilBothDie) {
  StartOpenFloor("TheHauntedHouse", 2);
  // Find a hidden cell whose two neighbours we can turn into living revealed enemies.
  EnemyTile* first = nullptr;
  EnemyTile* second = nullptr;
  Tile* shared = nullptr;
  for (Tile* middle : Engine().ListOfTiles()) {
    if (middle->IsRevealed() || middle->TileType() == TileTypes::Wall) continue;
    std::vector<EnemyTile*> enemies;
    for (Tile* n : Engine().GetListOfSurroundingTilesName(middle)) {
      if (auto* e = dynamic_cast<EnemyTile*>(n); e && e->IsAlive()) enemies.push_back(e);
    }
    if (enemies.size() >= 2) {
      first = enemies[0];
      second = enemies[1];
      shared = middle;
      break;
    }
  }
  if (shared == nullptr) GTEST_SKIP() << "no cell between two enemies on this floor";
  first->ForceUnlock();
  first->Reveal();
  second->ForceUnlock();
  second->Reveal();
  CloseAllPopups();
  EXPECT_TRUE(shared->IsLocked());
  first->KillEnemy();
  EXPECT_TRUE(shared->IsLocked()) << "the second enemy still guards it";
  second->KillEnemy();
  CloseAllPopups();
  EXPECT_FALSE(shared->IsLocked());
  EXPECT_TRUE(shared->IsBouncing());
}

TEST_F(BoardRules, TheEntranceOpensAfterThreeSecondsAndWallsNeverBounce) {
  StartFloor("TheHauntedHouse", 2);
  Tile* entrance = Engine().Entrance();
  Advance(2.9f);
  EXPECT_TRUE(entrance->IsLocked());
  entrance->OnTileTapped();
  EXPECT_FALSE(entrance->IsRevealed());
  Advance(0.2f);
  EXPECT_TRUE(entrance->IsRevealed());
  EXPECT_FALSE(entrance->IsBouncing());
  for (Tile* n : Engine().GetListOfSurroundingTilesName(entrance)) {
    if (n->TileType() == TileTypes::Wall) {
      EXPECT_FALSE(n->IsRevealed());
      EXPECT_FALSE(n->IsBouncing());
    } else if (!n->IsLocked()) {
      EXPECT_TRUE(n->IsBouncing());
    }
  }
}

// What a player sees of the rules: the lock icon leaves and returns in 0.3 s, an
// unlocked hidden cell breathes between full size and 0.9 every half second, and
// an opened cell sits at 0.8 of its size, still and unlocked.
TEST_F(BoardRules, LockIconsBounceAndOpenedCellsKeepTheirTimings) {
  StartOpenFloor("TheHauntedHouse", 2);
  Tile* entrance = Engine().Entrance();
  EXPECT_NEAR(entrance->TileImage()->Rect().localScale.x, 0.8f, 1e-4f);
  Tile* cell = nullptr;
  for (Tile* n : Engine().GetListOfSurroundingTilesName(entrance)) {
    if (n->TileType() != TileTypes::Wall && !n->IsLocked() && !n->IsRevealed()) cell = n;
  }
  ASSERT_NE(cell, nullptr) << "the entrance opened nothing";
  eng::Node* lock = cell->Elements()->LockIcon();
  EXPECT_NEAR(lock->Rect().localScale.x, 0.0f, 1e-4f);

  cell->TryLock();
  EXPECT_FALSE(cell->IsBouncing());
  EXPECT_FLOAT_EQ(cell->RT()->Rect().localScale.x, 1.0f);
  Advance(0.15f);
  EXPECT_GT(lock->Rect().localScale.x, 0.05f);
  EXPECT_GT(std::abs(lock->Rect().localScale.x - 1.0f), 0.01f) << "the icon should still be growing";
  Advance(0.16f);
  EXPECT_NEAR(lock->Rect().localScale.x, 1.0f, 1e-3f);
  EXPECT_TRUE(lock->IsActiveInHierarchy());

  cell->TryUnlock();
  ASSERT_FALSE(cell->IsLocked());
  EXPECT_TRUE(cell->IsBouncing());
  Advance(0.15f);
  EXPECT_GT(lock->Rect().localScale.x, 0.01f) << "the icon should still be shrinking";
  Advance(0.16f);
  EXPECT_NEAR(lock->Rect().localScale.x, 0.0f, 1e-3f);
  Advance(0.19f);  // half a second since the unlock: the bottom of the breath
  EXPECT_NEAR(cell->RT()->Rect().localScale.x, 0.9f, 0.01f);
  Advance(0.5f);
  EXPECT_NEAR(cell->RT()->Rect().localScale.x, 1.0f, 0.01f);
  Advance(0.25f);
  const float between = cell->RT()->Rect().localScale.x;
  EXPECT_GT(between, 0.9f);
  EXPECT_LT(between, 1.0f);

  cell->OnTileTapped();
  ASSERT_TRUE(cell->IsRevealed());
  EXPECT_FALSE(cell->IsBouncing());
  EXPECT_FLOAT_EQ(cell->RT()->Rect().localScale.x, 1.0f);
  EXPECT_NEAR(cell->TileImage()->Rect().localScale.x, 0.8f, 1e-4f);
  Advance(1.0f);
  EXPECT_FLOAT_EQ(cell->RT()->Rect().localScale.x, 1.0f);
}

// The board keeps every cell's neighbours from the floor's build on; a cell
// given a new tile must be found by its neighbours in its old one's stead, and
// every list must still be what the distance rule says, in board order.
TEST_F(BoardRules, NeighboursFollowAReplacedTile) {
  StartFloor("TheHauntedHouse", 2);
  auto byDistance = [this](const Tile* of) {
    std::vector<Tile*> out;
    const float reach = Engine().SideTileDistance() + 5.0f;
    for (Tile* t : Engine().ListOfTiles()) {
      if (t != of && eng::Vec2::Distance(t->GridPosition(), of->GridPosition()) <= reach) out.push_back(t);
    }
    return out;
  };
  const Tile* old = TileAt(12);
  Tile* fresh = Engine().ReplaceTile(12, TileTypes::Enemy);
  ASSERT_NE(fresh, nullptr);
  for (const int corner : {0, 4, 35, 39}) EXPECT_EQ(Engine().GetListOfSurroundingTilesName(TileAt(corner)).size(), 2u);
  for (Tile* tile : Engine().ListOfTiles()) {
    const auto around = Engine().GetListOfSurroundingTilesName(tile);
    EXPECT_EQ(around, byDistance(tile)) << tile->CellName();
    EXPECT_EQ(std::count(around.begin(), around.end(), old), 0) << tile->CellName();
  }
  const auto aroundFresh = Engine().GetListOfSurroundingTilesName(TileAt(7));
  EXPECT_EQ(std::count(aroundFresh.begin(), aroundFresh.end(), fresh), 1);
}
