/*
 * Holds one enemy's combat numbers, texts and rewards, together with references to its dungeon and
 * skill. The plain getters return stored fields, while Dungeon and Skill turn a stored identifier
 * into a record and remember the pointer. Those two therefore depend on the other tables, and the
 * identifier getters do not.
 */
#pragma once

#include <cstdint>
#include <string>

#include "data/DatasheetType.h"
#include "data/EEnemyType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;
// Forward declarations are enough for pointers and keep this header and the dungeon record's from
// including each other; code that reads through the pointers must include the full headers.
class DungeonDataRecord;
class EnemySkillsDataRecord;

// One row of the EnemyData table; shared and read-only once loaded.
class EnemyDataRecord {
 public:
  using IdentifierType = EnemyDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::EnemyData;

  EnemyDataIdentifier Identifier() const { return _identifier; }
  int MinHealth() const { return _minHealth; }
  int MaxHealth() const { return _maxHealth; }
  int MinAttack() const { return _minAttack; }
  int MaxAttack() const { return _maxAttack; }
  int MinDefense() const { return _minDefense; }
  int MaxDefense() const { return _maxDefense; }
  int ChanceToDamageDefense() const { return _chanceToDamageDefense; }
  int ChanceToCrit() const { return _chanceToCrit; }
  int DamageToDefense() const { return _damageToDefense; }
  // Cross-references resolve on first read and are kept once found.
  const DungeonDataRecord* Dungeon() const;
  DungeonDataIdentifier DungeonIdentifier() const { return _dungeon; }
  int PopulateFromDepth() const { return _populateFromDepth; }
  bool IsBoss() const { return _isBoss; }
  const EnemySkillsDataRecord* Skill() const;  // nullptr for no skill
  // Tells an enemy without a skill from one whose skill row was not found, since Skill returns
  // nullptr for both.
  EnemySkillsDataIdentifier SkillIdentifier() const { return _skill; }
  int SkillStack() const { return _skillStack; }
  EEnemyType Type() const { return _type; }
  const std::string& NameEn() const { return _nameEn; }
  const std::string& QuoteEn() const { return _quoteEn; }
  const std::string& QuoteByEn() const { return _quoteByEn; }
  int CountToReach1() const { return _countToReach1; }
  int CountToReach2() const { return _countToReach2; }
  int CountToReach3() const { return _countToReach3; }
  int CountToReach4() const { return _countToReach4; }
  int CountToReach5() const { return _countToReach5; }
  int BaseReward() const { return _baseReward; }
  int BaseLoot() const { return _baseLoot; }

 private:
  // The class has no setters, so the schema needs this access to fill the private fields.
  friend struct TableSchema<EnemyDataRecord>;

  EnemyDataIdentifier _identifier = EnemyDataIdentifier::None;
  int _minHealth = 0;
  int _maxHealth = 0;
  int _minAttack = 0;
  int _maxAttack = 0;
  int _minDefense = 0;
  int _maxDefense = 0;
  int _chanceToDamageDefense = 0;
  int _chanceToCrit = 0;
  int _damageToDefense = 0;
  DungeonDataIdentifier _dungeon = DungeonDataIdentifier::None;
  int _populateFromDepth = 0;
  bool _isBoss = false;
  EnemySkillsDataIdentifier _skill = EnemySkillsDataIdentifier::None;
  int _skillStack = 0;
  // Empty braces give zero, which is Animal, so an unfilled record already has a valid type.
  EEnemyType _type{};
  std::string _nameEn;
  std::string _quoteEn;
  std::string _quoteByEn;
  int _countToReach1 = 0;
  int _countToReach2 = 0;
  int _countToReach3 = 0;
  int _countToReach4 = 0;
  int _countToReach5 = 0;
  int _baseReward = 0;
  int _baseLoot = 0;

  // Mutable so that the const getters can fill the caches. Each pointer is usable only while its
  // epoch equals the current unload count; the starting epoch of 0 is harmless because the null
  // pointer is tested first.
  mutable const DungeonDataRecord* _dungeonRecord = nullptr;
  mutable std::uint64_t _dungeonEpoch = 0;
  mutable const EnemySkillsDataRecord* _skillRecord = nullptr;
  mutable std::uint64_t _skillEpoch = 0;
};
