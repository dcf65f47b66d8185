/*
 * Holds one shop item, with its building, price and limits, behind read-only getters; the table
 * schema fills the private fields as a friend and checks their ranges.
 */
#pragma once

#include <string>

#include "data/DatasheetType.h"
#include "data/Identifiers.h"
#include "data/TownBuildingType.h"

template <class R>
struct TableSchema;

// One row of the TownItemsData table; shared and read-only once loaded.
class TownItemsDataRecord {
 public:
  using IdentifierType = TownItemsDataIdentifier;
  static constexpr DatasheetType Sheet = DatasheetType::TownItemsData;

  TownItemsDataIdentifier Identifier() const { return _identifier; }
  const std::string& NameEn() const { return _nameEn; }
  const std::string& ItemDescription() const { return _itemDescription; }
  TownBuildingType Building() const { return _building; }
  int BasePrice() const { return _basePrice; }
  int BuildingLevel() const { return _buildingLevel; }
  int Discount() const { return _discount; }
  int Power() const { return _power; }
  int MaxCarry() const { return _maxCarry; }

 private:
  friend struct TableSchema<TownItemsDataRecord>;

  TownItemsDataIdentifier _identifier = TownItemsDataIdentifier::None;
  std::string _nameEn;
  std::string _itemDescription;
  // Starts as 0, which is Alchemist, so an unfilled record looks like an alchemist's item.
  TownBuildingType _building{};
  int _basePrice = 0;
  // The loader accepts 1 to 5, so 0 means unfilled.
  int _buildingLevel = 0;
  // The loader keeps this within 0 to 100.
  int _discount = 0;
  int _power = 0;
  int _maxCarry = 0;
};
