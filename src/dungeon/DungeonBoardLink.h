#pragma once
// What the floor's tiles ask of the board that made them (DungeonEngine
// implements it), reached through dungeon_links::Board() so no tile includes
// the board.

#include <vector>

class EnemyStatsSO;
class ScrollTile;
class Tile;
class TreasureTile;

class DungeonBoardLink {
 public:
  virtual ~DungeonBoardLink() = default;
  virtual std::vector<Tile*> GetListOfSurroundingTilesName(const Tile* revealedTile) const = 0;
  virtual const std::vector<TreasureTile*>& ListOfTreasureTiles() const = 0;
  virtual const std::vector<ScrollTile*>& ListOfScrollTiles() const = 0;
  virtual const ::EnemyStatsSO& EnemyStatsSO() const = 0;
};
