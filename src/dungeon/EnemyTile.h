#pragma once
// A cell holding an enemy. Revealed and alive, it locks its hidden neighbours
// and a tap opens the fight; killed, it fades out and lets its neighbours open.

#include <memory>

#include "dungeon/EnemyStats.h"
#include "dungeon/Tile.h"

class EnemyDataRecord;
class EnemySkillsDataRecord;
enum class EEnemyType : int;
enum class EnemySkillsDataIdentifier : int;

class EnemyTile : public Tile {
 public:
  using Tile::Tile;

  // The boss cell: the current dungeon's boss, then the ordinary set-up.
  void SetupAsBoss();
  void Setup(TileTypes tileType) override;
  void Reveal() override;
  void OnTileTappedWhenRevealed() override;
  // Life to 0, picture fades out, neighbours unlock, the bounty counts; a boss
  // also records its defeat and opens the boss-kill dialog.
  void KillEnemy();
  void RemoveDefense() { _enemyDefense = 0; }

  const EnemyDataRecord* EnemyData() const { return _enemyData; }
  void SetEnemyData(const EnemyDataRecord* data) { _enemyData = data; }
  const EnemyStats* Stats() const { return _enemyStats.get(); }
  int EnemyLife() const { return _enemyLife; }
  void SetEnemyLife(int life) {
    if ((life > 0) != (_enemyLife > 0)) NoteStateChange();
    _enemyLife = life;
  }
  int EnemyDefense() const { return _enemyDefense; }
  void SetEnemyDefense(int defense) { _enemyDefense = defense; }
  int EnemyCoinsLoot() const { return _enemyCoinsLoot; }
  void SetEnemyCoinsLoot(int coins) { _enemyCoinsLoot = coins; }

  bool IsAlive() const { return _enemyLife > 0; }
  bool IsAliveEnemy() const override { return IsAlive(); }
  bool IsBoss() const;
  EEnemyType Type() const;
  EnemySkillsDataIdentifier Skill() const;
  const EnemySkillsDataRecord* SkillData() const;
  // The aiming point of the fire spell's projectiles, "Target_" + the cell's name.
  eng::Node* EnemyTargetPoint() const { return _enemyTargetPoint; }

  // Draws a value from min to max - 1 (min when they are equal).
  static int DrawBelow(int min, int max);

 private:
  const EnemyDataRecord* PickRandomEnemy();

  const EnemyDataRecord* _enemyData = nullptr;
  std::unique_ptr<EnemyStats> _enemyStats;
  int _enemyLife = 0;
  int _enemyDefense = 0;
  int _enemyCoinsLoot = 0;
  eng::Node* _enemyTargetPoint = nullptr;
};
