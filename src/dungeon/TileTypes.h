/*
 * Ties each kind's fixed number to its spelled name, so that the generic enum helpers can go
 * between value and text.
 */
#pragma once
// The eleven kinds of board cell; each kind has its own tile class.

#include "data/EnumNames.h"

enum class TileTypes : int {
  Empty = 0,
  Enemy = 1,
  Treasure = 2,
  Quest = 3,
  Entrance = 4,
  Scroll = 5,
  Exit = 6,
  Wall = 7,
  Bomb = 8,
  ToxicGas = 9,
  Thief = 10,
};

template <>
struct EnumNameTable<TileTypes> {
  // A new kind needs an enumerator above, a row here and a larger count.
  static constexpr EnumEntries<TileTypes, 11> entries{{
      {TileTypes::Empty, "Empty"},
      {TileTypes::Enemy, "Enemy"},
      {TileTypes::Treasure, "Treasure"},
      {TileTypes::Quest, "Quest"},
      {TileTypes::Entrance, "Entrance"},
      {TileTypes::Scroll, "Scroll"},
      {TileTypes::Exit, "Exit"},
      {TileTypes::Wall, "Wall"},
      {TileTypes::Bomb, "Bomb"},
      {TileTypes::ToxicGas, "ToxicGas"},
      {TileTypes::Thief, "Thief"},
  }};
};
