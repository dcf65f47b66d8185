/*
 * Holds one scroll record and whether the scroll has left the cell, through a tap or a thief.
 */
#pragma once
// A cell holding a scroll; scrolls have no carry limit.

#include "dungeon/Tile.h"

class ScrollDataRecord;

class ScrollTile : public Tile {
 public:
  using Tile::Tile;

  void Setup(TileTypes tileType) override;
  void OnTileTappedWhenRevealed() override;
  void Steal();

  // The class keyword is needed because this method hides the type's name.
  const class ScrollDataRecord* ScrollDataRecord() const { return _scrollDataRecord; }
  void SetScrollDataRecord(const class ScrollDataRecord* record) { _scrollDataRecord = record; }
  bool Collected() const { return _collected; }

 private:
  void CollectScroll();

  const class ScrollDataRecord* _scrollDataRecord = nullptr;
  bool _collected = false;
};
