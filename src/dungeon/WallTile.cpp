/*
 * Builds a cell that shows its wall picture at once and then ignores the player. Setup stores the
 * current dungeon's wall texture before calling Reveal, which reads it back.
 */
#include "dungeon/WallTile.h"

#include "data/Identifiers.h"
#include "dungeon/Dungeons.h"
#include "dungeon/TileElements.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

WallTile::WallTile(CellParts parts) : Tile(parts) {
  _bounceWhenUnlocked = false;
  _showsLockIcon = false;
}

void WallTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  _bounceWhenUnlocked = false;
  const DungeonDataIdentifier dungeon = Dungeons::ConvertToIdentifier(Dungeons::CurrentDungeonType());
  StoreTileTexture(std::string(EnumName(dungeon)) + "Wall", "Dungeons");
  ForceUnlock();
  Reveal();
}

// Replaces the base reveal without calling it, so none of the steps an ordinary cell takes when
// opened are run.
void WallTile::Reveal() {
  if (_tileImage != nullptr) {
    _tileImage->SetTexture(TileTexture());
    _tileImage->SetColor(eng::Color::White());
    _tileImage->SetEnabled(true);
  }
  if (Elements() != nullptr) Elements()->HideLockIcon();
  if (_tileButton != nullptr) _tileButton->SetInteractable(false);
  StopBounce();
}
