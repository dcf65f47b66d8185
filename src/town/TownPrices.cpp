/*
 * Pure price arithmetic for the town's shops, in whole coins. The overloads that take a record
 * only unpack its base price and discount and pass them to the integer versions. The sword price
 * also reads the shop table, once for the base and then band by band.
 */
#include "town/TownPrices.h"

#include <cstdint>

#include "data/RecordsHelper.h"
#include "data/TownItemsDataRecord.h"
#include "state/StaticUtility.h"

int TownPrices::LevelUpCost(int level) { return level * 2000 + 1000; }

int TownPrices::AlchemistPrice(int basePrice, int discount) {
  return basePrice + StaticUtility::RoundedPercentageOf(static_cast<float>(discount), static_cast<float>(basePrice));
}

int TownPrices::AlchemistPrice(const TownItemsDataRecord& record) {
  return AlchemistPrice(record.BasePrice(), record.Discount());
}

// The integer division drops the part below a hundred first: base 250 with discount 10 gives 250 +
// 10 * 2 = 270. A base below 100 is never adjusted.
int TownPrices::ShieldPrice(int basePrice, int discount) { return basePrice + discount * (basePrice / 100); }

int TownPrices::ShieldPrice(const TownItemsDataRecord& record) { return ShieldPrice(record.BasePrice(), record.Discount()); }

// Two lookups in the same table: the blacksmith level picks the base price, while the attack alone
// picks the band whose discount applies.
int TownPrices::SwordPrice(int attack, int blacksmithLevel) {
  const TownItemsDataRecord* current = RecordsHelper::GetTownItem(TownItemsRoot::Sword, blacksmithLevel);
  if (current == nullptr) return -1;
  const int base = current->BasePrice();
  for (int band = 1; band <= kMaxBuildingLevel; ++band) {
    const TownItemsDataRecord* limit = RecordsHelper::GetTownItem(TownItemsRoot::Sword, band);
    if (limit == nullptr) return -1;
    // The first limit above the attack wins, so an attack equal to a limit belongs to the next
    // band. With base 350 and discount 20 in band 2, the price is 350 + 3 * 20 = 410.
    if (attack < limit->MaxCarry()) {
      // Below the first limit the plain base price holds, whatever that band's adjustment.
      return band == 1 ? base : base + (base / 100) * limit->Discount();
    }
  }
  return kSwordPricePastTopBand;
}
