#pragma once
// A quest cell: its first tap once revealed starts one of the three minigames.

#include "dungeon/Tile.h"

class QuestTile : public Tile {
 public:
  using Tile::Tile;

  void Setup(TileTypes tileType) override;
  void OnTileTappedWhenRevealed() override;
  bool QuestStarted() const { return _questStarted; }

 private:
  bool _questStarted = false;
};
