/*
 * Holds the texts of one scroll behind read-only getters, while the table schema, as a friend,
 * fills the private fields when a row is parsed.
 */
#pragma once

#include <string>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;

// One row of the ScrollData table; shared and read-only once loaded.
class ScrollDataRecord {
 public:
  using IdentifierType = ScrollDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::ScrollData;

  ScrollDataIdentifier Identifier() const { return _identifier; }
  const std::string& NormalNameEn() const { return _normalNameEn; }
  const std::string& NormalDescriptionEn() const { return _normalDescriptionEn; }
  const std::string& CombatDescriptionEn() const { return _combatDescriptionEn; }

 private:
  // The schema in TableLoader.cpp takes pointers to the private fields below, so renaming one
  // means changing it there too.
  friend struct TableSchema<ScrollDataRecord>;

  ScrollDataIdentifier _identifier = ScrollDataIdentifier::None;
  std::string _normalNameEn;
  std::string _normalDescriptionEn;
  std::string _combatDescriptionEn;
};
