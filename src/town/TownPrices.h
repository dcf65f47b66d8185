#pragma once
// The town's price rules, kept apart from the panels so they read the same in
// the shops, the item details panel and the tests. Every figure comes from the
// save data and the shop table at the moment it is asked for.

#include "data/TownItemsRoot.h"

class TownItemsDataRecord;
class PlayerData;

class TownPrices {
 public:
  static constexpr int kMaxBuildingLevel = 5;
  // The sword price once the attack has passed every band of the forge.
  static constexpr int kSwordPricePastTopBand = 1000;

  // Level x 2000 + 1000: 3000 at level 1 up to 9000 at level 4.
  static int LevelUpCost(int level);
  // Base price plus the record's adjustment in percent, rounded halves to even.
  static int AlchemistPrice(int basePrice, int discount);
  static int AlchemistPrice(const TownItemsDataRecord& record);
  // Base price plus the adjustment per whole hundred of the base price.
  static int ShieldPrice(int basePrice, int discount);
  static int ShieldPrice(const TownItemsDataRecord& record);
  // The sword's upgrade price at blacksmith level `blacksmithLevel` for attack
  // `attack`: the base price of that level's record, adjusted by the band the
  // attack has reached. -1 when the shop table lacks a sword record.
  static int SwordPrice(int attack, int blacksmithLevel);
};
