/*
 * Resolves a dungeon's boss and caches the pointer until the unload count changes; a failed lookup
 * is retried next time.
 */
#include "data/DungeonDataRecord.h"

#include "data/RecordLookup.h"

const EnemyDataRecord* DungeonDataRecord::Boss() const {
  if (_bossRecord && _bossEpoch == RecordTablesUnloadCount()) return _bossRecord;
  _bossRecord = nullptr;
  const EnemyDataRecord* found = GetRecord(_boss);
  if (found) {
    _bossRecord = found;
    _bossEpoch = RecordTablesUnloadCount();
  }
  return found;
}
