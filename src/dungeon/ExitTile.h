#pragma once
// The stairs down. Blocked on the boss depth until the dungeon's boss has been
// beaten once.

#include "dungeon/Tile.h"

class ExitTile : public Tile {
 public:
  using Tile::Tile;

  void Setup(TileTypes tileType) override;
  void OnTileTappedWhenRevealed() override;

  bool CanPlayAgain() const { return canPlayAgain; }
  static constexpr float kSoundPauseSeconds = 5.0f;

 private:
  eng::Routine AllowSoundAgain();
  bool canPlayAgain = true;
};
