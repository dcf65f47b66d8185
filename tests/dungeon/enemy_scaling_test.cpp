// Enemy scaling from the difficulty modifiers, the dungeon, the depth and the record.

#include <gtest/gtest.h>

#include <climits>

#include "data/EnemyDataRecord.h"
#include "data/TableLoader.h"
#include "dungeon/EnemyStats.h"
#include "dungeon/EnemyStatsSO.h"

namespace {

// Checks how an enemy's record, the difficulty modifiers, the dungeon multiplier and the depth
// combine into its life, defense, attack and loot ranges. Records are made by writing one CSV row
// under this header and sending it through the real table loader, while modifiers are either
// filled in memory or parsed from CSV text. The two meet in the EnemyStats constructor, whose
// getters are compared with expected numbers. Other tests cover lookup by difficulty, saturation
// at the int limits and the wording of table errors.
const char* kHeader =
    "Identifier,MinHealth,MaxHealth,MinAttack,MaxAttack,MinDefense,MaxDefense,ChanceToDamageDefense,ChanceToCrit,"
    "DamageToDefense,Dungeon,PopulateFromDepth,IsBoss,Skill,SkillStack,Type,NameEn,QuoteEn,QuoteByEn,CountToReach1,"
    "CountToReach2,CountToReach3,CountToReach4,CountToReach5,BaseReward,BaseLoot\n";

// The boss flag has a default, so a case can leave it out and list just the seven numbers in this
// order.
struct Record {
  int minHealth, maxHealth, minAttack, maxAttack, minDefense, maxDefense, baseLoot;
  bool boss = false;
};

// Puts the given numbers into an otherwise fixed row, whose cells must stay in the order of the
// header. The records belong to the returned model, so a reference to one is valid only while the
// model is held.
std::shared_ptr<const EnemyDataModel> Model(const Record& r) {
  std::string row = std::string(kHeader) + "Rat," + std::to_string(r.minHealth) + "," + std::to_string(r.maxHealth) +
                    "," + std::to_string(r.minAttack) + "," + std::to_string(r.maxAttack) + "," +
                    std::to_string(r.minDefense) + "," + std::to_string(r.maxDefense) +
                    ",3,5,1,TheHauntedHouse,1," + (r.boss ? "true" : "false") + ",Bleed,1,Animal,Rat,q,b,1,2,3,4,5,3," +
                    std::to_string(r.baseLoot) + "\n";
  return TableLoader::Load<EnemyDataRecord>("EnemyData.csv", row);
}

// Gives all five difficulties the same values, so the difficulty passed to EnemyStats does not
// affect the result and a case depends on its own numbers alone.
EnemyStatsSO Modifiers(int life, int defense, int attack, float loot, float bossLoot) {
  EnemyStatsSO so = EnemyStatsSO::Neutral();
  for (int d = 0; d < 5; ++d) {
    so.lifeDifficultyModifier[d] = life;
    so.defenseDifficultyModifier[d] = defense;
    so.attackDifficultyModifier[d] = attack;
    so.lootDifficultyModifier[d] = loot;
    so.bossLootDifficultyModifier[d] = bossLoot;
  }
  return so;
}

}  // namespace

TEST(EnemyScaling, RangesFollowTheScalingTable) {
  struct Case {
    const char* what;
    Record record;
    EnemyStatsSO so;
    float multiplier;
    int depth;
    bool enraged;
    int life[2], defense[2], attack[2], loot[2];
  };
  // The loot figures fit half the life in whole numbers times the whole part of factor times base
  // loot. In the worked example 4 x 0.5 = 2, and lives 13 and 17 halve to 6 and 8, giving 12 and
  // 16. The boss case uses 4 x 1.0 = 4, giving 24 and 32, and 1 x 0.9 drops to 0, so no loot at
  // all.
  const Case cases[] = {
      {"worked example", {10, 14, 3, 5, 2, 4, 4}, Modifiers(2, 1, 1, 0.5f, 9.0f), 3.0f, 4, false,
       {13, 17}, {3, 4}, {5, 7}, {12, 16}},
      // (0 + 0 + 0 + 6) x 0.8 = 4.8 and (0 + 0 + 0 + 7) x 0.8 = 5.6: life 4 to 5 ... choose 6.25 for 5 to 5
      {"life 5 to 5 gives loot 2k", {6, 6, 1, 1, 0, 0, 3}, Modifiers(0, 0, 0, 1.0f, 1.0f), 0.25f, 0, false,
       {5, 5}, {0, 0}, {1, 1}, {6, 6}},
      {"factor below one gives no loot", {10, 14, 3, 5, 2, 4, 1}, Modifiers(2, 1, 1, 0.9f, 1.0f), 3.0f, 4, false,
       {13, 17}, {3, 4}, {5, 7}, {0, 0}},
      {"enraged: 5 to 7 becomes 10 to 20", {10, 14, 3, 5, 2, 4, 4}, Modifiers(2, 1, 1, 0.5f, 9.0f), 3.0f, 4, true,
       {13, 17}, {3, 4}, {10, 20}, {12, 16}},
      {"a boss uses the boss factor", {10, 14, 3, 5, 2, 4, 4, true}, Modifiers(2, 1, 1, 0.5f, 1.0f), 3.0f, 4, false,
       {13, 17}, {3, 4}, {5, 7}, {24, 32}},
  };
  for (const Case& c : cases) {
    auto model = Model(c.record);
    ASSERT_NE(model, nullptr);
    // The loader must have kept the row, because the record is read by index just below.
    ASSERT_EQ(model->Records().size(), 1u);
    const EnemyStats stats(c.so, c.multiplier, 1, c.depth, model->Records()[0], c.enraged);
    EXPECT_EQ(stats.EnemyMinLife(), c.life[0]) << c.what;
    EXPECT_EQ(stats.EnemyMaxLife(), c.life[1]) << c.what;
    EXPECT_EQ(stats.EnemyMinDefense(), c.defense[0]) << c.what;
    EXPECT_EQ(stats.EnemyMaxDefense(), c.defense[1]) << c.what;
    EXPECT_EQ(stats.EnemyMinAttack(), c.attack[0]) << c.what;
    EXPECT_EQ(stats.EnemyMaxAttack(), c.attack[1]) << c.what;
    EXPECT_EQ(stats.EnemyMinCoinsLoot(), c.loot[0]) << c.what;
    EXPECT_EQ(stats.EnemyMaxCoinsLoot(), c.loot[1]) << c.what;
  }
}

TEST(EnemyScaling, ModifiersAreReadByDifficulty) {
  auto so = EnemyStatsSO::FromCsv(
      "Difficulty,lifeDifficultyModifier,defenseDifficultyModifier,attackDifficultyModifier,lootDifficultyModifier,"
      "bossLootDifficultyModifier\n1,0,0,0,1.0,4.0\n2,6,1,2,1.25,5.0\n3,14,3,5,1.5,6.0\n4,24,5,8,1.75,8.0\n5,34,7,10,2.0,"
      "10.0\n");
  ASSERT_TRUE(so.has_value());
  // Difficulty 3 reads the third row. The other two arguments are large here and zero below, yet
  // the table's value comes back unchanged.
  EXPECT_EQ(so->GetLifeModifier(3, 9.0f, 9), 14);
  EXPECT_EQ(so->GetDefenseModifier(5, 0.0f, 0), 7);
  EXPECT_EQ(so->GetAttackModifier(2, 0.0f, 0), 2);
  EXPECT_FLOAT_EQ(so->GetLootModifier(4, 0.0f, 0), 1.75f);
  EXPECT_FLOAT_EQ(so->GetBossLootModifier(1, 0.0f, 0), 4.0f);

  std::string error;
  // A table without the required columns is refused and the reason is written to the optional
  // error string.
  EXPECT_FALSE(EnemyStatsSO::FromCsv("Difficulty,life\n1,2\n", &error).has_value());
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(EnemyStatsSO::FromCsv(
                   "Difficulty,lifeDifficultyModifier,defenseDifficultyModifier,attackDifficultyModifier,"
                   "lootDifficultyModifier,bossLootDifficultyModifier\n1,0,0,0,1.0,4.0\n",
                   &error)
                   .has_value())
      << "fewer than five difficulties";
}

TEST(EnemyScaling, ExtremeTablesStayWithinTheIntRange) {
  // The loader's own bounds keep tables far from this; the scaling must hold
  // even for values set in memory past them.
  auto model = Model({1000000, 1000000, 1000000, 1000000, 1000000, 1000000, 1000000});
  ASSERT_NE(model, nullptr);
  const EnemyDataRecord& rat = model->Records().front();
  // Converting a float beyond the int range is undefined in C++, so the results have to be clamped
  // before the conversion. The multiplier is close to the largest float, so intermediate products
  // may become infinite as well.
  const EnemyStats huge(Modifiers(2000000000, 2000000000, 2000000000, 1e30f, 1e30f), 3e38f, 5, 999, rat, true);
  EXPECT_EQ(huge.EnemyMaxLife(), INT_MAX);
  EXPECT_EQ(huge.EnemyMaxCoinsLoot(), INT_MAX);
  EXPECT_EQ(huge.EnemyMaxAttack(), INT_MAX);
  // A hugely negative life times a negative loot factor is positive, so the life ends at INT_MIN
  // while the loot ends at INT_MAX.
  const EnemyStats negative(Modifiers(-2000000000, 0, 0, -1e30f, 1.0f), -3e38f, 1, 1, rat, false);
  EXPECT_EQ(negative.EnemyMinLife(), INT_MIN);
  EXPECT_EQ(negative.EnemyMinCoinsLoot(), INT_MAX) << "two negatives saturate high, never wrap";
}

TEST(EnemyScaling, AScalingTableFaultIsNamedByFileLineAndColumn) {
  const std::string header =
      "Difficulty,lifeDifficultyModifier,defenseDifficultyModifier,attackDifficultyModifier,lootDifficultyModifier,"
      "bossLootDifficultyModifier\n";
  const std::string good = "1,0,0,0,1.0,4.0\n2,6,1,2,1.25,5.0\n3,14,3,5,1.5,6.0\n4,24,5,8,1.75,8.0\n";
  // Covers values out of range, text in a number cell, a short row and an unclosed quote. The nan
  // case matters because comparisons with nan are false, so a check for "too small or too large"
  // would let it pass. The short row has 3 cells, so the first missing column, 4, is the one
  // named.
  const std::pair<std::string, std::string> cases[] = {
      {header + good + "5,2000000,7,10,2.0,10.0\n",
       "EnemyStatsSO.csv:6: column 2 (lifeDifficultyModifier): 2000000 is outside -100000 to 100000"},
      {header + good + "5,34,7,10,nan,10.0\n", "EnemyStatsSO.csv:6: column 5 (lootDifficultyModifier): nan is outside 0 to 1000"},
      {header + good + "5,34,7,10,2.0,-1\n", "EnemyStatsSO.csv:6: column 6 (bossLootDifficultyModifier): -1 is outside 0 to 1000"},
      {header + good + "5,34,seven,10,2.0,10.0\n",
       "EnemyStatsSO.csv:6: column 3 (defenseDifficultyModifier): \"seven\" is not a whole number"},
      {header + good + "5,34,7\n", "EnemyStatsSO.csv:6: column 4 (attackDifficultyModifier): the row has 3 cells"},
      {header + "1,0,0,0,\"1.0\n", "EnemyStatsSO.csv:2: column 5: quoted cell is never closed"},
  };
  for (const auto& [text, message] : cases) {
    std::string error;
    EXPECT_FALSE(EnemyStatsSO::FromCsv(text, &error).has_value()) << message;
    // Finding the message at position 0 means the error must begin with it; further text may
    // follow.
    EXPECT_EQ(error.rfind(message, 0), 0u) << error;
  }
}
