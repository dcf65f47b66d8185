#include "data/EnemyDataRecord.h"

#include "data/ModelManager.h"

const DungeonDataRecord* EnemyDataRecord::Dungeon() const {
  if (_dungeonRecord && _dungeonEpoch == ModelManager::UnloadCount()) return _dungeonRecord;
  _dungeonRecord = nullptr;
  const auto* dungeons = ModelManager::DungeonDataModel();
  const DungeonDataRecord* found = dungeons ? dungeons->GetRecord(_dungeon) : nullptr;
  if (found) {
    _dungeonRecord = found;
    _dungeonEpoch = ModelManager::UnloadCount();
  }
  return found;
}

const EnemySkillsDataRecord* EnemyDataRecord::Skill() const {
  if (_skillRecord && _skillEpoch == ModelManager::UnloadCount()) return _skillRecord;
  _skillRecord = nullptr;
  if (_skill == EnemySkillsDataIdentifier::None) return nullptr;
  const auto* skills = ModelManager::EnemySkillsDataModel();
  const EnemySkillsDataRecord* found = skills ? skills->GetRecord(_skill) : nullptr;
  if (found) {
    _skillRecord = found;
    _skillEpoch = ModelManager::UnloadCount();
  }
  return found;
}
