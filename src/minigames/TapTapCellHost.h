#pragma once
// What a cell of the tap-the-treasures grid asks of its game (TapTapPopup
// implements it): the picture of a type, whether time is up, and the tap's
// coins. The cell includes only this, not the game's dialog.

#include <string>

#include "minigames/TapTapRules.h"

class TapTapCellHost {
 public:
  using ETapTileType = TapTapRules::ETapTileType;

  // Seconds between two changes of a cell.
  static constexpr float RotSpeed = 0.75f;
  // The picture of a type, by path (for a cell outside a game).
  static std::string SpritePath(ETapTileType type);

  virtual ~TapTapCellHost() = default;
  virtual const std::string& SpriteFor(ETapTileType type) const = 0;
  virtual bool TimeIsUp() const = 0;
  virtual void AddCoins(ETapTileType type) = 0;
};
