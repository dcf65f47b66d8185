/*
 * Turns a draw into a cell type through rising bounds and keeps the running total that taps raise
 * or clear.
 */
#include "minigames/TapTapRules.h"

// The first bound above the draw decides, so 59 is a skull and 60 a coin. A negative draw gives
// None.
TapTapRules::ETapTileType TapTapRules::TypeForDraw(int draw) {
  if (draw < 30) return ETapTileType::None;
  if (draw < 60) return ETapTileType::Skull;
  if (draw < 75) return ETapTileType::Coin;
  if (draw < 90) return ETapTileType::Nugget;
  return ETapTileType::Gem;
}

TapTapRules::TapOutcome TapTapRules::AddCoins(ETapTileType type) {
  switch (type) {
    case ETapTileType::Skull:
      _collectedCoins = 0;
      return TapOutcome::Skull;
    case ETapTileType::Coin:
      _collectedCoins += _coinValue;
      return TapOutcome::Treasure;
    case ETapTileType::Nugget:
      _collectedCoins += _nuggetValue;
      return TapOutcome::Treasure;
    case ETapTileType::Gem:
      _collectedCoins += _gemValue;
      return TapOutcome::Treasure;
    case ETapTileType::None:
      break;
  }
  return TapOutcome::Nothing;
}
