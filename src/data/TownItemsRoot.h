#pragma once
#include "data/EnumNames.h"

// A shop item family; a shop record belongs to the family its identifier's name begins with.
enum class TownItemsRoot : int {
  Potion = 0,
  Tonic = 1,
  Sierum = 2,
  Shield = 3,
  Sword = 4,
  Stone = 5,
};

template <>
struct EnumNameTable<TownItemsRoot> {
  static constexpr EnumEntries<TownItemsRoot, 6> entries{{
      {TownItemsRoot::Potion, "Potion"},
      {TownItemsRoot::Tonic, "Tonic"},
      {TownItemsRoot::Sierum, "Sierum"},
      {TownItemsRoot::Shield, "Shield"},
      {TownItemsRoot::Sword, "Sword"},
      {TownItemsRoot::Stone, "Stone"},
  }};
};
