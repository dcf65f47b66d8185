#pragma once
// Builds the board of one floor and owns it while it is played: 40 cells from a
// layout (entrance, stairs, boss, walls) and random draws within the dungeon's
// quotas, the typed lists of tiles, and the neighbour query every lock and
// unlock rule asks.

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "dungeon/DungeonBoardLink.h"
#include "dungeon/DungeonCellPool.h"
#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/Tile.h"
#include "dungeon/TileTypes.h"
#include "engine/scene/Node.h"
#include "engine/ui/Texture.h"

class BombTile;
class DungeonHUD;
class EnemyDataRecord;
class EnemyStatsSO;
class EnemyTile;
class EntranceTile;
class ScrollTile;
class Tile;
class ToxicGasTile;
class TreasureTile;

class DungeonEngine : public eng::Node, public DungeonBoardLink {
 public:
  using TileTypes = ::TileTypes;

  static constexpr int _maxTiles = 40;
  static constexpr int kColumns = 5;
  static constexpr int kRows = 8;
  // Board geometry in the grid's own space (cells square and evenly spaced).
  static constexpr float kCellSize = 180.0f;
  static constexpr float kCellSpacing = 10.0f;
  // The board's top edge on the canvas.
  static constexpr float kBoardTop = 200.0f;

  DungeonEngine();
  ~DungeonEngine() override;

  static DungeonEngine* Instance();

  // Builds the floor; does nothing without the game-state service.
  void Init();
  // The kind of one free cell against the counters so far (which it does not change).
  TileTypes PickTileToPlace() const;
  // Gives the cell the tile class of the kind, counts it and sets it up.
  Tile* AssignTypeToTile(eng::Node* cell, TileTypes type);
  // The tiles within one cell spacing of this one: its orthogonal neighbours.
  std::vector<Tile*> GetListOfSurroundingTilesName(const Tile* revealedTile) const override;
  const std::vector<Tile*>* KnownNeighbours(const Tile* tile) const override;
  // Stops every bomb's and then every gas cell's countdown.
  void StopAllTimers() override;
  // Developer tools: gives cell `index` a fresh, hidden and locked tile of another
  // kind (the typed lists follow, in cell order). nullptr for a bad index.
  Tile* ReplaceTile(int index, TileTypes kind);

  // While the floor's scene closes: hands the cells to the pool for the next floor
  // (DungeonCellPool), their tiles freed. The board is empty afterwards.
  void KeepCells();

  bool IsBossDepth() const;
  bool HasTreasures() const;

  DungeonHUD* HUD() const { return _HUD; }
  // A template so the display's type is complete only where it is set (the
  // scene): the board itself sees the display only as a DungeonDisplayLink.
  template <class Display>
  void SetHUD(Display* hud) {
    _HUD = hud;
    _display = hud;
  }
  const ::EnemyStatsSO& EnemyStatsSO() const override;
  const std::vector<const EnemyDataRecord*>& FloorEnemies() const override;
  void SetEnemyStatsSO(const ::EnemyStatsSO* so) { _enemyStatsSO = so; }
  // The container the cells are laid out in (set by the scene before Init).
  void SetGrid(eng::Node* grid) { _grid = grid; }
  eng::Node* Grid() const { return _grid; }
  void SetAltFogTexture(std::shared_ptr<eng::Texture> texture) { _altFogTexture = std::move(texture); }

  const std::vector<Tile*>& ListOfTiles() const { return _listOfTiles; }
  const std::vector<EnemyTile*>& ListOfEnemiesTiles() const { return _listOfEnemiesTiles; }
  const std::vector<TreasureTile*>& ListOfTreasureTiles() const override { return _listOfTreasureTiles; }
  const std::vector<ScrollTile*>& ListOfScrollTiles() const override { return _listOfScrollTiles; }
  const std::vector<ToxicGasTile*>& ListOfToxicGasTiles() const { return _listOfToxicGasTiles; }
  const std::vector<BombTile*>& ListOfBombTiles() const { return _listOfBombTiles; }
  EntranceTile* Entrance() const { return _entrance; }
  const std::vector<eng::Node*>& Cells() const { return _cells; }
  // Changes whenever the board's tiles or places may have (a build, a replaced
  // tile), and is never the same for two boards of one run.
  std::uint64_t BoardVersion() const { return _boardVersion; }

  int EnemiesPlaced() const { return _enemiesPlaced; }
  int TreasuresPlaced() const { return _treasuresPlaced; }
  int QuestsPlaced() const { return _questsPlaced; }
  int ScrollsPlaced() const { return _scrollsPlaced; }
  float SideTileDistance() const { return _sideTileDistance; }
  bool IsBuilt() const { return _built; }

  // Every maximal run of decimal digits is one wall cell index.
  static std::vector<int> ParseWallCode(std::string_view code);
  // The centre of cell `index` in the grid's space.
  static eng::Vec2 CellCenter(int index);

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;

 public:
  bool RelayPopupsTo(Tile* tile) override;
  void StopRelayingPopupsTo(const Tile* tile) override;

 private:
  void StopRelayingPopups();

 private:
  eng::Node* CreateCell(int index, DungeonCellPool::Pictures& pictures);
  Tile* AssignTypeToTile(const Tile::CellParts& parts, TileTypes type);
  // The lock mark is clear only where it tells the player something: on a
  // locked cell at the edge of the opened area (held by an enemy). Deep in the
  // fog every cell is locked, and there the mark stays faint.
  void RefreshLockMarks();
  void RebuildTypedLists();
  // Works out every tile's neighbours once the board's places are fixed (and
  // again when a tile is replaced): play asks for them at every reveal.
  void RebuildNeighbours();

  eng::Node* _grid = nullptr;
  DungeonHUD* _HUD = nullptr;
  DungeonDisplayLink* _display = nullptr;
  std::shared_ptr<eng::Texture> _altFogTexture;
  // The fog every hidden cell of this floor wears.
  std::shared_ptr<eng::Texture> _floorFog;
  // Held while the floor lives (see TileElements::LoadPictures).
  std::vector<std::shared_ptr<eng::Texture>> _extrasPictures;
  const ::EnemyStatsSO* _enemyStatsSO = nullptr;
  std::vector<eng::Node*> _cells;
  std::vector<Tile::CellParts> _cellParts;
  int _enemiesPlaced = 0;
  int _treasuresPlaced = 0;
  int _questsPlaced = 0;
  int _scrollsPlaced = 0;
  float _sideTileDistance = 0.0f;
  bool _useAltFog = false;
  bool _built = false;
  EntranceTile* _entrance = nullptr;
  std::vector<Tile*> _listOfTiles;
  std::vector<std::vector<Tile*>> _neighbours;
  std::uint64_t _boardVersion = 0;
  // The floor's enemies and what they were worked out for (dungeon, depth,
  // the tables as loaded then).
  mutable std::vector<const EnemyDataRecord*> _floorEnemies;
  mutable bool _floorEnemiesKnown = false;
  mutable int _floorEnemiesDungeon = 0;
  mutable int _floorEnemiesDepth = 0;
  mutable std::uint64_t _floorEnemiesTables = 0;
  // Which cells were revealed when the lock marks were last worked out (they
  // follow from that alone); a value no board has until then.
  std::uint64_t _lockMarksRevealed = ~std::uint64_t{0};
  std::uint64_t _lockMarksRevealChanges = 0;
  // Which cells were told to show a clear mark then.
  std::uint64_t _lockMarksEdges = 0;
  // The tiles that hear of dialogs through the board, in the order they asked
  // (a tile gone leaves a gap); taken only while the cells get their tiles.
  std::vector<Tile*> _popupListeners;
  bool _takingPopupListeners = false;
  PopupsManager* _relayManager = nullptr;
  eng::Event<BasePopup*>::Handle _relayOpenHandle{};
  eng::Event<BasePopup*>::Handle _relayCloseHandle{};
  std::vector<EnemyTile*> _listOfEnemiesTiles;
  std::vector<TreasureTile*> _listOfTreasureTiles;
  std::vector<ScrollTile*> _listOfScrollTiles;
  std::vector<ToxicGasTile*> _listOfToxicGasTiles;
  std::vector<BombTile*> _listOfBombTiles;
};
