/*
 * Resolves an enemy's dungeon and skill records, each cached with the unload count at which it was
 * found. A changed count forces a new lookup, so a pointer from unloaded tables is not returned.
 */
#include "data/EnemyDataRecord.h"

#include "data/RecordLookup.h"

const DungeonDataRecord* EnemyDataRecord::Dungeon() const {
  if (_dungeonRecord && _dungeonEpoch == RecordTablesUnloadCount()) return _dungeonRecord;
  _dungeonRecord = nullptr;
  const DungeonDataRecord* found = GetRecord(_dungeon);
  if (found) {
    _dungeonRecord = found;
    _dungeonEpoch = RecordTablesUnloadCount();
  }
  return found;
}

const EnemySkillsDataRecord* EnemyDataRecord::Skill() const {
  if (_skillRecord && _skillEpoch == RecordTablesUnloadCount()) return _skillRecord;
  _skillRecord = nullptr;
  // Having no skill is a normal case and needs no table lookup.
  if (_skill == EnemySkillsDataIdentifier::None) return nullptr;
  const EnemySkillsDataRecord* found = GetRecord(_skill);
  if (found) {
    _skillRecord = found;
    _skillEpoch = RecordTablesUnloadCount();
  }
  return found;
}
