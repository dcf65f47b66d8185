// Floors built from the layouts and the kind draw, over many seeds.

#include <set>

#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/LayoutDataRecord.h"
#include "data/RecordsHelper.h"
#include "dungeon/BombTile.h"
#include "dungeon/DungeonWorld.h"
#include "dungeon/Dungeons.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/ScrollTile.h"
#include "dungeon/ToxicGasTile.h"
#include "dungeon/TreasureTile.h"
#include "dungeon/WallTile.h"
#include "engine/ui/Image.h"

namespace {

// Works on row-major cell numbers for a grid of 8 rows and 5 columns. Cell 7 is row 1, column 2,
// so it gives 2, 12, 6 and 8, while cell 39 in the last corner gives only 34 and 38. The column
// checks stop cell 4 from counting cell 5, which starts the next row, as its neighbour.
std::set<int> OrthogonalNeighbours(int index) {
  std::set<int> out;
  const int row = index / 5, col = index % 5;
  if (row > 0) out.insert(index - 5);
  if (row < 7) out.insert(index + 5);
  if (col > 0) out.insert(index - 1);
  if (col < 4) out.insert(index + 1);
  return out;
}

// Compares by address, so a tile that is not on the board gives -1. Both callers rely on that: -1
// fails the order check and matches no expected neighbour.
int IndexOf(const std::vector<Tile*>& tiles, const Tile* tile) {
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i] == tile) return static_cast<int>(i);
  }
  return -1;
}

// Checks a typed list against the whole board in both directions: each entry must sit further
// along the board than the one before, and the number of tiles of that kind must equal the list's
// length. A failed ASSERT here leaves only this helper, so the calling test goes on to its next
// check.
template <class T>
void ExpectCellOrderAndKind(const std::vector<Tile*>& all, const std::vector<T*>& typed, TileTypes kind) {
  // Starting at -1 makes the strict comparison do three jobs: it rejects entries out of order, the
  // same tile listed twice, and a tile that IndexOf did not find.
  int last = -1;
  for (T* tile : typed) {
    const int at = IndexOf(all, tile);
    ASSERT_GT(at, last) << "typed list out of cell order";
    last = at;
    EXPECT_EQ(tile->TileType(), kind);
  }
  // Every tile of that kind is in the typed list.
  int count = 0;
  for (Tile* tile : all) count += tile->TileType() == kind ? 1 : 0;
  EXPECT_EQ(count, static_cast<int>(typed.size()));
}

}  // namespace

class FloorGeneration : public DungeonWorld {};

TEST_F(FloorGeneration, EveryFloorKeepsTheLayoutQuotasAndCellOrder) {
  const char* dungeons[] = {"TheHauntedHouse", "TheCaves", "TheVolcano", "ThePrisons", "TheAbyss"};
  for (int round = 0; round < 60; ++round) {
    // Seeded before Boot, so the draws of booting and of building the floor both follow from the
    // round number and a failing round can be repeated.
    set_seed(1000u + static_cast<uint32_t>(round));
    Boot({});
    const std::string dungeon = dungeons[round % 5];
    // Uses the same remainder as the dungeon, so each dungeon is tied to one difficulty here:
    // TheHauntedHouse to 1, up to TheAbyss at 5.
    const int difficulty = 1 + round % 5;
    // Steps of 7 modulo 9 reach all depths from 1 to 9: rounds 0, 1 and 2 give 1, 8 and 6. Since 5
    // and 9 share no factor, the first 45 rounds meet every pairing of dungeon and depth once.
    const int depth = 1 + (round * 7) % 9;
    StartFloor(dungeon, depth, std::string(), difficulty);
    // A fatal failure inside a helper returns only from that helper, so the test has to stop
    // itself before it reads a board that may not have been built.
    if (HasFatalFailure()) return;
    SCOPED_TRACE(dungeon + " depth " + std::to_string(depth) + " difficulty " + std::to_string(difficulty));

    const auto& tiles = Engine().ListOfTiles();
    ASSERT_EQ(tiles.size(), 40u);
    for (int i = 0; i < 40; ++i) {
      ASSERT_NE(tiles[static_cast<std::size_t>(i)], nullptr);
      // Names are padded to two digits, so cell 3 is "03" and cell 12 is "12".
      EXPECT_EQ(tiles[static_cast<std::size_t>(i)]->CellName(), (i < 10 ? "0" : "") + std::to_string(i));
      // Every cell starts locked, hidden and shrunk to nothing until the display grows it.
      EXPECT_TRUE(tiles[static_cast<std::size_t>(i)]->IsLocked() ||
                  tiles[static_cast<std::size_t>(i)]->TileType() == TileTypes::Wall);
      EXPECT_FALSE(tiles[static_cast<std::size_t>(i)]->IsRevealed());
    }

    ExpectCellOrderAndKind(tiles, Engine().ListOfTreasureTiles(), TileTypes::Treasure);
    ExpectCellOrderAndKind(tiles, Engine().ListOfScrollTiles(), TileTypes::Scroll);
    ExpectCellOrderAndKind(tiles, Engine().ListOfBombTiles(), TileTypes::Bomb);
    ExpectCellOrderAndKind(tiles, Engine().ListOfToxicGasTiles(), TileTypes::ToxicGas);
    ExpectCellOrderAndKind(tiles, Engine().ListOfEnemiesTiles(), TileTypes::Enemy);

    const DungeonDataRecord* record = Dungeons::GetCurrentDungeon();
    ASSERT_NE(record, nullptr);
    EXPECT_LE(Engine().TreasuresPlaced(), record->MaxTreasuresPerFloor());
    EXPECT_LE(Engine().ScrollsPlaced(), record->MaxScrollsPerFloor());
    EXPECT_LE(Engine().QuestsPlaced(), record->MaxQuestsPerFloor());
    // Entrance, stairs and boss count too and may come after the quota is full.
    EXPECT_LE(Engine().EnemiesPlaced(), record->MaxEnemiesPerFloor() + 3);
    // This list holds enemy cells alone, so of the three extras above only the boss can lift it
    // over the quota, and by one at most.
    EXPECT_LE(static_cast<int>(Engine().ListOfEnemiesTiles().size()), record->MaxEnemiesPerFloor() + 1);
    int entrances = 0, exits = 0, hazards = 0;
    for (Tile* tile : tiles) {
      entrances += tile->TileType() == TileTypes::Entrance;
      exits += tile->TileType() == TileTypes::Exit;
      hazards += tile->TileType() == TileTypes::Bomb || tile->TileType() == TileTypes::ToxicGas ||
                 tile->TileType() == TileTypes::Thief;
      // The hazards come in by difficulty: bombs from 2, thieves from 3 and toxic gas from 4.
      // Difficulty 1 therefore has none, which the sum below checks as a whole.
      if (tile->TileType() == TileTypes::Bomb) {
        EXPECT_GE(difficulty, 2);
      }
      if (tile->TileType() == TileTypes::Thief) {
        EXPECT_GE(difficulty, 3);
      }
      if (tile->TileType() == TileTypes::ToxicGas) {
        EXPECT_GE(difficulty, 4);
      }
    }
    EXPECT_EQ(entrances, 1);
    EXPECT_EQ(exits, 1);
    if (difficulty == 1) {
      EXPECT_EQ(hazards, 0);
    }
    // The layout's cells: entrance, one of the two stairs, the boss only on the boss depth, walls.
    const LayoutDataRecord* layout = nullptr;
    // The engine is not asked which layout it used; it is worked out from the board. A layout fits
    // when its entrance cell holds the entrance and its wall cells hold walls. If several fit, the
    // last one is kept.
    for (const LayoutDataRecord* l : RecordsHelper::GetAllDungeonLayouts()) {
      if (l != nullptr && tiles[static_cast<std::size_t>(l->EntranceTile())]->TileType() == TileTypes::Entrance) {
        bool wallsMatch = true;
        for (int w : DungeonEngine::ParseWallCode(l->Layout())) {
          // A wall code may name a cell that the entrance or one of the two stairs positions
          // claims, so those cells are left out of the comparison. The boss cell is left out only
          // on the boss depth; on other floors it must be a wall if the code lists it.
          if (w == l->EntranceTile() || w == l->ExitTileOne() || w == l->ExitTileTwo()) continue;
          if (Engine().IsBossDepth() && w == l->BossTile()) continue;
          wallsMatch = wallsMatch && tiles[static_cast<std::size_t>(w)]->TileType() == TileTypes::Wall;
        }
        if (wallsMatch) layout = l;
      }
    }
    ASSERT_NE(layout, nullptr) << "no layout explains this board";
    const TileTypes one = tiles[static_cast<std::size_t>(layout->ExitTileOne())]->TileType();
    const TileTypes two = tiles[static_cast<std::size_t>(layout->ExitTileTwo())]->TileType();
    // Together with the count of exactly one exit above, this means the stairs took one of the
    // layout's two positions, with no second exit on the other.
    EXPECT_TRUE(one == TileTypes::Exit || two == TileTypes::Exit);
    const bool bossFloor = Engine().IsBossDepth();
    int bosses = 0;
    for (EnemyTile* enemy : Engine().ListOfEnemiesTiles()) bosses += enemy->IsBoss() ? 1 : 0;
    EXPECT_EQ(bosses, bossFloor ? 1 : 0);
    if (bossFloor) {
      // The cast gives null if the boss cell holds another kind of tile, so the ASSERT checks the
      // kind before the boss flag is read.
      auto* boss = dynamic_cast<EnemyTile*>(tiles[static_cast<std::size_t>(layout->BossTile())]);
      ASSERT_NE(boss, nullptr);
      EXPECT_TRUE(boss->IsBoss());
      // On the boss depth the layout is fixed by the dungeon, and its enum name must match the
      // dungeon's boss layout id. The other floors may only use layouts from L_5 onwards in the
      // enum.
      EXPECT_EQ(EnumName(layout->Identifier()), Dungeons::GetCurrentDungeonBossLayoutId());
    } else {
      EXPECT_GE(static_cast<int>(layout->Identifier()), static_cast<int>(LayoutDataIdentifier::L_5));
    }

    // Every enemy drew its life, defence and loot once, below the upper bounds.
    for (EnemyTile* enemy : Engine().ListOfEnemiesTiles()) {
      ASSERT_NE(enemy->Stats(), nullptr);
      const EnemyStats& st = *enemy->Stats();
      EXPECT_GE(enemy->EnemyLife(), st.EnemyMinLife());
      // The upper bound is exclusive, but a range with no room still gives its minimum. Bounds 3
      // and 9 allow 3 to 8, while 5 and 5 allow only 5. Defence and coins below follow the same
      // rule.
      EXPECT_LE(enemy->EnemyLife(), std::max(st.EnemyMinLife(), st.EnemyMaxLife() - 1));
      EXPECT_GE(enemy->EnemyDefense(), st.EnemyMinDefense());
      EXPECT_LE(enemy->EnemyDefense(), std::max(st.EnemyMinDefense(), st.EnemyMaxDefense() - 1));
      EXPECT_GE(enemy->EnemyCoinsLoot(), st.EnemyMinCoinsLoot());
      EXPECT_LE(enemy->EnemyCoinsLoot(), std::max(st.EnemyMinCoinsLoot(), st.EnemyMaxCoinsLoot() - 1));
      EXPECT_TRUE(enemy->IsAlive());
      EXPECT_EQ(enemy->TileTextureName(), std::string(EnumName(enemy->EnemyData()->Identifier())));
      EXPECT_NE(enemy->EnemyTargetPoint(), nullptr);
    }

    // Neighbours are exactly the orthogonal cells of the real grid.
    for (int i = 0; i < 40; ++i) {
      // A set makes the order of the neighbours irrelevant. A tile from outside the board would
      // add -1, which OrthogonalNeighbours never returns, so the comparison would fail.
      std::set<int> found;
      for (Tile* n : Engine().GetListOfSurroundingTilesName(tiles[static_cast<std::size_t>(i)])) {
        found.insert(IndexOf(tiles, n));
      }
      EXPECT_EQ(found, OrthogonalNeighbours(i)) << "cell " << i;
    }
  }
}

TEST_F(FloorGeneration, NeighbourDistanceComesFromTheCellsOnScreen) {
  StartFloor("TheHauntedHouse", 2);
  // Cells 0 and 1 are neighbours in the first row, and cell 5 lies directly below cell 0, so the
  // two distances are one column step and one row step.
  const eng::Vec2 a = TileAt(0)->RT()->Rect().anchoredPosition;
  const eng::Vec2 b = TileAt(1)->RT()->Rect().anchoredPosition;
  const eng::Vec2 c = TileAt(5)->RT()->Rect().anchoredPosition;
  EXPECT_FLOAT_EQ(Engine().SideTileDistance(), eng::Vec2::Distance(a, b));
  // Square cells, evenly spaced: the row below is as far as the next column.
  EXPECT_FLOAT_EQ(eng::Vec2::Distance(a, c), Engine().SideTileDistance());
  EXPECT_GE(TileAt(0)->RT()->Rect().sizeDelta.x, 120.0f);
}

TEST_F(FloorGeneration, WallCodeReadsEveryRunOfDigits) {
  struct Case {
    const char* code;
    std::vector<int> walls;
  };
  // Anything that is not a digit only separates numbers. The minus in "-3;x4  15." therefore does
  // not make 3 negative, and the leading zero in "07" is dropped.
  const Case cases[] = {
      {"3,4,15", {3, 4, 15}}, {"3 4 15", {3, 4, 15}}, {"", {}}, {"-3;x4  15.", {3, 4, 15}}, {"07", {7}},
  };
  for (const Case& c : cases) EXPECT_EQ(DungeonEngine::ParseWallCode(c.code), c.walls) << c.code;
}

TEST_F(FloorGeneration, QuotasOfZeroAndOneHold) {
  Boot({{"DungeonData.csv", {"TheHauntedHouse,7,6,1,1,", "TheHauntedHouse,7,6,1,0,"}}});
  for (int round = 0; round < 25; ++round) {
    set_seed(500u + static_cast<uint32_t>(round));
    // The pair is the text to find in the data file and the text to put there; here only the last
    // number shown changes, from 1 to 0. Quest cells must then be absent on every floor, while
    // scroll cells still stop at one.
    Boot({{"DungeonData.csv", {"TheHauntedHouse,7,6,1,1,", "TheHauntedHouse,7,6,1,0,"}}});
    StartFloor("TheHauntedHouse", 2);
    if (HasFatalFailure()) return;
    int quests = 0;
    for (Tile* tile : Engine().ListOfTiles()) quests += tile->TileType() == TileTypes::Quest;
    EXPECT_EQ(quests, 0);
    EXPECT_LE(Engine().ListOfScrollTiles().size(), 1u);
  }
}

TEST_F(FloorGeneration, InvasionTurnsTreasureIntoEnemiesBeyondTheQuota) {
  bool exceeded = false;
  // One seed need not give a crowded floor, so up to 20 are tried and the loop ends at the first
  // that goes over the quota. The treasure checks hold for each floor on the way.
  for (int round = 0; round < 20 && !exceeded; ++round) {
    set_seed(900u + static_cast<uint32_t>(round));
    Boot({});
    StartFloor("TheHauntedHouse", 2, std::string("Invasion"));
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Engine().ListOfTreasureTiles().empty());
    EXPECT_EQ(Engine().TreasuresPlaced(), 0);
    // Strictly more than the quota is needed: a floor that just fills it would not show that
    // converted treasure is added on top.
    exceeded = static_cast<int>(Engine().ListOfEnemiesTiles().size()) >
               Dungeons::GetCurrentDungeon()->MaxEnemiesPerFloor();
  }
  EXPECT_TRUE(exceeded) << "no invaded floor held more enemies than the quota";
}

// Every dungeon hides its cells under a fog of its own.
TEST_F(FloorGeneration, EachDungeonHasItsOwnFog) {
  Game().Data().D_Dungeons.D_HauntedHouse.D_BossKilled = true;
  Game().Data().D_Dungeons.D_Caves.D_BossKilled = true;
  Game().Data().D_Dungeons.D_Volcano.D_BossKilled = true;
  Game().Data().D_Dungeons.D_Prisons.D_BossKilled = true;
  std::set<std::string> seen;
  for (const char* dungeon : {"TheHauntedHouse", "TheCaves", "TheVolcano", "ThePrisons", "TheAbyss"}) {
    SCOPED_TRACE(dungeon);
    StartFloor(dungeon, 2);
    std::string fog;
    for (Tile* tile : Engine().ListOfTiles()) {
      // One sample per dungeon is enough, so the loop stops at the first cell that is still
      // hidden. Walls and revealed cells are passed over because the fog picture is read from a
      // covered cell.
      if (tile->TileType() == TileTypes::Wall || tile->IsRevealed()) continue;
      ASSERT_NE(tile->TileImage()->GetTexture(), nullptr);
      fog = tile->TileImage()->GetTexture()->Name();
      // TheVolcano is the odd one out: its fog picture is named without the "The", while TheCaves,
      // for example, uses "fogTheCaves". The name is searched for rather than compared whole, so
      // text around it does not matter.
      EXPECT_NE(fog.find(std::string(dungeon) == "TheVolcano" ? "fogVolcano" : std::string("fog") + dungeon),
                std::string::npos) << fog;
      break;
    }
    seen.insert(fog);
  }
  EXPECT_EQ(seen.size(), 5u);
}

// The board keeps the floor's enemy list for every enemy cell it draws: the
// dungeon's enemies of this depth and shallower, without the boss, and every
// enemy on the board (but the boss) is one of them.
TEST_F(FloorGeneration, TheFloorsEnemiesAreTheDungeonsForItsDepth) {
  const struct {
    const char* dungeon;
    int depth;
  } cases[] = {{"TheHauntedHouse", 1}, {"TheHauntedHouse", 6}, {"TheCaves", 3}, {"TheVolcano", 9}};
  for (const auto& c : cases) {
    StartFloor(c.dungeon, c.depth);
    const auto& floorEnemies = Engine().FloorEnemies();
    // Compares the whole list, order included, with a fresh query for the current floor; false
    // leaves the boss out.
    EXPECT_EQ(floorEnemies, Dungeons::GetDungeonEnemiesForDepth(false)) << c.dungeon << " " << c.depth;
    EXPECT_FALSE(floorEnemies.empty()) << c.dungeon << " " << c.depth;
    for (const EnemyDataRecord* enemy : floorEnemies) {
      EXPECT_FALSE(enemy->IsBoss()) << c.dungeon << " " << c.depth;
      // An enemy may appear from its own depth downwards: on depth 6 one that starts at 6 belongs
      // to the list and one that starts at 7 does not.
      EXPECT_LE(enemy->PopulateFromDepth(), c.depth) << c.dungeon << " " << c.depth;
    }
    for (EnemyTile* tile : Engine().ListOfEnemiesTiles()) {
      if (tile->IsBoss()) continue;
      // Finds the record by address, so the tile has to point at the very record in the list. The
      // boss was skipped above because the list never contains it.
      EXPECT_NE(std::find(floorEnemies.begin(), floorEnemies.end(), tile->EnemyData()), floorEnemies.end())
          << c.dungeon << " " << c.depth << " cell " << tile->CellName();
    }
  }
}
