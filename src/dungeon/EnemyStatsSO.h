#pragma once
// Per-difficulty modifiers of enemies (designer content, assets/data/EnemyStatsSO.csv).
// Every array is indexed by difficulty minus one; difficulties run 1 to 5.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class EnemyStatsSO {
 public:
  std::vector<int> lifeDifficultyModifier;
  std::vector<int> defenseDifficultyModifier;
  std::vector<int> attackDifficultyModifier;
  std::vector<float> lootDifficultyModifier;
  std::vector<float> bossLootDifficultyModifier;

  // The dungeon multiplier and the depth are added by EnemyStats; they are
  // accepted so every modifier reads the same.
  int GetLifeModifier(int difficulty, float dungeonMultiplier, int depth) const;
  int GetDefenseModifier(int difficulty, float dungeonMultiplier, int depth) const;
  int GetAttackModifier(int difficulty, float dungeonMultiplier, int depth) const;
  float GetLootModifier(int difficulty, float dungeonMultiplier, int depth) const;
  float GetBossLootModifier(int difficulty, float dungeonMultiplier, int depth) const;

  // Reads the table text (header, then one row per difficulty 1 to 5 in order).
  // nullopt, with the reason in `error`, when it is not a usable table.
  static std::optional<EnemyStatsSO> FromCsv(std::string_view text, std::string* error = nullptr);
  // The shipped table from the assets folder, read on first use. A missing or
  // broken table is logged and gives neutral modifiers so floors still build.
  static const EnemyStatsSO& Shared();
  // Neutral modifiers for five difficulties (0 added, loot factor 1).
  static EnemyStatsSO Neutral();
};
