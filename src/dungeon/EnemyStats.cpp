/*
 * Computes an enemy's life, defense, attack and coin ranges from its table record, the
 * difficulty's modifiers, the dungeon multiplier and the depth. Coins are derived from the
 * finished life values, so life has to be computed first. The enraged rule comes last and changes
 * attack alone.
 */
#include "dungeon/EnemyStats.h"

#include <cmath>

#include "data/EnemyDataRecord.h"
#include "state/DepthEventsManager.h"
#include "dungeon/EnemyStatsSO.h"
#include "state/StaticUtility.h"

namespace {
// Rounds down even below zero: -0.4 becomes -1, where a plain cast would give 0.
int FloorToInt(float value) { return StaticUtility::SaturatingInt(std::floor(value)); }
}  // namespace

EnemyStats::EnemyStats(const EnemyStatsSO& statsSO, float dungeonMultiplier, int difficulty, int depth,
                       const EnemyDataRecord& data)
    : EnemyStats(statsSO, dungeonMultiplier, difficulty, depth, data,
                 DepthEventsManager::IsEventActive(DepthEventDataIdentifier::EnragedMonsters)) {}

EnemyStats::EnemyStats(const EnemyStatsSO& statsSO, float dungeonMultiplier, int difficulty, int depth,
                       const EnemyDataRecord& data, bool enraged) {
  // Single precision throughout, as the designers' balance sheet assumes.
  const float L = static_cast<float>(statsSO.GetLifeModifier(difficulty, dungeonMultiplier, depth));
  const float D = static_cast<float>(statsSO.GetDefenseModifier(difficulty, dungeonMultiplier, depth));
  const float A = static_cast<float>(statsSO.GetAttackModifier(difficulty, dungeonMultiplier, depth));
  const float M = dungeonMultiplier;
  const float d = static_cast<float>(depth);

  // With L 10, M 1, depth 4 and a minimum health of 5, the sum is 18, and 0.8 of it is 14.4,
  // stored as 14. The maximum weighs depth more, so the life range widens on deeper floors.
  _minLife = FloorToInt((L + M + 0.5f * d + static_cast<float>(data.MinHealth())) * 0.8f);
  _maxLife = FloorToInt((L + M + 0.8f * d + static_cast<float>(data.MaxHealth())) * 0.8f);
  _minDefense = FloorToInt((D + M + static_cast<float>(data.MinDefense())) * 0.5f);
  // For defense and attack, depth raises the maximum but not the minimum.
  _maxDefense = FloorToInt((D + M + 0.2f * d + static_cast<float>(data.MaxDefense())) * 0.5f);
  _minAttack = FloorToInt((A + M + static_cast<float>(data.MinAttack())) * 0.8f);
  _maxAttack = FloorToInt((A + M + 0.2f * d + static_cast<float>(data.MaxAttack())) * 0.8f);

  const float factor = data.IsBoss() ? statsSO.GetBossLootModifier(difficulty, dungeonMultiplier, depth)
                                     : statsSO.GetLootModifier(difficulty, dungeonMultiplier, depth);
  const int k = StaticUtility::SaturatingInt(factor * static_cast<float>(data.BaseLoot()));
  // Life is halved as a whole number first: life 15 and k 3 give 7 times 3, or 21 coins, and life
  // 1 gives none.
  _minCoinsLoot = StaticUtility::SaturatingMul(_minLife / 2, k);
  _maxCoinsLoot = StaticUtility::SaturatingMul(_maxLife / 2, k);

  if (enraged) {
    // The computed maximum is discarded: an enraged enemy hits from twice its
    // minimum up to four times it.
    _minAttack = StaticUtility::SaturatingMul(_minAttack, 2);
    // Reads the minimum that was just doubled, so the order matters: 5 becomes 10, and the maximum
    // 20.
    _maxAttack = StaticUtility::SaturatingMul(_minAttack, 2);
  }
}
