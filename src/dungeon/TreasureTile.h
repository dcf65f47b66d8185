#pragma once
// A cell holding a treasure: coins or an item. A revealed treasure is collected
// by a tap while the player can carry it; otherwise it shows the maximum-items
// message and waits.

#include <optional>

#include "data/TownItemsRoot.h"
#include "dungeon/Tile.h"

class TreasureDataRecord;

class TreasureTile : public Tile {
 public:
  using Tile::Tile;

  void Setup(TileTypes tileType) override;
  void Reveal() override;
  void OnTileTappedWhenRevealed() override;
  // Taken by a thief: gone, nothing awarded.
  void Steal();
  // Drawn anew on every call: from round(s) to round(1.5 s) - 1, s = difficulty +
  // (value + dungeon multiplier) + depth; Lucky adds a fifth on top.
  int CalculateValueInCoins() const;
  // Shown exactly while the tile is revealed, not collected and cannot be carried.
  void SetupMaxItemReachedLabel();

  const TreasureDataRecord* TreasureData() const { return _treasureData; }
  void SetTreasureData(const TreasureDataRecord* data) { _treasureData = data; }
  bool Collected() const { return _collected; }

  // The coin value for given inputs (the rule above, with its own draw).
  static int ValueInCoins(int difficulty, int valueInCoins, int dungeonMultiplier, int depth, bool lucky);
  // The Lucky event's bonus: v + a fifth of v, rounded halves to even.
  static int WithLuck(int value);

  static constexpr float kAwardDelaySeconds = 0.2f;
  static constexpr float kStealDelaySeconds = 0.25f;
  static constexpr float kShrinkSeconds = 0.15f;

 private:
  bool CanCarry() const;
  void CollectTreasure();
  void AwardTreasure();

  const TreasureDataRecord* _treasureData = nullptr;
  bool _collected = false;
  // What the treasure is as a carried item, by name: looked up once per record, as
  // the HUD asks whether it still fits after every change to the player's stock.
  mutable const TreasureDataRecord* _itemLookedUpFor = nullptr;
  mutable std::optional<TownItemsRoot> _item;
};
