#pragma once
// The scaled stat ranges of one enemy, computed once when its tile is set up.

class EnemyStatsSO;
class EnemyDataRecord;

class EnemyStats {
 public:
  // Reads the floor's depth event (EnragedMonsters) at construction.
  EnemyStats(const EnemyStatsSO& statsSO, float dungeonMultiplier, int difficulty, int depth,
             const EnemyDataRecord& data);
  // The same computation with the enraged rule given explicitly.
  EnemyStats(const EnemyStatsSO& statsSO, float dungeonMultiplier, int difficulty, int depth,
             const EnemyDataRecord& data, bool enraged);

  int EnemyMinAttack() const { return _minAttack; }
  int EnemyMaxAttack() const { return _maxAttack; }
  int EnemyMinDefense() const { return _minDefense; }
  int EnemyMaxDefense() const { return _maxDefense; }
  int EnemyMinLife() const { return _minLife; }
  int EnemyMaxLife() const { return _maxLife; }
  int EnemyMinCoinsLoot() const { return _minCoinsLoot; }
  int EnemyMaxCoinsLoot() const { return _maxCoinsLoot; }

 private:
  int _minAttack = 0;
  int _maxAttack = 0;
  int _minDefense = 0;
  int _maxDefense = 0;
  int _minLife = 0;
  int _maxLife = 0;
  int _minCoinsLoot = 0;
  int _maxCoinsLoot = 0;
};
