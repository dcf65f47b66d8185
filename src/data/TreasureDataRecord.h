/*
 * Holds one treasure's name, coin value and reward quantities behind read-only getters, with the
 * table schema as the friend that fills them.
 */
#pragma once

#include <string>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"

template <class R>
struct TableSchema;

// One row of the TreasureData table; shared and read-only once loaded.
class TreasureDataRecord {
 public:
  using IdentifierType = TreasureDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::TreasureData;

  TreasureDataIdentifier Identifier() const { return _identifier; }
  const std::string& NameEn() const { return _nameEn; }
  bool ConvertsInCoins() const { return _convertsInCoins; }
  int ValueInCoins() const { return _valueInCoins; }
  int QuantityAsRewardMin() const { return _quantityAsRewardMin; }
  int QuantityAsRewardMax() const { return _quantityAsRewardMax; }

 private:
  friend struct TableSchema<TreasureDataRecord>;

  TreasureDataIdentifier _identifier = TreasureDataIdentifier::None;
  std::string _nameEn;
  bool _convertsInCoins = false;
  int _valueInCoins = 0;
  // The loader drops a row whose minimum is above its maximum, so code using a loaded record can
  // rely on their order; equal values are allowed.
  int _quantityAsRewardMin = 0;
  int _quantityAsRewardMax = 0;
};
