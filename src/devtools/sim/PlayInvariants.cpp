/*
 * Tests the running game against its own rules and turns each breach into a line of text through
 * Fail. The board check folds the tiles into 64-bit masks, one bit per place in the engine's tile
 * list, and keeps the neighbour masks and its last findings between calls. The descent and save
 * checks keep nothing: they compare numbers with their limits, and the save check also reads the
 * stored data back to compare it with the live data. A breach doesn't stop play; it shows only in
 * the failure count and the kept lines, which start with the context set beforehand.
 */
#include "devtools/sim/PlayInvariants.h"

#include <algorithm>
#include <array>
#include <bit>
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

// The count goes on after the texts stop: 500 breaches leave a count of 500 and 20 lines. The
// context is joined on here, so a later SetContext leaves the kept lines as they were.
void PlayInvariants::Fail(const std::string& what) {
  ++_failures;
  if (_first.size() < kKept) _first.push_back(_context.empty() ? what : _context + ": " + what);
}

void PlayInvariants::CheckBoard(const DungeonEngine& engine) {
  static_assert(DungeonEngine::_maxTiles <= 64, "one bit per cell");
  using Bits = std::uint64_t;
  const auto& tiles = engine.ListOfTiles();
  // A 65th tile would need a shift by 64, which is undefined for a 64-bit value, so a larger board
  // is reported and not examined further.
  if (tiles.size() > 64) {
    Fail("the board has " + std::to_string(tiles.size()) + " cells");
    return;
  }
  // The board says when its tiles or places changed (a new floor may reuse the
  // freed cells' addresses, so the tiles alone would not tell).
  const bool same = engine.BoardVersion() != 0 && engine.BoardVersion() == _boardVersion &&
                    tiles.size() == _boardTiles.size();
  // Most decisions wait for the game to move on (a fight's turn, a dialog's
  // opening): with the same board and none of its tiles made, freed or changed
  // since the last check, the rule holds or breaks exactly as it did then, and is
  // reported so.
  if (same && Tile::StateChanges() == _boardStates) {
    // Replayed findings pass through Fail again, so one breach that lasts for ten checks counts
    // ten times.
    for (const std::string& broken : _boardBroken) Fail(broken);
    return;
  }
  _boardStates = Tile::StateChanges();
  _boardBroken.clear();
  // A change of state alone keeps the neighbour masks and only rereads the cells. A board version
  // of 0 never counts as the same, so it rebuilds the masks on each full check.
  if (!same) {
    _boardVersion = engine.BoardVersion();
    _boardTiles.assign(tiles.begin(), tiles.end());
    _neighbours.clear();
    for (const Tile* tile : tiles) {
      Bits around = 0;
      for (const Tile* n : engine.GetListOfSurroundingTilesName(tile)) {
        // A neighbour becomes the bit of its place in the list: the tile at place 5 sets 1 << 5,
        // which is 32. One that isn't in the list is left out.
        const auto at = std::find(_boardTiles.begin(), _boardTiles.end(), n);
        if (at != _boardTiles.end()) around |= Bits{1} << (at - _boardTiles.begin());
      }
      _neighbours.push_back(around);
    }
  }
  // Every cell's state is read once, into one bit per cell; the rules are then
  // worked out for all cells at once, and only a broken one is looked at again.
  Bits walls = 0;
  Bits revealed = 0;
  Bits locked = 0;
  Bits guarding = 0;  // revealed living enemies
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    const Tile* tile = tiles[i];
    const Bits bit = Bits{1} << i;
    if (tile->TileType() == TileTypes::Wall) walls |= bit;
    if (tile->IsLocked()) locked |= bit;
    if (tile->IsRevealed()) {
      revealed |= bit;
      if (tile->IsAliveEnemy()) guarding |= bit;
    }
  }
  const Bits opened = revealed & ~guarding;
  // A full board of 64 needs its own case because shifting by 64 is undefined. With 3 tiles the
  // mask is (1 << 3) - 1 = 7.
  const Bits all = tiles.size() == 64 ? ~Bits{0} : (Bits{1} << tiles.size()) - 1;
  const Bits hidden = all & ~revealed & ~walls;
  Bits guarded = 0;
  Bits besideOpened = 0;
  // Clearing the lowest set bit each round visits the hidden cells only: 1100 becomes 1000, then
  // 0.
  for (Bits left = hidden; left != 0; left &= left - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(left));
    const Bits bit = Bits{1} << i;
    if ((_neighbours[i] & guarding) != 0) guarded |= bit;
    if ((_neighbours[i] & opened) != 0) besideOpened |= bit;
  }
  const Bits revealedWalls = walls & revealed;
  // An enemy outranks an opened cell: a hidden cell beside both must be locked, which is why the
  // next mask leaves guarded cells out.
  const Bits openBesideEnemy = guarded & ~locked;
  const Bits lockedBesideOpened = hidden & ~guarded & besideOpened & locked;
  // Reported cell by cell in the board's order.
  for (Bits broken = revealedWalls | openBesideEnemy | lockedBesideOpened; broken != 0; broken &= broken - 1) {
    const auto i = static_cast<std::size_t>(std::countr_zero(broken));
    const Bits bit = Bits{1} << i;
    const Tile* tile = tiles[i];
    // The three masks can't overlap, so a cell gives at most one message.
    if ((revealedWalls & bit) != 0) _boardBroken.push_back("wall " + tile->CellName() + " is revealed");
    if ((openBesideEnemy & bit) != 0) _boardBroken.push_back("cell " + tile->CellName() + " is open beside a living enemy");
    if ((lockedBesideOpened & bit) != 0) {
      _boardBroken.push_back("cell " + tile->CellName() + " stays locked beside an opened cell");
    }
  }
  for (const std::string& broken : _boardBroken) Fail(broken);
}

// Both ends are allowed: with a base life of 10, 0 and 10 pass while -1 and 11 fail.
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
  // These six limits come from the inventory; without one they are skipped and the checks below
  // still run.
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
    // An unknown name and a missing record both end as null, and the kill comparison is skipped
    // because it needs the record.
    const EnemyDataRecord* enemy = id ? GetRecord(*id) : nullptr;
    if (enemy == nullptr) {
      Fail("bounty for an unknown enemy " + bounty.D_Key);
    } else if (bounty.D_CollectedCount > 0 &&
               bounty.D_BountyCount < BountyProgress::TargetFor(*enemy, bounty.D_CollectedCount - 1)) {
      // Targets count from zero: a bounty collected twice must have at least the kills of
      // TargetFor(enemy, 1).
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
    // Both sides are copies, so clearing the scroll counts leaves the game's own data alone.
    GameData file = *stored;
    for (PlayerData* p : {&live.D_Player, &file.D_Player}) {
      p->ScrollCount_Vampirism = p->ScrollCount_Healing = p->ScrollCount_Fire = p->ScrollCount_Ice = 0;
      p->ScrollCount_Portal = p->ScrollCount_Vision = p->ScrollCount_Strenght = p->ScrollCount_Gold = 0;
    }
    // One message covers any difference and doesn't name the field.
    if (!(live == file)) Fail("the save file differs from the game's data");
  }
}

