#pragma once
// Where the board opens from, 3 seconds after the floor starts, and the way back
// to the map.

#include "dungeon/Tile.h"

class EntranceTile : public Tile {
 public:
  explicit EntranceTile(CellParts parts);

  void Setup(TileTypes tileType) override;
  // Waits 3 seconds, then unlocks and reveals the entrance.
  void SetupAsEntrance();
  void OnTileTappedWhenRevealed() override;
  // The leave-to-map confirmation.
  static void OnMainMenuButtonClick();

  static constexpr float kOpenDelaySeconds = 3.0f;

 private:
  static void UserConfirmedExitToMainMenu();
  eng::Routine OpenAfterDelay();
};
