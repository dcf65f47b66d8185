#pragma once

#include <cstdint>
#include <string>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;
class EnemyDataRecord;

// One row of the DungeonData table; shared and read-only once loaded.
class DungeonDataRecord {
 public:
  using IdentifierType = DungeonDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::DungeonData;

  DungeonDataIdentifier Identifier() const { return _identifier; }
  int MaxEnemiesPerFloor() const { return _maxEnemiesPerFloor; }
  int MaxTreasuresPerFloor() const { return _maxTreasuresPerFloor; }
  int MaxScrollsPerFloor() const { return _maxScrollsPerFloor; }
  int MaxQuestsPerFloor() const { return _maxQuestsPerFloor; }
  int DungeonMultiplier() const { return _dungeonMultiplier; }
  const std::string& NameEn() const { return _nameEn; }
  // The boss's enemy record, looked up in the enemy table on first read and
  // kept once found; nullptr while the enemy table has no such row.
  const EnemyDataRecord* Boss() const;
  EnemyDataIdentifier BossIdentifier() const { return _boss; }
  int DepthEventChances() const { return _depthEventChances; }
  const std::string& EntranceQuote() const { return _entranceQuote; }

 private:
  friend struct TableSchema<DungeonDataRecord>;

  DungeonDataIdentifier _identifier = DungeonDataIdentifier::None;
  int _maxEnemiesPerFloor = 0;
  int _maxTreasuresPerFloor = 0;
  int _maxScrollsPerFloor = 0;
  int _maxQuestsPerFloor = 0;
  int _dungeonMultiplier = 0;
  std::string _nameEn;
  EnemyDataIdentifier _boss = EnemyDataIdentifier::None;
  int _depthEventChances = 0;
  std::string _entranceQuote;

  mutable const EnemyDataRecord* _bossRecord = nullptr;
  mutable std::uint64_t _bossEpoch = 0;
};
