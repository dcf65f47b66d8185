/*
 * Plays a scripted shopper against the live save data, so each step works with the coins the one
 * before left. Bounties are paid first and can fund the rest, potions and tonics come before
 * lasting points, and a building is raised only from what remains. Buy checks the purse against
 * Price, while Held gives the stat that the carrying limits are compared with.
 */
#include "devtools/sim/TownVisit.h"

#include <algorithm>

#include "data/EnemyDataRecord.h"
#include "data/EnumNames.h"
#include "data/RecordsHelper.h"
#include "data/TownBuildingType.h"
#include "data/TownItemsDataRecord.h"
#include "data/TownItemsRoot.h"
#include "state/Inventory.h"
#include "state/PPrefs.h"
#include "state/Persistent.h"
#include "state/TalentsManager.h"
#include "town/BountyProgress.h"
#include "town/TownPrices.h"

namespace {

// Matches on the enemy's enum name; null when no entry has it.
const BountyData* BountyOf(const GameData& data, const EnemyDataRecord& enemy) {
  const std::string_view key = EnumName(enemy.Identifier());
  for (const BountyData& bounty : data.D_Bounties) {
    if (bounty.D_Key == key) return &bounty;
  }
  return nullptr;
}

// Gives -1 for an item without a current record, which Buy refuses. The sword's price follows from
// the present attack, so it is asked anew for each point.
int Price(Persistent& game, TownItemsRoot root) {
  const TownItemsDataRecord* record = Inventory::CurrentRecord(root);
  if (record == nullptr) return -1;
  switch (root) {
    case TownItemsRoot::Sword: return TownPrices::SwordPrice(game.Data().D_Player.D_PlayerAttack, game.GetBuildingLevel(TownBuildingType::Blacksmith));
    case TownItemsRoot::Shield: return TownPrices::ShieldPrice(*record);
    default: return TownPrices::AlchemistPrice(*record);
  }
}

// One press of a shop's buy button: the item is added within its limit, then paid.
bool Buy(Persistent& game, TownItemsRoot root, int& spent) {
  Inventory* inventory = Inventory::Instance();
  // Taken before AddItem, so a sword is paid for at the attack held before the purchase; a refused
  // item costs nothing.
  const int price = Price(game, root);
  if (inventory == nullptr || price < 0 || game.Data().D_Player.D_PlayerCoins < price) return false;
  if (!inventory->AddItem(root, 1)) return false;
  game.ChangeCoinsAmount(-price, true);
  spent += price;
  return true;
}

int Held(const PlayerData& player, TownItemsRoot root) {
  switch (root) {
    case TownItemsRoot::Potion: return player.D_PlayerPotions;
    case TownItemsRoot::Tonic: return player.D_PlayerTonics;
    case TownItemsRoot::Sierum: return player.D_PlayerBaseLife;
    case TownItemsRoot::Shield: return player.D_PlayerDefense;
    case TownItemsRoot::Sword: return player.D_PlayerAttack;
    case TownItemsRoot::Stone: return player.D_PlayerStones;
  }
  return 0;
}

}  // namespace

TownVisit::Receipt TownVisit::Visit() {
  Receipt receipt;
  Persistent& game = *Persistent::Instance();
  GameData& data = game.Data();
  // The town's buildings open on the first visit with coins in the purse.
  if (!PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::TownBuildingsUnlocked)) {
    // The flag stays unset, so the next visit tests the purse again; once it is set, a visit
    // without coins still goes on.
    if (data.D_Player.D_PlayerCoins <= 0) return receipt;
    PPrefs::TriggerFlag(PPrefs::EPlayerPrefCode::TownBuildingsUnlocked);
  }

  // The bounty hunter: every bounty that can be collected, in the table's order.
  const int hunter = game.GetBuildingLevel(TownBuildingType::Hunter);
  for (const EnemyDataRecord* enemy : RecordsHelper::GetAllEnemies()) {
    for (int guard = 0; guard < 5; ++guard) {
      // Built anew on each pass to read the count raised below; the guard caps one enemy at five
      // payments a visit.
      const BountyProgress progress(*enemy, BountyOf(data, *enemy), hunter);
      if (progress.State() != BountyProgress::EBountyState::CanCollect) break;
      const int before = data.D_Player.D_PlayerCoins;
      game.ChangeCoinsAmount(progress.CoinsReward(), false);
      game.IncreaseCollectedBountyCount(enemy->Identifier());
      receipt.bountyCoins += data.D_Player.D_PlayerCoins - before;
    }
  }

  // The wizard: one talent per tier the wizard's level opens.
  const int wizard = game.GetBuildingLevel(TownBuildingType::Wizard);
  bool chose = false;
  for (int tier = 0; tier < static_cast<int>(kTalentChoice.size()); ++tier) {
    const int talent = kTalentChoice[static_cast<std::size_t>(tier)];
    // Three talents share a field: 5 / 3 gives tier field 1, 12 / 3 gives 4. A negative field
    // means no choice yet, so an earlier one is kept.
    int* field = data.D_Town.TalentAtTier(talent / 3);
    if (*field < 0 && TalentsManager::TierOf(talent) <= wizard) {
      *field = talent;
      chose = true;
    }
  }
  if (chose) game.SavePlayerData();

  // The alchemist: a full belt of potions, two tonics.
  const PlayerData& player = data.D_Player;
  Inventory* inventory = Inventory::Instance();
  if (inventory == nullptr) return receipt;
  while (player.D_PlayerPotions < inventory->GetMaxCarry(TownItemsRoot::Potion) &&
         Buy(game, TownItemsRoot::Potion, receipt.spent)) {
  }
  while (player.D_PlayerTonics < std::min(2, inventory->GetMaxCarry(TownItemsRoot::Tonic)) &&
         Buy(game, TownItemsRoot::Tonic, receipt.spent)) {
  }
  // Sword, serum and shield, a point of each in turn while coins last.
  for (bool bought = true; bought;) {
    bought = false;
    // An item that is full or too dear is passed over while the others go on; the rounds end after
    // one that buys nothing.
    for (TownItemsRoot root : {TownItemsRoot::Sword, TownItemsRoot::Sierum, TownItemsRoot::Shield}) {
      if (Held(player, root) < inventory->GetMaxCarry(root) && Buy(game, root, receipt.spent)) {
        bought = true;
        ++(root == TownItemsRoot::Shield ? receipt.shieldPoints : receipt.upgrades);
      }
    }
  }
  // With the kit at this level's limits the next building level is worth its price.
  const bool capped = player.D_PlayerAttack >= inventory->GetMaxCarry(TownItemsRoot::Sword) &&
                      player.D_PlayerDefense + 2 >= inventory->GetMaxCarry(TownItemsRoot::Shield) &&
                      player.D_PlayerBaseLife >= inventory->GetMaxCarry(TownItemsRoot::Sierum);
  // The shield may be two points short: at a limit of 10, a defense of 8 passes and 7 does not.
  if (capped) {
    const TownBuildingType order[] = {TownBuildingType::Blacksmith, TownBuildingType::Alchemist,
                                      TownBuildingType::Hunter, TownBuildingType::Wizard};
    const TownBuildingType* lowest = nullptr;
    for (const TownBuildingType& type : order) {
      if (game.GetBuildingLevel(type) >= TownPrices::kMaxBuildingLevel) continue;
      // The strict comparison leaves a tie to the earlier entry: open levels 2, 1, 1, 2 pick the
      // alchemist.
      if (lowest == nullptr || game.GetBuildingLevel(type) < game.GetBuildingLevel(*lowest)) lowest = &type;
    }
    if (lowest != nullptr) {
      // Read before the level rises, since the cost depends on it. When the lowest building is too
      // dear no other is tried.
      const int cost = TownPrices::LevelUpCost(game.GetBuildingLevel(*lowest));
      if (data.D_Player.D_PlayerCoins >= cost) {
        game.IncreaseBuildingLevel(*lowest);
        game.ChangeCoinsAmount(-cost, true);
        receipt.spent += cost;
        ++receipt.levelsRaised;
        ++receipt.upgrades;
      }
    }
  }
  return receipt;
}
