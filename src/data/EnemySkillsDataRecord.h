/*
 * Describes one enemy skill: its texts, two flags and four stack damage values. It refers to no
 * other table, so its getters simply return stored fields and need no cache or unload check.
 */
#pragma once

#include <string>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;

// One row of the EnemySkillsData table; shared and read-only once loaded.
class EnemySkillsDataRecord {
 public:
  using IdentifierType = EnemySkillsDataIdentifier;
  // Ties the record type to its table, so generic code can find the table from the class alone.
  static constexpr DatasheetType Sheet = DatasheetType::EnemySkillsData;

  EnemySkillsDataIdentifier Identifier() const { return _identifier; }
  const std::string& NameEn() const { return _nameEn; }
  const std::string& Description() const { return _description; }
  bool WithAttackDamage() const { return _withAttackDamage; }
  bool ItStack() const { return _itStack; }
  int StackHealthDamage() const { return _stackHealthDamage; }
  int StackShieldDamage() const { return _stackShieldDamage; }
  int StackSwordDamage() const { return _stackSwordDamage; }
  int StackPotionDamage() const { return _stackPotionDamage; }

 private:
  // Grants write access to the schema; everything else sees the getters only.
  friend struct TableSchema<EnemySkillsDataRecord>;

  EnemySkillsDataIdentifier _identifier = EnemySkillsDataIdentifier::None;
  std::string _nameEn;
  std::string _description;
  bool _withAttackDamage = false;
  bool _itStack = false;
  int _stackHealthDamage = 0;
  int _stackShieldDamage = 0;
  int _stackSwordDamage = 0;
  int _stackPotionDamage = 0;
};
