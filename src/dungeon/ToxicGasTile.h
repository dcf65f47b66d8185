#pragma once
// Toxic gas: once revealed it hurts the player every few dialog-free seconds
// until the floor is left.

#include "dungeon/Tile.h"

class ToxicGasTile : public Tile {
 public:
  using Tile::Tile;

  void Setup(TileTypes tileType) override;
  void Reveal() override;
  void OnTileTappedWhenRevealed() override;
  void OnPopupOpen(BasePopup* popup) override;
  void OnPopupClose(BasePopup* popup) override;
  void StopCountdown();

  int Timer() const { return _timer; }
  int CurrentTimer() const { return _currentTimer; }
  int DamageInflicted() const { return _damageInflicted; }

  static void OpenGasMessage(int damage);

 private:
  eng::Routine StartCountdown();

  int _timer = 7;
  int _currentTimer = 0;
  int _damageInflicted = 1;
};
