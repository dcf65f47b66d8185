#pragma once
// What the floor's tiles and the flow dialogs ask of the board (DungeonEngine
// implements it), reached through dungeon_links::Board() so none of them
// includes the board.

#include <vector>

class EnemyDataRecord;
class EnemyStatsSO;
class ScrollTile;
class Tile;
class TreasureTile;

class DungeonBoardLink {
 public:
  virtual ~DungeonBoardLink() = default;
  virtual std::vector<Tile*> GetListOfSurroundingTilesName(const Tile* revealedTile) const = 0;
  // The same neighbours without a copy, worked out once for the board: nullptr
  // for a tile that is not on it (or while the board is being built).
  virtual const std::vector<Tile*>* KnownNeighbours(const Tile* tile) const = 0;
  virtual const std::vector<TreasureTile*>& ListOfTreasureTiles() const = 0;
  virtual const std::vector<ScrollTile*>& ListOfScrollTiles() const = 0;
  virtual const ::EnemyStatsSO& EnemyStatsSO() const = 0;
  // The enemies (no boss) that can appear on this floor, as
  // Dungeons::GetDungeonEnemiesForDepth(false) lists them, worked out once.
  virtual const std::vector<const EnemyDataRecord*>& FloorEnemies() const = 0;
  // Leaving the floor: every countdown on it stops.
  virtual void StopAllTimers() = 0;
  // The tiles made while the board is built hear of dialogs opening and closing
  // through one listener of the board's, each in the place its own listener
  // would have had. False once the board is built: the tile listens itself.
  virtual bool RelayPopupsTo(Tile* tile) = 0;
  virtual void StopRelayingPopupsTo(const Tile* tile) = 0;
};
