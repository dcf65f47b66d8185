/*
 * Maps a tile type to the path of its picture; None, like a value outside the enum, falls through
 * to the TapNone picture.
 */
#include "minigames/TapTapCellHost.h"

std::string TapTapCellHost::SpritePath(ETapTileType type) {
  switch (type) {
    case ETapTileType::Skull:
      return "Textures/UI/TapTap/TapSkull";
    case ETapTileType::Coin:
      return "Textures/UI/TapTap/TapCoin";
    case ETapTileType::Nugget:
      return "Textures/UI/TapTap/TapNugget";
    case ETapTileType::Gem:
      return "Textures/UI/TapTap/TapGem";
    case ETapTileType::None:
      break;
  }
  return "Textures/UI/TapTap/TapNone";
}
