#pragma once
// A wall: shows its picture from the build on, never counts as revealed, never
// opens its neighbours and can never be tapped.

#include "dungeon/Tile.h"

class WallTile : public Tile {
 public:
  explicit WallTile(CellParts parts);

  void Setup(TileTypes tileType) override;
  void Reveal() override;
  bool IsWall() const override { return true; }
  void OnTileTappedWhenRevealed() override {}
};
