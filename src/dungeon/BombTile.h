#pragma once
// A bomb: revealing it arms a countdown that runs only while no dialog is open
// and ends in one explosion. Leaving the floor first avoids it.

#include "dungeon/Tile.h"

class BombTile : public Tile {
 public:
  using Tile::Tile;

  void Setup(TileTypes tileType) override;
  void Reveal() override;
  void OnTileTappedWhenRevealed() override;
  void StopCountdown();

  int Timer() const { return _timer; }
  int CurrentTimer() const { return _currentTimer; }
  int DamageInflicted() const { return _damageInflicted; }
  bool Exploded() const { return _exploded; }

  static void OpenBombMessage(int damage);

 private:
  eng::Routine StartCountdown();
  void Explode();

  int _timer = 45;
  int _currentTimer = 0;
  int _damageInflicted = 20;
  bool _exploded = false;
};
