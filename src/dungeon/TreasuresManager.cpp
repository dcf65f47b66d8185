/*
 * Draws weighted treasure records by comparing one random number with rising limits. Both picks
 * reseed the shared source first and then look up the record for the identifier; Shield is what
 * remains when no limit matches.
 */
#include "dungeon/TreasuresManager.h"

#include <cstdint>

#include "data/Identifiers.h"
#include "data/ModelManager.h"
#include "data/TreasureDataRecord.h"
#include "engine/core/Clock.h"
#include "engine/core/Random.h"
#include "state/Persistent.h"

namespace {
const TreasureDataRecord* Record(TreasureDataIdentifier identifier) { return GetRecord(identifier); }
}  // namespace

// The draw is taken from the old state before reseeding, so two picks within the same millisecond
// can still get different seeds. Everyone else using the shared source continues from the new seed
// as well.
void TreasuresManager::ReseedRandom() {
  auto& random = eng::Random::Shared();
  const int draw = random.Range(1, 999);
  random.Seed(static_cast<std::uint32_t>(draw + eng::Clock::Millisecond()));
}

const TreasureDataRecord* TreasuresManager::PickRandomTreasureData() {
  ReseedRandom();
  // Both ends are included, so each number is one percent: Coin 35, Nugget 15, Gem 5, Potion 20,
  // Tonic 5, Stone 2 and Shield 18.
  const int r = eng::Random::Shared().Range(0, 99);
  TreasureDataIdentifier id = TreasureDataIdentifier::Shield;
  if (r <= 34) {
    id = TreasureDataIdentifier::Coin;
  } else if (r <= 49) {
    id = TreasureDataIdentifier::Nugget;
  } else if (r <= 54) {
    id = TreasureDataIdentifier::Gem;
  } else if (r <= 74) {
    id = TreasureDataIdentifier::Potion;
  } else if (r <= 79) {
    id = TreasureDataIdentifier::Tonic;
  } else if (r <= 81) {
    Persistent* persistent = Persistent::Instance();
    const bool hasStone = persistent != nullptr && persistent->Data().D_Player.D_PlayerStones > 0;
    // A player who already has a stone gets a Shield instead, raising its share to 20.
    id = hasStone ? TreasureDataIdentifier::Shield : TreasureDataIdentifier::Stone;
  }
  return Record(id);
}

const TreasureDataRecord* TreasuresManager::PickRandomTreasureDataForMinigame() {
  ReseedRandom();
  // Shares out of 94: Coin 40, Nugget 10, Gem 5, Potion 5, Tonic 15 and Shield 19. Stone cannot be
  // drawn here.
  const int r = eng::Random::Shared().Range(1, 94);
  TreasureDataIdentifier id = TreasureDataIdentifier::Shield;
  if (r <= 40) {
    id = TreasureDataIdentifier::Coin;
  } else if (r <= 50) {
    id = TreasureDataIdentifier::Nugget;
  } else if (r <= 55) {
    id = TreasureDataIdentifier::Gem;
  } else if (r <= 60) {
    id = TreasureDataIdentifier::Potion;
  } else if (r <= 75) {
    id = TreasureDataIdentifier::Tonic;
  }
  return Record(id);
}
