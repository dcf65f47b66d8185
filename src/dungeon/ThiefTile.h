#pragma once
// A thief: revealing it takes every revealed treasure and scroll not yet picked up.

#include "dungeon/Tile.h"

class ThiefTile : public Tile {
 public:
  using Tile::Tile;

  void Setup(TileTypes tileType) override;
  void Reveal() override;
  void OnTileTappedWhenRevealed() override;

  static void OpenThiefMessage();
};
