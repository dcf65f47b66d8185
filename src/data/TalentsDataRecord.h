/*
 * Holds one talent's level and texts behind read-only getters, with the table schema as the friend
 * that fills them.
 */
#pragma once

#include <string>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;

// One row of the TalentsData table; shared and read-only once loaded.
class TalentsDataRecord {
 public:
  using IdentifierType = TalentsDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::TalentsData;

  TalentsDataIdentifier Identifier() const { return _identifier; }
  int Level() const { return _level; }
  const std::string& Name() const { return _name; }
  const std::string& Description() const { return _description; }

 private:
  friend struct TableSchema<TalentsDataRecord>;

  TalentsDataIdentifier _identifier = TalentsDataIdentifier::None;
  // The loader accepts 1 to 5, so 0 marks a record that no row has filled.
  int _level = 0;
  std::string _name;
  std::string _description;
};
