/*
 * Works out what the quiz pays and hands it over. Draw picks a treasure kind and a quantity,
 * AtCurrentDepth adds the dungeon multiplier and the depth, and the constructor derives the coins
 * and the text line from these. Give uses the stored values, so a later change of depth does not
 * alter the prize.
 */
#include "minigames/TriviaPrize.h"

#include <optional>

#include "data/DungeonDataRecord.h"
#include "data/Identifiers.h"
#include "data/TownItemsRoot.h"
#include "data/TreasureDataRecord.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/Dungeons.h"
#include "dungeon/TreasuresManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "state/Inventory.h"
#include "state/Persistent.h"

namespace {
// Replaces the first occurrence only; a text without the key comes back unchanged.
std::string Replace(std::string text, const std::string& key, const std::string& value) {
  const auto at = text.find(key);
  if (at != std::string::npos) text.replace(at, key.size(), value);
  return text;
}

// Only these three kinds can be handed over as items. For another kind that does not convert into
// coins, Give logs an error and adds nothing.
std::optional<TownItemsRoot> ItemFor(const TreasureDataRecord& kind) {
  switch (kind.Identifier()) {
    case TreasureDataIdentifier::Potion:
      return TownItemsRoot::Potion;
    case TreasureDataIdentifier::Tonic:
      return TownItemsRoot::Tonic;
    case TreasureDataIdentifier::Shield:
      return TownItemsRoot::Shield;
    default:
      return std::nullopt;
  }
}
}  // namespace

TriviaPrize::TriviaPrize(const TreasureDataRecord* kind, int quantity, int dungeonMultiplier, int depth)
    : _kind(kind), _quantity(quantity) {
  // Without a kind, coins and line keep their defaults, and Give does nothing.
  if (kind == nullptr) return;
  if (kind->ConvertsInCoins()) _coins = CoinValue(dungeonMultiplier, depth, quantity, kind->ValueInCoins());
  _line = PrizeLine(*kind, quantity, dungeonMultiplier, depth);
}

TriviaPrize TriviaPrize::AtCurrentDepth(const TreasureDataRecord* kind, int quantity) {
  const DungeonDataRecord* dungeon = Dungeons::GetCurrentDungeon();
  const Persistent* persistent = Persistent::Instance();
  // A missing dungeon or state counts as 0; with both missing, a coin prize is just quantity times
  // value.
  return TriviaPrize(kind, quantity, dungeon != nullptr ? dungeon->DungeonMultiplier() : 0,
                     persistent != nullptr ? persistent->CurrentDepth() : 0);
}

TriviaPrize TriviaPrize::Draw() {
  const TreasureDataRecord* kind = TreasuresManager::PickRandomTreasureDataForMinigame();
  if (kind == nullptr) {
    eng::Log::Error("Trivia: the treasure table has no record for the prize drawn");
    return {};
  }
  // The record's maximum is itself excluded: bounds of 2 and 5 give 2, 3 or 4.
  const int quantity = eng::Random::Shared().Range(kind->QuantityAsRewardMin(), kind->QuantityAsRewardMax() - 1);
  return AtCurrentDepth(kind, quantity);
}

int TriviaPrize::CoinValue(int dungeonMultiplier, int depth, int quantity, int valueInCoins) {
  // Multiplier 2, depth 3 and 4 pieces worth 5 each give (2 + 3) * 10 + 4 * 5 = 70. The first part
  // is added once, whatever the quantity.
  return (dungeonMultiplier + depth) * 10 + quantity * valueInCoins;
}

std::string TriviaPrize::PrizeLine(const TreasureDataRecord& kind, int quantity, int dungeonMultiplier, int depth) {
  std::string line = kind.ConvertsInCoins() ? "{0} X {1} = {2} Coins" : "{0} X {1}";
  line = Replace(line, "{0}", std::to_string(quantity));
  line = Replace(line, "{1}", kind.NameEn());
  if (kind.ConvertsInCoins()) {
    line = Replace(line, "{2}", std::to_string(CoinValue(dungeonMultiplier, depth, quantity, kind.ValueInCoins())));
  }
  return line;
}

void TriviaPrize::Give() const {
  if (_kind == nullptr) return;
  if (_kind->ConvertsInCoins()) {
    if (Persistent* persistent = Persistent::Instance()) persistent->ChangeCoinsAmount(_coins, false);
    return;
  }
  const auto item = ItemFor(*_kind);
  Inventory* inventory = Inventory::Instance();
  if (!item || inventory == nullptr) {
    eng::Log::Error("Trivia: the prize " + _kind->NameEn() + " cannot be given");
    return;
  }
  const int quantity = _quantity;
  dungeon_links::Saving("Trivia prize", [&] { inventory->AddItem(*item, quantity); });
}
