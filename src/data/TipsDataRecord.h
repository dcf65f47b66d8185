#pragma once

#include <string>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;

// One row of the TipsData table; shared and read-only once loaded.
class TipsDataRecord {
 public:
  using IdentifierType = TipsDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::TipsData;

  TipsDataIdentifier Identifier() const { return _identifier; }
  const std::string& TipEn() const { return _tipEn; }

 private:
  friend struct TableSchema<TipsDataRecord>;

  TipsDataIdentifier _identifier = TipsDataIdentifier::None;
  std::string _tipEn;
};
