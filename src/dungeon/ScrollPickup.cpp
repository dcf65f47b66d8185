/*
 * Picks random scrolls by weight and keeps the player's count of each kind. Reads and changes of a
 * count both go through CountOf, which maps a kind to its field in the saved player data.
 */
#include "dungeon/ScrollPickup.h"

#include <string>

#include "data/ModelManager.h"
#include "data/ScrollDataRecord.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/TreasuresManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "state/Persistent.h"

namespace {
// Returns a pointer into the player's own data, so writing through it changes the stored count. A
// kind without a counter gives null, which callers must check.
int* CountOf(PlayerData& player, ScrollDataIdentifier type) {
  switch (type) {
    case ScrollDataIdentifier::Vampirism: return &player.ScrollCount_Vampirism;
    case ScrollDataIdentifier::Healing: return &player.ScrollCount_Healing;
    case ScrollDataIdentifier::Fire: return &player.ScrollCount_Fire;
    case ScrollDataIdentifier::Ice: return &player.ScrollCount_Ice;
    case ScrollDataIdentifier::Portal: return &player.ScrollCount_Portal;
    case ScrollDataIdentifier::Vision: return &player.ScrollCount_Vision;
    case ScrollDataIdentifier::Strenght: return &player.ScrollCount_Strenght;
    case ScrollDataIdentifier::Gold: return &player.ScrollCount_Gold;
    default: return nullptr;
  }
}
}  // namespace

// The width of each band is the weight of its kind. Portal owns 41 to 45, so 5 draws in 75, and
// every other kind has 10. A draw of 43 fails the first four tests and stops at Portal; 66 and
// above fall through to Gold.
ScrollDataIdentifier ScrollPickup::KindForDraw(int draw) {
  if (draw <= 10) return ScrollDataIdentifier::Vampirism;
  if (draw <= 20) return ScrollDataIdentifier::Healing;
  if (draw <= 30) return ScrollDataIdentifier::Fire;
  if (draw <= 40) return ScrollDataIdentifier::Ice;
  if (draw <= 45) return ScrollDataIdentifier::Portal;
  if (draw <= 55) return ScrollDataIdentifier::Vision;
  if (draw <= 65) return ScrollDataIdentifier::Strenght;
  return ScrollDataIdentifier::Gold;
}

const ScrollDataRecord* ScrollPickup::PickRandomScrollData() {
  TreasuresManager::ReseedRandom();
  // The upper bound must match the bands in KindForDraw: raising 75 would only make Gold more
  // likely.
  return GetRecord(KindForDraw(eng::Random::Shared().Range(1, 75)));
}

// A negative amount takes scrolls away and plays no sound. The count is not held at zero here, so
// the caller has to know that enough are left.
void ScrollPickup::ChangeScrollCount(ScrollDataIdentifier scrollType, int amount) {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  int* count = CountOf(persistent->Data().D_Player, scrollType);
  if (count == nullptr) {
    eng::Log::Error("Scroll count for an unknown scroll kind");
    return;
  }
  if (amount > 0) dungeon_links::PlayClip(AudioEngine::Clips::ParcheminPickup);
  eng::Log::Info("Scroll count for " + std::string(EnumName(scrollType)) + " changed by " + std::to_string(amount));
  *count += amount;
}

// Missing saved state and an unknown kind both read as 0, without a log entry.
int ScrollPickup::GetScrollCount(ScrollDataIdentifier scrollType) {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return 0;
  const int* count = CountOf(persistent->Data().D_Player, scrollType);
  return count != nullptr ? *count : 0;
}
