#pragma once
// The records' way to the rows they name in other tables (a dungeon's boss, an enemy's dungeon
// and skill). ModelManager, which loads the tables, defines these; records include only this, so
// the tables can hold records without the records seeing the tables.

#include <cstdint>

#include "data/Identifiers.h"

class DungeonDataRecord;
class EnemyDataRecord;
class TalentsDataRecord;
class TownItemsDataRecord;
class EnemySkillsDataRecord;
class TriviaDataRecord;
class TreasureDataRecord;
class ScrollDataRecord;
class TipsDataRecord;
class DepthEventDataRecord;
class LayoutDataRecord;

// The extension of every identifier enumeration: the record of this
// identifier in its table (loaded if needed), or nullptr.
const DungeonDataRecord* GetRecord(DungeonDataIdentifier identifier, bool editableRecord = false);
const EnemyDataRecord* GetRecord(EnemyDataIdentifier identifier, bool editableRecord = false);
const TalentsDataRecord* GetRecord(TalentsDataIdentifier identifier, bool editableRecord = false);
const TownItemsDataRecord* GetRecord(TownItemsDataIdentifier identifier, bool editableRecord = false);
const EnemySkillsDataRecord* GetRecord(EnemySkillsDataIdentifier identifier, bool editableRecord = false);
const TriviaDataRecord* GetRecord(TriviaDataIdentifier identifier, bool editableRecord = false);
const TreasureDataRecord* GetRecord(TreasureDataIdentifier identifier, bool editableRecord = false);
const ScrollDataRecord* GetRecord(ScrollDataIdentifier identifier, bool editableRecord = false);
const TipsDataRecord* GetRecord(TipsDataIdentifier identifier, bool editableRecord = false);
const DepthEventDataRecord* GetRecord(DepthEventDataIdentifier identifier, bool editableRecord = false);
const LayoutDataRecord* GetRecord(LayoutDataIdentifier identifier, bool editableRecord = false);

// ModelManager::UnloadCount: a cross-reference cached before the last unload is looked up again.
std::uint64_t RecordTablesUnloadCount();
