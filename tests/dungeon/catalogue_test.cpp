// The dungeon catalogue's queries and the treasure picks.

#include <map>

#include "data/EnemyDataRecord.h"
#include "data/LayoutDataRecord.h"
#include "data/TreasureDataRecord.h"
#include "dungeon/DungeonWorld.h"
#include "dungeon/Dungeons.h"
#include "dungeon/TreasuresManager.h"

// Checks the catalogue's queries and the treasure picks against the tables, on a game state that
// is fresh for each test. The roster and the layout pick depend on that state, so a test selects a
// dungeon or enters a floor before it asks. The picks are random, so those tests draw many times
// and look at the set of results or at their shares, within a tolerance.
class Catalogue : public DungeonWorld {};

TEST_F(Catalogue, RosterFollowsDepthAndBossFlag) {
  Game().SelectDungeonType(Dungeons::DungeonType::TheHauntedHouse);
  for (int depth : {0, 1, 3, 9, 10, 40}) {
    for (bool withBoss : {false, true}) {
      const auto roster = Dungeons::GetDungeonEnemiesForDepth(withBoss, std::nullopt, depth);
      // Starting from 0 with a strict comparison, this also rejects a duplicate enemy and an
      // identifier of zero.
      int last = 0;
      for (const EnemyDataRecord* enemy : roster) {
        EXPECT_EQ(enemy->DungeonIdentifier(), DungeonDataIdentifier::TheHauntedHouse);
        EXPECT_LE(enemy->PopulateFromDepth(), depth);
        // With the flag set a boss is allowed here but not demanded; the check after the loop
        // decides whether one has to be there.
        if (!withBoss) {
          EXPECT_FALSE(enemy->IsBoss());
        }
        EXPECT_GT(static_cast<int>(enemy->Identifier()), last) << "identifier order";
        last = static_cast<int>(enemy->Identifier());
      }
      bool hasBoss = false;
      for (const EnemyDataRecord* enemy : roster) hasBoss = hasBoss || enemy->IsBoss();
      // The flag alone is not enough: asking for the boss above its depth must still give a roster
      // without one.
      EXPECT_EQ(hasBoss, withBoss && depth >= Dungeons::CurrentBossDepth()) << "depth " << depth;
    }
  }
  // A given name takes the place of the selected dungeon, and an unknown one gives an empty roster
  // instead of falling back to the selection.
  EXPECT_FALSE(Dungeons::GetDungeonEnemiesForDepth(false, std::string_view("TheCaves"), 15).empty());
  EXPECT_TRUE(Dungeons::GetDungeonEnemiesForDepth(true, std::string_view("Nowhere"), 15).empty());
}

TEST_F(Catalogue, BossFloorsUseTheirOwnLayoutOthersNever) {
  Game().SelectDungeonType(Dungeons::DungeonType::TheCaves);
  StartFloor("TheCaves", Dungeons::CurrentBossDepth());
  // The pick is random, so a single L_1 could be luck; fifty in a row are not.
  for (int i = 0; i < 50; ++i) {
    const LayoutDataRecord* layout = Dungeons::PickLayout();
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->Identifier(), LayoutDataIdentifier::L_1);
  }
  Game().DescendInDungeon(3, std::nullopt);
  Advance(0.1f);
  std::map<int, int> seen;
  // With 22 layouts, 2000 draws would give about 91 each if evenly spread, so one that can be
  // picked is very unlikely to be missed.
  for (int i = 0; i < 2000; ++i) ++seen[static_cast<int>(Dungeons::PickLayout()->Identifier())];
  // The map is sorted by key, so its first entry is the lowest layout drawn.
  EXPECT_EQ(seen.begin()->first, static_cast<int>(LayoutDataIdentifier::L_5));
  EXPECT_EQ(seen.size(), 22u) << "L_5 to L_26";
}

TEST_F(Catalogue, IdentifiersConvertByValue) {
  EXPECT_EQ(Dungeons::ConvertToIdentifier(Dungeons::DungeonType::TheHauntedHouse), DungeonDataIdentifier::TheHauntedHouse);
  EXPECT_EQ(Dungeons::ConvertToIdentifier(Dungeons::DungeonType::TheAbyss), DungeonDataIdentifier::TheAbyss);
  EXPECT_EQ(Dungeons::ConvertToIdentifier(static_cast<Dungeons::DungeonType>(7)), DungeonDataIdentifier::None);
  EXPECT_EQ(Dungeons::GetNameOfDungeonType(Dungeons::DungeonType::TheCaves), "The Caves");
}

TEST_F(Catalogue, TreasurePicksFollowTheirTables) {
  // The map is taken by non-const reference because operator[] adds a zero entry for a kind that
  // was never drawn.
  auto share = [](std::map<TreasureDataIdentifier, int>& counts, TreasureDataIdentifier id, int total) {
    return 100.0 * counts[id] / total;
  };
  const int total = 20000;
  for (int stones : {0, 2}) {
    Game().Data().D_Player.D_PlayerStones = stones;
    std::map<TreasureDataIdentifier, int> counts;
    for (int i = 0; i < total; ++i) {
      eng::Clock::Advance(7);  // the picks mix the wall clock's millisecond in
      ++counts[TreasuresManager::PickRandomTreasureData()->Identifier()];
    }
    EXPECT_EQ(counts[TreasureDataIdentifier::Scroll], 0);
    // At 35% of 20000 draws the standard error is about 0.34 points, so 2.5 leaves ample room for
    // chance.
    EXPECT_NEAR(share(counts, TreasureDataIdentifier::Coin, total), 35.0, 2.5);
    EXPECT_NEAR(share(counts, TreasureDataIdentifier::Potion, total), 20.0, 2.5);
    if (stones > 0) {
      // A player who holds stones finds no more of them, and the 2 points go to shields: 18
      // becomes 20.
      EXPECT_EQ(counts[TreasureDataIdentifier::Stone], 0);
      EXPECT_NEAR(share(counts, TreasureDataIdentifier::Shield, total), 20.0, 2.5);
    } else {
      EXPECT_NEAR(share(counts, TreasureDataIdentifier::Stone, total), 2.0, 1.0);
      EXPECT_NEAR(share(counts, TreasureDataIdentifier::Shield, total), 18.0, 2.5);
    }
  }
  std::map<TreasureDataIdentifier, int> prizes;
  for (int i = 0; i < total; ++i) {
    eng::Clock::Advance(7);
    ++prizes[TreasuresManager::PickRandomTreasureDataForMinigame()->Identifier()];
  }
  EXPECT_EQ(prizes[TreasureDataIdentifier::Stone] + prizes[TreasureDataIdentifier::Scroll], 0);
  // The shares are out of 94 here, so coins should make up about 42.6% and tonics about 16.0%.
  EXPECT_NEAR(share(prizes, TreasureDataIdentifier::Coin, total), 100.0 * 40 / 94, 2.5);
  EXPECT_NEAR(share(prizes, TreasureDataIdentifier::Tonic, total), 100.0 * 15 / 94, 2.5);
}
