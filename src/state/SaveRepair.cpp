/*
 * Walks a loaded tree once and changes it in place, bringing each number it checks into a fixed
 * range. The numeric fixes go through two small lambdas, one working out the nearest bound and the
 * other writing and logging. Talents need two passes of their own, because a misplaced one may
 * belong in a slot that another still holds. Nothing is saved here; the caller decides what
 * happens to the repaired tree.
 */
#include "state/SaveRepair.h"

#include <algorithm>
#include <array>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "state/TalentsManager.h"

namespace {
constexpr int kMaxDifficulty = 5;
constexpr int kMaxBuildingLevel = 5;
constexpr int kMaxCollectedBounties = 5;
constexpr int kMaxPlayerStat = SaveRepair::MaxPlayerStat;
constexpr int kMaxPortalDepth = SaveRepair::MaxPortalDepth;
}  // namespace

// Values that later rules index with or count down from; a hand-edited or old
// file holding one out of range would break them, so it is brought to the
// nearest value they can work with.
void SaveRepair::Repair(GameData& data) {
  auto repair = [](int& value, int fixed, const std::string& field) {
    // A value already in range returns before the log line, so an intact save passes through
    // silently.
    if (value == fixed) return;
    eng::Log::Warning("Save data repaired: " + field + " was " + std::to_string(value) + ", now " +
                      std::to_string(fixed));
    value = fixed;
  };
  auto clampTo = [&](int& value, int low, int high, const std::string& field) {
    // A difficulty of 9 becomes 5 and one of 0 becomes 1, while 3 clamps to itself and is left
    // alone.
    repair(value, std::clamp(value, low, high), field);
  };

  // The pointers lead into the caller's tree, so a repair through them lands there. The table
  // serves twice, for the difficulties here and for the portal depths further down.
  const std::array<std::pair<TheDungeonData*, const char*>, 5> dungeons{{
      {&data.D_Dungeons.D_HauntedHouse, "D_HauntedHouse"},
      {&data.D_Dungeons.D_Caves, "D_Caves"},
      {&data.D_Dungeons.D_Volcano, "D_Volcano"},
      {&data.D_Dungeons.D_Prisons, "D_Prisons"},
      {&data.D_Dungeons.D_Abyss, "D_Abyss"},
  }};
  for (auto& [dungeon, name] : dungeons) {
    clampTo(dungeon->D_Difficulty, 1, kMaxDifficulty, std::string(name) + ".D_Difficulty");
  }

  TownData& town = data.D_Town;
  clampTo(town.D_AlchemistLevel, 1, kMaxBuildingLevel, "D_AlchemistLevel");
  clampTo(town.D_BlacksmithLevel, 1, kMaxBuildingLevel, "D_BlacksmithLevel");
  clampTo(town.D_HunterLevel, 1, kMaxBuildingLevel, "D_HunterLevel");
  clampTo(town.D_WizardLevel, 1, kMaxBuildingLevel, "D_WizardLevel");

  // The order matters: tier n is looked up at index n - 1.
  const std::array<std::pair<int*, const char*>, 5> tiers{{
      {&town.D_TalentLevelOne, "D_TalentLevelOne"},
      {&town.D_TalentLevelTwo, "D_TalentLevelTwo"},
      {&town.D_TalentLevelThree, "D_TalentLevelThree"},
      {&town.D_TalentLevelFour, "D_TalentLevelFour"},
      {&town.D_TalentLevelFive, "D_TalentLevelFive"},
  }};
  // A talent in the wrong slot moves to its own tier's slot when that is
  // free; the repair never invents a talent the player did not choose.
  std::vector<std::pair<int, const char*>> misplaced;
  // The first pass empties every wrongly filled slot before anything is placed, so two swapped
  // talents both get home. With talent 4 in slot one and talent 0 in slot two, both slots become
  // -1; then 4 goes to slot two (4 / 3 + 1 = 2) and 0 to slot one.
  for (int tier = 1; tier <= 5; ++tier) {
    auto& [slot, name] = tiers[static_cast<std::size_t>(tier - 1)];
    if (*slot == -1 || TalentsManager::TierOf(*slot) == tier) continue;
    // Tier 0 means the index is no talent at all, such as 15 or -2. It is dropped here, so the
    // second pass can subtract 1 from a tier without going below index 0.
    if (TalentsManager::TierOf(*slot) == 0) {
      repair(*slot, -1, name);
      continue;
    }
    misplaced.emplace_back(*slot, name);
    *slot = -1;
  }
  for (auto& [chosen, from] : misplaced) {
    auto& [ownSlot, ownName] = tiers[static_cast<std::size_t>(TalentsManager::TierOf(chosen) - 1)];
    // When two misplaced talents share a tier, the one from the lower slot wins. Talents 3 and 4
    // found in slots one and three both belong in slot two: 3 takes it and 4 is lost.
    if (*ownSlot == -1) {
      *ownSlot = chosen;
      eng::Log::Warning(std::string("Save data repaired: talent ") + std::to_string(chosen) + " moved from " + from +
                        " to " + ownName);
    } else {
      eng::Log::Warning(std::string("Save data repaired: ") + from + " held talent " + std::to_string(chosen) +
                        " of another tier whose slot is taken, now -1");
    }
  }

  PlayerData& player = data.D_Player;
  const std::array<std::pair<int*, const char*>, 11> counts{{
      {&player.D_PlayerPotions, "D_PlayerPotions"},
      {&player.D_PlayerTonics, "D_PlayerTonics"},
      {&player.D_PlayerStones, "D_PlayerStones"},
      {&player.ScrollCount_Vampirism, "ScrollCount_Vampirism"},
      {&player.ScrollCount_Healing, "ScrollCount_Healing"},
      {&player.ScrollCount_Fire, "ScrollCount_Fire"},
      {&player.ScrollCount_Ice, "ScrollCount_Ice"},
      {&player.ScrollCount_Portal, "ScrollCount_Portal"},
      {&player.ScrollCount_Vision, "ScrollCount_Vision"},
      {&player.ScrollCount_Strenght, "ScrollCount_Strenght"},
      {&player.ScrollCount_Gold, "ScrollCount_Gold"},
  }};
  // Counts have a floor but no cap: -3 becomes 0 and a huge stock stays.
  for (auto& [count, name] : counts) repair(*count, std::max(*count, 0), name);
  clampTo(player.D_PlayerCoins, 0, INT_MAX, "D_PlayerCoins");
  clampTo(player.D_PlayerDefense, 0, kMaxPlayerStat, "D_PlayerDefense");
  clampTo(player.D_PlayerBaseLife, 1, kMaxPlayerStat, "D_PlayerBaseLife");
  // Attack may be negative, unlike defence, so its range is the same on both sides of zero.
  clampTo(player.D_PlayerAttack, -kMaxPlayerStat, kMaxPlayerStat, "D_PlayerAttack");

  for (auto& [dungeon, name] : dungeons) {
    clampTo(dungeon->D_PortalDepth, 1, kMaxPortalDepth, std::string(name) + ".D_PortalDepth");
  }
  for (BountyData& bounty : data.D_Bounties) {
    clampTo(bounty.D_BountyCount, 0, INT_MAX, bounty.D_Key + ".D_BountyCount");
    clampTo(bounty.D_CollectedCount, 0, kMaxCollectedBounties, bounty.D_Key + ".D_CollectedCount");
  }
}

