#include "data/DungeonDataRecord.h"

#include "data/ModelManager.h"

const EnemyDataRecord* DungeonDataRecord::Boss() const {
  if (_bossRecord && _bossEpoch == ModelManager::UnloadCount()) return _bossRecord;
  _bossRecord = nullptr;
  const auto* enemies = ModelManager::EnemyDataModel();
  const EnemyDataRecord* found = enemies ? enemies->GetRecord(_boss) : nullptr;
  if (found) {
    _bossRecord = found;
    _bossEpoch = ModelManager::UnloadCount();
  }
  return found;
}
