#include "devtools/sim/PlayInvariants.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "data/EnemyDataRecord.h"
#include "data/EnumNames.h"
#include "data/Identifiers.h"
#include "data/ModelManager.h"
#include "data/TownItemsRoot.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/EnemyTile.h"
#include "dungeon/Tile.h"
#include "state/Inventory.h"
#include "state/Persistent.h"
#include "town/BountyProgress.h"

void PlayInvariants::Fail(const std::string& what) {
  ++_failures;
  if (_first.size() < kKept) _first.push_back(_context.empty() ? what : _context + ": " + what);
}

void PlayInvariants::CheckBoard(const DungeonEngine& engine) {
  static_assert(DungeonEngine::_maxTiles <= 64, "one bit per cell");
  const auto& tiles = engine.ListOfTiles();
  if (tiles.size() > 64) {
    Fail("the board has " + std::to_string(tiles.size()) + " cells");
    return;
  }
  // The board says when its tiles or places changed (a new floor may reuse the
  // freed cells' addresses, so the tiles alone would not tell).
  const bool same = engine.BoardVersion() != 0 && engine.BoardVersion() == _boardVersion &&
                    tiles.size() == _boardTiles.size();
  if (!same) {
    _boardVersion = engine.BoardVersion();
    _boardTiles.assign(tiles.begin(), tiles.end());
    _neighbours.clear();
    for (const Tile* tile : tiles) {
      std::uint64_t around = 0;
      for (const Tile* n : engine.GetListOfSurroundingTilesName(tile)) {
        const auto at = std::find(_boardTiles.begin(), _boardTiles.end(), n);
        if (at != _boardTiles.end()) around |= std::uint64_t{1} << (at - _boardTiles.begin());
      }
      _neighbours.push_back(around);
    }
  }
  // Each cell's state read once for this check: the opened cells, and the
  // revealed living enemies that guard theirs.
  std::uint64_t opened = 0;
  std::uint64_t guarding = 0;
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    if (tiles[i]->IsRevealed()) (tiles[i]->IsAliveEnemy() ? guarding : opened) |= std::uint64_t{1} << i;
  }
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile* tile = tiles[i];
    if (tile->TileType() == TileTypes::Wall) {
      if (tile->IsRevealed()) Fail("wall " + tile->CellName() + " is revealed");
      continue;
    }
    if (tile->IsRevealed()) continue;
    const bool guarded = (_neighbours[i] & guarding) != 0;
    if (guarded && !tile->IsLocked()) Fail("cell " + tile->CellName() + " is open beside a living enemy");
    if (!guarded && (_neighbours[i] & opened) != 0 && tile->IsLocked()) {
      Fail("cell " + tile->CellName() + " stays locked beside an opened cell");
    }
  }
}

void PlayInvariants::CheckDescent(const Persistent& game) {
  const int life = game.CurrentPlayerLife();
  const int base = game.Data().D_Player.D_PlayerBaseLife;
  if (life < 0 || life > base) Fail("life " + std::to_string(life) + " outside 0.." + std::to_string(base));
}

void PlayInvariants::CheckSave(const Persistent& game) {
  const GameData& data = game.Data();
  const PlayerData& player = data.D_Player;
  auto within = [&](const char* what, int value, int low, int high) {
    if (value < low || value > high) {
      Fail(std::string(what) + " " + std::to_string(value) + " outside " + std::to_string(low) + ".." +
           std::to_string(high));
    }
  };
  within("coins", player.D_PlayerCoins, 0, 1 << 30);
  const Inventory* inventory = Inventory::Instance();
  if (inventory != nullptr) {
    within("potions", player.D_PlayerPotions, 0, inventory->GetMaxCarry(TownItemsRoot::Potion));
    within("tonics", player.D_PlayerTonics, 0, inventory->GetMaxCarry(TownItemsRoot::Tonic));
    within("stones", player.D_PlayerStones, 0, inventory->GetMaxCarry(TownItemsRoot::Stone));
    within("attack", player.D_PlayerAttack, 1, inventory->GetMaxCarry(TownItemsRoot::Sword));
    within("defence", player.D_PlayerDefense, 0, inventory->GetMaxCarry(TownItemsRoot::Shield));
    within("base life", player.D_PlayerBaseLife, 1, inventory->GetMaxCarry(TownItemsRoot::Sierum));
  }
  const TownData& town = data.D_Town;
  for (int level : {town.D_AlchemistLevel, town.D_BlacksmithLevel, town.D_HunterLevel, town.D_WizardLevel}) {
    within("building level", level, 1, 5);
  }
  const std::array<const TheDungeonData*, 5> dungeons{&data.D_Dungeons.D_HauntedHouse, &data.D_Dungeons.D_Caves,
                                                       &data.D_Dungeons.D_Volcano, &data.D_Dungeons.D_Prisons,
                                                       &data.D_Dungeons.D_Abyss};
  for (const TheDungeonData* dungeon : dungeons) {
    within("difficulty", dungeon->D_Difficulty, 1, 5);
    within("portal depth", dungeon->D_PortalDepth, 1, 1000);
  }
  for (const BountyData& bounty : data.D_Bounties) {
    within("bounties collected", bounty.D_CollectedCount, 0, town.D_HunterLevel);
    const auto id = EnumFromName<EnemyDataIdentifier>(bounty.D_Key);
    const EnemyDataRecord* enemy = id ? GetRecord(*id) : nullptr;
    if (enemy == nullptr) {
      Fail("bounty for an unknown enemy " + bounty.D_Key);
    } else if (bounty.D_CollectedCount > 0 &&
               bounty.D_BountyCount < BountyProgress::TargetFor(*enemy, bounty.D_CollectedCount - 1)) {
      Fail("bounty " + bounty.D_Key + " collected " + std::to_string(bounty.D_CollectedCount) + " times for " +
           std::to_string(bounty.D_BountyCount) + " kills");
    }
  }
  std::string why;
  const auto stored = game.ReadSavedData(&why);
  if (!stored) {
    Fail("the save file cannot be read back: " + why);
  } else {
    // Scroll counts live for one descent only: the title scene clears them
    // after the scene change has saved.
    GameData live = data;
    GameData file = *stored;
    for (PlayerData* p : {&live.D_Player, &file.D_Player}) {
      p->ScrollCount_Vampirism = p->ScrollCount_Healing = p->ScrollCount_Fire = p->ScrollCount_Ice = 0;
      p->ScrollCount_Portal = p->ScrollCount_Vision = p->ScrollCount_Strenght = p->ScrollCount_Gold = 0;
    }
    if (!(live == file)) Fail("the save file differs from the game's data");
  }
}

