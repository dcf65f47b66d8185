/*
 * Reads and changes the player's goods directly in the live save tree held by Persistent;
 * Inventory stores no amounts itself. A change first refuses bad quantities, then finds the
 * family's field, and ends with a save. Adding also needs the shop record whose maximum limits the
 * field. CurrentRecord links the two sides: a family leads to its building, and the building's
 * level to the record in force.
 */
#include "state/Inventory.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <string>

#include "data/ModelManager.h"
#include "data/RecordsHelper.h"
#include "data/TownItemsDataRecord.h"
#include "engine/core/Log.h"
#include "state/Persistent.h"

namespace {

// Gives the field itself, so callers write through the pointer. Sierum has no count of its own: it
// maps to base life, which is why adding and removing treat it apart. An unknown family gives
// null.
int* HeldValue(PlayerData& player, TownItemsRoot root) {
  switch (root) {
    case TownItemsRoot::Potion: return &player.D_PlayerPotions;
    case TownItemsRoot::Tonic: return &player.D_PlayerTonics;
    case TownItemsRoot::Sierum: return &player.D_PlayerBaseLife;
    case TownItemsRoot::Shield: return &player.D_PlayerDefense;
    case TownItemsRoot::Sword: return &player.D_PlayerAttack;
    case TownItemsRoot::Stone: return &player.D_PlayerStones;
  }
  return nullptr;
}

int Clamp32(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX));
}

// The shop's record of a family at a building level. Finding one scans the whole
// table, and the board asks at every treasure and every save check, so each
// answer is kept until the table is loaded again.
const TownItemsDataRecord* TownItem(TownItemsRoot root, int level) {
  constexpr int kRoots = 8;
  constexpr int kLevels = 8;
  struct Answer {
    // Tells a cached miss from a level not asked for yet: a null answer must be kept too, or each
    // miss would scan the table again.
    bool known = false;
    const TownItemsDataRecord* record = nullptr;
  };
  struct Cache {
    const void* model = nullptr;
    std::uint64_t epoch = 0;
    std::array<std::array<Answer, kLevels>, kRoots> answers{};
  };
  static Cache cache;
  const int family = static_cast<int>(root);
  const void* model = ModelManager::ModelOf<TownItemsDataRecord>();
  // Values outside the 8 by 8 grid would index past the arrays, so they go to the table uncached,
  // as does every request without a model.
  if (model == nullptr || family < 0 || family >= kRoots || level < 0 || level >= kLevels) {
    return RecordsHelper::GetTownItem(root, level);
  }
  // The address alone is not enough: a table loaded again may land at the same one, so the unload
  // count is compared too. Either difference drops all answers, whose pointers belong to the old
  // table.
  if (cache.model != model || cache.epoch != ModelManager::UnloadCount()) {
    cache = Cache{};
    cache.model = model;
    cache.epoch = ModelManager::UnloadCount();
  }
  Answer& answer = cache.answers[static_cast<std::size_t>(family)][static_cast<std::size_t>(level)];
  if (!answer.known) answer = {true, RecordsHelper::GetTownItem(root, level)};
  return answer.record;
}

}  // namespace

Inventory::~Inventory() { eng::SingletonSlot<Inventory>::Clear(this); }

const TownItemsDataRecord* Inventory::CurrentRecord(TownItemsRoot root) {
  // The level-1 record only tells which building sells the family.
  const TownItemsDataRecord* first = TownItem(root, 1);
  Persistent* persistent = Persistent::Instance();
  if (!first || !persistent) return nullptr;
  const TownItemsDataRecord* current = TownItem(root, persistent->GetBuildingLevel(first->Building()));
  if (!current) {
    eng::Log::Error("The shop table has no " + std::string(EnumName(root)) + " record for building level " +
                    std::to_string(persistent->GetBuildingLevel(first->Building())));
  }
  return current;
}

int Inventory::GetMaxCarry(TownItemsRoot root) const {
  const TownItemsDataRecord* record = CurrentRecord(root);
  return record ? record->MaxCarry() : 0;
}

bool Inventory::CanCarry(TownItemsRoot root, bool) const {
  Persistent* persistent = Persistent::Instance();
  if (!persistent) return false;
  int* held = HeldValue(persistent->Data().D_Player, root);
  const TownItemsDataRecord* record = CurrentRecord(root);
  return held && record && *held < record->MaxCarry();
}

// A quantity of 0 or less would turn an addition into a removal (or back),
// past the carry rules; no caller means that, so it is refused.
static bool RefusedQuantity(const char* operation, TownItemsRoot root, int quantity) {
  if (quantity > 0) return false;
  eng::Log::Error(std::string("Inventory - ") + operation + " refused a quantity of " + std::to_string(quantity) + " for " +
                  std::string(EnumName(root)));
  return true;
}

bool Inventory::AddItem(TownItemsRoot root, int quantity) {
  if (RefusedQuantity("AddItem", root, quantity)) return false;
  if (!CanCarry(root)) return false;
  // CanCarry has just proved that the service, the field and the record exist. Without that call,
  // each pointer below would need its own null check.
  Persistent* persistent = Persistent::Instance();
  int* held = HeldValue(persistent->Data().D_Player, root);
  const TownItemsDataRecord* record = CurrentRecord(root);
  // One serum counts for its Power: at base life 100, two serums of Power 15 make 130, before the
  // cut to MaxCarry.
  const std::int64_t perUnit = root == TownItemsRoot::Sierum ? record->Power() : 1;
  std::int64_t value = static_cast<std::int64_t>(*held) + static_cast<std::int64_t>(quantity) * perUnit;
  // A purchase that would overshoot is cut to the maximum; the caller still pays it.
  value = std::min<std::int64_t>(value, record->MaxCarry());
  *held = Clamp32(value);
  eng::Log::Info(std::string(EnumName(root)) + " successully added");
  persistent->SavePlayerData();
  return true;
}

bool Inventory::RemoveItem(TownItemsRoot root, int quantity) {
  if (RefusedQuantity("RemoveItem", root, quantity)) return false;
  if (root == TownItemsRoot::Sierum) return false;
  Persistent* persistent = Persistent::Instance();
  if (!persistent) return false;
  int* held = HeldValue(persistent->Data().D_Player, root);
  if (!held) return false;
  const std::int64_t value = static_cast<std::int64_t>(*held) - quantity;
  // Taking 3 from 2 is refused whole, not cut to 0; taking 2 from 2 leaves 0 and succeeds.
  if (value < 0) return false;
  *held = Clamp32(value);
  eng::Log::Info(std::string(EnumName(root)) + " successully removed");
  persistent->SavePlayerData();
  return true;
}
