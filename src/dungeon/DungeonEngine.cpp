/*
 * Lays out a floor of forty cells, puts one tile in each and answers questions about the board
 * during play. Init builds a board once: cells come from the pool or the builder, a layout fixes
 * entrance, exit, boss and walls, and the remaining cells are drawn against running counters.
 * Cells, their parts, tiles and neighbour lists are parallel vectors indexed by board place, and
 * the lookups by index rely on that. Update then keeps the lock marks in step with reveals, and
 * KeepCells hands the cells to the pool as the scene closes. Dialog events reach listed tiles
 * through one shared subscription.
 */
#include "dungeon/DungeonEngine.h"

#include "data/CsvCells.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "data/DungeonDataRecord.h"
#include "data/LayoutDataRecord.h"
#include "data/RecordLookup.h"
#include "dungeon/BombTile.h"
#include "state/DepthEventsManager.h"
#include "dungeon/DungeonCellBuilder.h"
#include "dungeon/DungeonCellPool.h"
#include "dungeon/Dungeons.h"
#include "dungeon/EnemyStatsSO.h"
#include "dungeon/EnemyTile.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/ExitTile.h"
#include "dungeon/QuestTile.h"
#include "dungeon/ScrollTile.h"
#include "dungeon/ThiefTile.h"
#include "dungeon/TileNamesSwitch.h"
#include "dungeon/TileElements.h"
#include "dungeon/ToxicGasTile.h"
#include "dungeon/TreasureTile.h"
#include "dungeon/WallTile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/ui/Button.h"
#include "ui/popups/PopupsManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/TextureStore.h"
#include "state/Persistent.h"

namespace {
// Where a floor starts when the layout table cannot give one (outside the data
// contract, but a floor must still be playable): entrance bottom middle, stairs
// at the top corners.
constexpr int kFallbackEntrance = 37;
constexpr int kFallbackExitOne = 0;
constexpr int kFallbackExitTwo = 4;

// The neighbour lists of the last board freed, for the next board to fill.
std::vector<std::vector<Tile*>>& SpareNeighbourLists() {
  // Allocated once and not freed, so a board destroyed during program exit can still reach it.
  static auto* spare = new std::vector<std::vector<Tile*>>();
  return *spare;
}

// Pads to two characters, so 7 gives "07" and 37 gives "37"; anything outside 0 to 99 is printed
// as it is.
std::string TwoDigits(int index) {
  if (index < 0 || index > 99) return std::to_string(index);
  return {static_cast<char>('0' + index / 10), static_cast<char>('0' + index % 10)};
}
}  // namespace

DungeonEngine::DungeonEngine() : eng::Node("DungeonEngine") {
  eng::SingletonSlot<DungeonEngine>::Set(this);
  eng::SingletonSlot<DungeonBoardLink>::Set(this);
}

DungeonEngine::~DungeonEngine() {
  StopRelayingPopups();
  // Hands over the lists for their allocated room. The tile pointers inside are stale by then, and
  // RebuildNeighbours clears each list before it is used again.
  if (SpareNeighbourLists().empty()) SpareNeighbourLists().swap(_neighbours);
  eng::SingletonSlot<DungeonEngine>::Clear(this);
  eng::SingletonSlot<DungeonBoardLink>::Clear(this);
}

void DungeonEngine::Awake() {
  eng::SingletonSlot<DungeonEngine>::Set(this);
  eng::SingletonSlot<DungeonBoardLink>::Set(this);
}

void DungeonEngine::OnDestroy() { StopRelayingPopups(); }

// Forty tiles each listening to the dialogs cost forty subscriptions a floor and
// forty calls a dialog; the board listens once, where the first tile would have.
bool DungeonEngine::RelayPopupsTo(Tile* tile) {
  // False means the tile was not listed and will hear nothing through the board; outside Init's
  // tile loop that is the answer for any tile.
  if (!_takingPopupListeners || tile == nullptr) return false;
  PopupsManager* manager = PopupsManager::Instance();
  if (manager == nullptr) return false;
  if (_relayManager == nullptr) {
    _relayManager = manager;
    _relayOpenHandle = manager->PopupOpenEvent().Subscribe([this](BasePopup* popup) {
      // The index loop reads the size again at each step, because a listener may blank an entry or
      // empty the list while it is being called; iterators would not survive the list being
      // cleared.
      for (std::size_t i = 0; i < _popupListeners.size(); ++i) {
        if (Tile* listener = _popupListeners[i]) listener->OnPopupOpen(popup);
      }
    });
    _relayCloseHandle = manager->PopupCloseEvent().Subscribe([this](BasePopup* popup) {
      for (std::size_t i = 0; i < _popupListeners.size(); ++i) {
        if (Tile* listener = _popupListeners[i]) listener->OnPopupClose(popup);
      }
    });
  } else if (_relayManager != manager) {
    // The two handles belong to one manager, so a tile that asks under a different one is turned
    // away.
    return false;
  }
  _popupListeners.push_back(tile);
  return true;
}

void DungeonEngine::StopRelayingPopupsTo(const Tile* tile) {
  // The cells ask in board order, one tile each: a tile's place in the list is
  // usually its place on the board.
  const int index = tile != nullptr ? tile->BoardIndex() : -1;
  // Blanks the entry and does not erase it, so the other tiles keep their places and a dispatch in
  // progress skips nobody. With tile 12 in slot 12 this takes one comparison; a tile listed
  // elsewhere is searched for below.
  if (index >= 0 && static_cast<std::size_t>(index) < _popupListeners.size() &&
      _popupListeners[static_cast<std::size_t>(index)] == tile) {
    _popupListeners[static_cast<std::size_t>(index)] = nullptr;
    return;
  }
  std::replace(_popupListeners.begin(), _popupListeners.end(), const_cast<Tile*>(tile), static_cast<Tile*>(nullptr));
}

void DungeonEngine::StopRelayingPopups() {
  // A manager that went first (scene teardown) took its events with it.
  if (_relayManager != nullptr && PopupsManager::Instance() == _relayManager) {
    _relayManager->PopupOpenEvent().Unsubscribe(_relayOpenHandle);
    _relayManager->PopupCloseEvent().Unsubscribe(_relayCloseHandle);
  }
  // Both OnDestroy and the destructor come here; with the manager reset, the second call has
  // nothing to unsubscribe.
  _relayManager = nullptr;
  _popupListeners.clear();
}

DungeonEngine* DungeonEngine::Instance() { return eng::SingletonSlot<DungeonEngine>::Get(); }

const EnemyStatsSO& DungeonEngine::EnemyStatsSO() const {
  return _enemyStatsSO != nullptr ? *_enemyStatsSO : EnemyStatsSO::Shared();
}

std::vector<int> DungeonEngine::ParseWallCode(std::string_view code) {
  // The table loader reads the same code with the same rule.
  return CsvCells::WallCodeIndices(code);
}

// Columns and rows count from 0 with a pitch of 190. Index 37 is column 2, row 7, so its centre is
// (90 + 380, 90 + 1330) = (470, 1420).
eng::Vec2 DungeonEngine::CellCenter(int index) {
  const int column = index % kColumns;
  const int row = index / kColumns;
  const float pitch = kCellSize + kCellSpacing;
  return {kCellSize * 0.5f + static_cast<float>(column) * pitch, kCellSize * 0.5f + static_cast<float>(row) * pitch};
}

// Looked up once and reused while dungeon, depth and the table unload count stay the same. The
// count is part of the key because the list holds pointers to table records, which must not be
// reused after an unload. The returned reference is to the member, so its contents change when a
// later call finds a different key.
const std::vector<const EnemyDataRecord*>& DungeonEngine::FloorEnemies() const {
  Persistent* persistent = Persistent::Instance();
  const int dungeon = static_cast<int>(Dungeons::CurrentDungeonType());
  const int depth = persistent != nullptr ? persistent->CurrentDepth() : 0;
  const std::uint64_t tables = RecordTablesUnloadCount();
  if (!_floorEnemiesKnown || dungeon != _floorEnemiesDungeon || depth != _floorEnemiesDepth ||
      tables != _floorEnemiesTables) {
    _floorEnemies = Dungeons::GetDungeonEnemiesForDepth(false);
    _floorEnemiesKnown = true;
    _floorEnemiesDungeon = dungeon;
    _floorEnemiesDepth = depth;
    _floorEnemiesTables = tables;
  }
  return _floorEnemies;
}

bool DungeonEngine::IsBossDepth() const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr && Dungeons::CurrentBossDepth() == persistent->CurrentDepth();
}

bool DungeonEngine::HasTreasures() const {
  return !DepthEventsManager::IsEventActive(DepthEventDataIdentifier::Invasion);
}

// One draw picks a band: up to 18 empty, 19 to 28 hazards, 29 and 30 quest, 31 to 70 treasure, 71
// to 100 enemy, above that scroll. A kind whose quota is full gives an empty cell with no second
// draw. Without a dungeon record the quotas are 0, which leaves hazards and empty cells.
TileTypes DungeonEngine::PickTileToPlace() const {
  const DungeonDataRecord* dungeon = Dungeons::GetCurrentDungeon();
  const int maxEnemies = dungeon != nullptr ? dungeon->MaxEnemiesPerFloor() : 0;
  const int maxTreasures = dungeon != nullptr ? dungeon->MaxTreasuresPerFloor() : 0;
  const int maxScrolls = dungeon != nullptr ? dungeon->MaxScrollsPerFloor() : 0;
  const int maxQuests = dungeon != nullptr ? dungeon->MaxQuestsPerFloor() : 0;
  auto& random = eng::Random::Shared();

  const int r = random.Range(0, 107);
  if (r <= 18) return TileTypes::Empty;
  if (r <= 28) {
    Persistent* persistent = Persistent::Instance();
    const int difficulty = persistent != nullptr ? persistent->CurrentDungeonData().D_Difficulty : 1;
    // The upper bound is the difficulty, held to at least 1 so the range stays valid. A bomb
    // therefore cannot come up below difficulty 2, a thief below 3 or gas below 4; other values
    // leave the cell empty. Hazards have no quota.
    const int h = random.Range(1, difficulty < 1 ? 1 : difficulty);
    if (h == 2) return TileTypes::Bomb;
    if (h == 3) return TileTypes::Thief;
    if (h == 4) return TileTypes::ToxicGas;
    return TileTypes::Empty;
  }
  if (r <= 30) return _questsPlaced < maxQuests ? TileTypes::Quest : TileTypes::Empty;
  if (r <= 70) {
    if (_treasuresPlaced >= maxTreasures) return TileTypes::Empty;
    // During the Invasion event this band gives enemies, checked against the treasure count.
    return HasTreasures() ? TileTypes::Treasure : TileTypes::Enemy;
  }
  if (r <= 100) return _enemiesPlaced < maxEnemies ? TileTypes::Enemy : TileTypes::Empty;
  return _scrollsPlaced < maxScrolls ? TileTypes::Scroll : TileTypes::Empty;
}

// Looks the parts up from the cell, for callers such as ReplaceTile that hold just the node; Init
// passes the parts it already has.
Tile* DungeonEngine::AssignTypeToTile(eng::Node* cell, TileTypes type) {
  return AssignTypeToTile(DungeonCellBuilder::PartsOf(cell), type);
}

Tile* DungeonEngine::AssignTypeToTile(const Tile::CellParts& parts, TileTypes type) {
  eng::Node* cell = parts.cell;
  Tile* tile = nullptr;
  switch (type) {
    case TileTypes::Empty: tile = cell->AddChild<Tile>(parts); break;
    case TileTypes::Enemy: tile = cell->AddChild<EnemyTile>(parts); break;
    case TileTypes::Treasure: tile = cell->AddChild<TreasureTile>(parts); break;
    case TileTypes::Quest: tile = cell->AddChild<QuestTile>(parts); break;
    case TileTypes::Entrance: tile = cell->AddChild<EntranceTile>(parts); break;
    case TileTypes::Scroll: tile = cell->AddChild<ScrollTile>(parts); break;
    case TileTypes::Exit: tile = cell->AddChild<ExitTile>(parts); break;
    case TileTypes::Wall: tile = cell->AddChild<WallTile>(parts); break;
    case TileTypes::Bomb: tile = cell->AddChild<BombTile>(parts); break;
    case TileTypes::ToxicGas: tile = cell->AddChild<ToxicGasTile>(parts); break;
    case TileTypes::Thief: tile = cell->AddChild<ThiefTile>(parts); break;
  }
  // Entrance and exit count as enemies and so use up enemy quota. With a quota of 10, an exit at
  // cell 0 and the entrance at 37, the enemy band can fill at most nine cells between them.
  switch (type) {
    case TileTypes::Enemy:
    case TileTypes::Entrance:
    case TileTypes::Exit: ++_enemiesPlaced; break;
    case TileTypes::Treasure: ++_treasuresPlaced; break;
    case TileTypes::Quest: ++_questsPlaced; break;
    case TileTypes::Scroll: ++_scrollsPlaced; break;
    default: break;
  }
  // A plain tile stays as constructed; the other kinds are set up after being counted.
  if (type != TileTypes::Empty) tile->Setup(type);
  return tile;
}

// A pooled cell comes back with its recorded rectangle, so placing it is needed only for a newly
// built one. The parts are appended either way, which keeps _cellParts in step with _cells.
eng::Node* DungeonEngine::CreateCell(int index, DungeonCellPool::Pictures& pictures) {
  Tile::CellParts parts;
  DungeonCellPool* pool = DungeonCellPool::Instance();
  if (pool == nullptr || !pool->Take(index, *_grid, pictures, parts)) {
    eng::Node* cell = DungeonCellBuilder::Build(*_grid, TwoDigits(index), _floorFog, &parts);
    cell->Rect().anchorMin = {0.0f, 0.0f};
    cell->Rect().anchorMax = {0.0f, 0.0f};
    cell->Rect().pivot = {0.5f, 0.5f};
    cell->Rect().sizeDelta = {kCellSize, kCellSize};
    cell->Rect().anchoredPosition = CellCenter(index);
    cell->Rect().localScale = {0.0f, 0.0f};
    // Recorded after the placing above and before a tile is added: the look must hold the final
    // position and zero scale, and nothing that play puts in.
    if (DungeonCellPool::Enabled()) DungeonCellPool::Ensure().Record(index, parts);
  }
  _cellParts.push_back(parts);
  return parts.cell;
}

void DungeonEngine::KeepCells() {
  // Parts and cells must match one to one, or an index could hand over the wrong cell. Before Init
  // both are empty and the rest does nothing harmful to an unbuilt board.
  if (!DungeonCellPool::Enabled() || _cellParts.size() != _cells.size()) return;
  DungeonCellPool& pool = DungeonCellPool::Ensure();
  // From the last cell: each leaves the board's end, and no sibling has to move up.
  for (std::size_t i = _cellParts.size(); i-- > 0;) pool.Keep(static_cast<int>(i), _cellParts[i]);
  // Kept cells' tiles are freed: nothing may reach them through the board any more.
  _entrance = nullptr;
  // With no tiles left, RefreshLockMarks returns at its size check and KnownNeighbours finds
  // nothing. _built stays true, so this board cannot be built a second time.
  _listOfTiles.clear();
  if (SpareNeighbourLists().empty()) SpareNeighbourLists().swap(_neighbours);
  _neighbours.clear();
  _listOfEnemiesTiles.clear();
  _listOfTreasureTiles.clear();
  _listOfScrollTiles.clear();
  _listOfToxicGasTiles.clear();
  _listOfBombTiles.clear();
  // The subscription itself remains until StopRelayingPopups; until then a dialog event finds an
  // empty list.
  _popupListeners.clear();
  _cells.clear();
  _cellParts.clear();
}

// The steps depend on each other: cells first, then tiles, then grid positions and board indices,
// then neighbours, and last the entrance and the display, which may ask the finished board.
void DungeonEngine::Init() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  if (_built) {
    eng::Log::Warning("DungeonEngine - the floor is already built");
    return;
  }
  // With no container set by the scene, the cells go directly under the board node.
  if (_grid == nullptr) _grid = this;
  _built = true;

  // The alternative fog needs both this dungeon and a texture supplied beforehand.
  _useAltFog = Dungeons::CurrentDungeonType() == Dungeons::DungeonType::TheVolcano && _altFogTexture != nullptr;
  _floorFog = _useAltFog ? _altFogTexture
                         : eng::TextureStore::Instance().Load(DungeonCellBuilder::FogTextureFor(Dungeons::CurrentDungeonType()));
  // A dungeon fog that fails to load gives way to the general one.
  if (_floorFog == nullptr) _floorFog = eng::TextureStore::Instance().Load(DungeonCellBuilder::kFogTexture);
  _extrasPictures = TileElements::LoadPictures();
  _cells.reserve(_maxTiles);
  _cellParts.reserve(_maxTiles);
  // Shared by the whole loop, so a picture looked up for one pooled cell serves the following
  // ones.
  DungeonCellPool::Pictures pictures;
  pictures.fog = _floorFog;
  for (int i = 0; i < _maxTiles; ++i) _cells.push_back(CreateCell(i, pictures));

  const LayoutDataRecord* layout = Dungeons::PickLayout();
  std::vector<int> walls;
  int entrance = kFallbackEntrance;
  int exitOne = kFallbackExitOne;
  int exitTwo = kFallbackExitTwo;
  // -1 stands for no boss on this floor and matches no cell.
  int bossCell = -1;
  if (layout != nullptr) {
    walls = ParseWallCode(layout->Layout());
    entrance = layout->EntranceTile();
    exitOne = layout->ExitTileOne();
    exitTwo = layout->ExitTileTwo();
    if (IsBossDepth()) bossCell = layout->BossTile();
  } else {
    eng::Log::Error("DungeonEngine - no layout for this floor; using the plain board");
    // 0 + 2 = 2, the cell midway between the two fallback exits at 0 and 4.
    if (IsBossDepth()) bossCell = kFallbackExitOne + 2;
  }
  if (entrance < 0 || entrance >= _maxTiles) {
    eng::Log::Error("DungeonEngine - the layout's entrance is not a cell; using the plain board's");
    entrance = kFallbackEntrance;
  }
  // The exit not chosen gets no special treatment below: its cell may become a wall, the boss or a
  // drawn tile.
  const int exit = eng::Random::Shared().Range(0, 1) == 0 ? exitOne : exitTwo;
  eng::Log::Info("ENTRANCE: " + std::to_string(entrance));
  eng::Log::Info("EXIT: " + std::to_string(exit));
  eng::Log::Info("BOSS: " + std::to_string(bossCell));

  // Duplicate wall indices change nothing, and one outside the board never matches a cell.
  auto isWall = [&walls](int i) {
    for (int w : walls) {
      if (w == i) return true;
    }
    return false;
  };

  _listOfTiles.reserve(_maxTiles);
  _popupListeners.reserve(static_cast<std::size_t>(_maxTiles));
  // Tiles created in the loop below may register for dialog events; the flag drops right after it,
  // so a tile made later by ReplaceTile is not listed.
  _takingPopupListeners = true;
  for (int i = 0; i < _maxTiles; ++i) {
    // The parts the cell was built with (PartsOf would find the same).
    const Tile::CellParts& cell = _cellParts[static_cast<std::size_t>(i)];
    Tile* tile = nullptr;
    // The order of the tests settles overlaps: entrance wins over exit, exit over boss, boss over
    // wall. A wall code naming the entrance therefore cannot block it.
    if (i == entrance) {
      tile = AssignTypeToTile(cell, TileTypes::Entrance);
      _entrance = static_cast<EntranceTile*>(tile);
    } else if (i == exit) {
      tile = AssignTypeToTile(cell, TileTypes::Exit);
    } else if (bossCell >= 0 && i == bossCell) {
      // The boss has its own setup call and bypasses AssignTypeToTile, so it is counted and listed
      // here.
      ++_enemiesPlaced;
      auto* boss = cell.cell->AddChild<EnemyTile>(cell);
      boss->SetupAsBoss();
      _listOfEnemiesTiles.push_back(boss);
      tile = boss;
    } else if (isWall(i)) {
      tile = AssignTypeToTile(cell, TileTypes::Wall);
    } else {
      // Picked and placed in the same pass, so each draw sees what earlier cells used up; with a
      // quest quota of 1, the first quest drawn turns later quest draws into empty cells.
      const TileTypes kind = PickTileToPlace();
      tile = AssignTypeToTile(cell, kind);
      switch (kind) {
        // The casts hold because AssignTypeToTile created exactly the class that belongs to this
        // kind.
        case TileTypes::Enemy: _listOfEnemiesTiles.push_back(static_cast<EnemyTile*>(tile)); break;
        case TileTypes::Treasure: _listOfTreasureTiles.push_back(static_cast<TreasureTile*>(tile)); break;
        case TileTypes::Scroll: _listOfScrollTiles.push_back(static_cast<ScrollTile*>(tile)); break;
        case TileTypes::Bomb: _listOfBombTiles.push_back(static_cast<BombTile*>(tile)); break;
        case TileTypes::ToxicGas: _listOfToxicGasTiles.push_back(static_cast<ToxicGasTile*>(tile)); break;
        default: break;
      }
    }
    _listOfTiles.push_back(tile);
  }
  _takingPopupListeners = false;

  eng::Log::Info("TREASURES PLACED: " + std::to_string(_treasuresPlaced));
  eng::Log::Info("ENEMIES PLACED: : " + std::to_string(_enemiesPlaced));
  eng::Log::Info("QUEST PLACED: : " + std::to_string(_questsPlaced));
  eng::Log::Info("SCROLLS PLACED: : " + std::to_string(_scrollsPlaced));

  // The cells' positions are fixed from here on; scaling and shaking move what is
  // drawn, not where a cell sits on the board.
  for (std::size_t i = 0; i < _listOfTiles.size(); ++i) {
    _listOfTiles[i]->SetGridPosition(_cells[i]->Rect().anchoredPosition);
    // Must equal the tile's place in _listOfTiles: KnownNeighbours and StopRelayingPopupsTo use it
    // as an index.
    _listOfTiles[i]->SetBoardIndex(static_cast<int>(i));
  }
  if (TileNamesSwitch* names = TileNamesSwitch::Current(); names != nullptr && names->ShowTileNames()) {
    for (Tile* tile : _listOfTiles) {
      if (tile->Elements() == nullptr) continue;
      tile->Elements()->ShowName(tile->CellName());
      names->TileNameShown(tile->Elements()->NameLabel());
    }
  }
  // Cells 0 and 1 share a row, so their distance is one pitch, 190 in the standard layout.
  // RebuildNeighbours needs it for its reach.
  _sideTileDistance = eng::Vec2::Distance(_listOfTiles[0]->GridPosition(), _listOfTiles[1]->GridPosition());
  RebuildNeighbours();

  if (_entrance != nullptr) _entrance->SetupAsEntrance();
  if (_display != nullptr) _display->Init();
}

void DungeonEngine::Update(float /*dt*/) { RefreshLockMarks(); }

void DungeonEngine::RefreshLockMarks() {
  // Not built yet, or already emptied by KeepCells.
  if (static_cast<int>(_listOfTiles.size()) != kColumns * kRows) return;
  // Cheap way out for the usual frame: the reveal counter has not moved and the marks were worked
  // out before.
  if (Tile::RevealChanges() == _lockMarksRevealChanges && _lockMarksRevealed != ~std::uint64_t{0}) return;
  _lockMarksRevealChanges = Tile::RevealChanges();
  std::uint64_t revealedCells = 0;
  for (int i = 0; i < kColumns * kRows; ++i) {
    const Tile* tile = _listOfTiles[static_cast<size_t>(i)];
    if (tile != nullptr && tile->IsRevealed()) revealedCells |= std::uint64_t{1} << i;
  }
  // The counter can move without this board's set of revealed cells changing.
  if (revealedCells == _lockMarksRevealed) return;
  // A real set uses the low 40 bits, so the value with all 64 set can mean that nothing has been
  // worked out yet.
  const bool firstTime = _lockMarksRevealed == ~std::uint64_t{0};
  _lockMarksRevealed = revealedCells;
  // A cell's mark is clear when a side neighbour is revealed: the four shifted
  // sets, with no wrap from one row's end to the next row's start.
  constexpr int kCells = kColumns * kRows;
  constexpr std::uint64_t kBoard = (std::uint64_t{1} << kCells) - 1;
  // Bits 0, 5, 10 up to 35; shifted by 4 they become the last column, 4, 9 up to 39.
  std::uint64_t firstColumn = 0;
  for (int row = 0; row < kRows; ++row) firstColumn |= std::uint64_t{1} << (row * kColumns);
  const std::uint64_t lastColumn = firstColumn << (kColumns - 1);
  // Cell 9 ends its row. Shifted left by 1 it would reach 10 in the next row, which the
  // first-column mask drops; the other shifts give 8, 14 and 4, its real neighbours. From the
  // bottom row, 37 + 5 = 42 lies off the board and kBoard removes it.
  const std::uint64_t edges = (((revealedCells << 1) & ~firstColumn) | ((revealedCells >> 1) & ~lastColumn) |
                               (revealedCells << kColumns) | (revealedCells >> kColumns)) &
                              kBoard;
  // Only the marks that change need telling (all of them the first time).
  const std::uint64_t changed = firstTime ? kBoard : (edges ^ _lockMarksEdges);
  _lockMarksEdges = edges;
  for (int i = 0; i < kCells; ++i) {
    if ((changed >> i & 1u) == 0) continue;
    Tile* tile = _listOfTiles[static_cast<size_t>(i)];
    TileElements* elements = tile != nullptr ? tile->Elements() : nullptr;
    if (elements != nullptr) elements->SetLockEmphasis((edges >> i & 1u) != 0);
  }
}

// Copies the prepared list when there is one. Otherwise, as for a tile no longer on the board, it
// measures the distance to each tile; null gives an empty list.
std::vector<Tile*> DungeonEngine::GetListOfSurroundingTilesName(const Tile* revealedTile) const {
  if (const std::vector<Tile*>* known = KnownNeighbours(revealedTile)) return *known;
  std::vector<Tile*> neighbours;
  if (revealedTile == nullptr) return neighbours;
  const eng::Vec2 centre = revealedTile->GridPosition();
  // 190 + 5 = 195 takes in side neighbours with some slack for rounding, while a diagonal one is
  // about 269 away.
  const float reach = _sideTileDistance + 5.0f;
  for (Tile* tile : _listOfTiles) {
    if (tile == nullptr || tile == revealedTile) continue;
    if (eng::Vec2::Distance(tile->GridPosition(), centre) <= reach) neighbours.push_back(tile);
  }
  return neighbours;
}

// The pointer is good until the neighbours are rebuilt or the board is emptied.
const std::vector<Tile*>* DungeonEngine::KnownNeighbours(const Tile* tile) const {
  if (tile == nullptr) return nullptr;
  const int index = tile->BoardIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= _neighbours.size()) return nullptr;
  // A replaced tile still carries its old index; this check keeps it from getting its successor's
  // list.
  if (_listOfTiles[static_cast<std::size_t>(index)] != tile) return nullptr;
  return &_neighbours[static_cast<std::size_t>(index)];
}

void DungeonEngine::RebuildNeighbours() {
  static std::uint64_t boardsBuilt = 0;
  // The counter is shared by the boards of a run: a first build gives 1, a replaced tile 2, the
  // next floor's build 3.
  _boardVersion = ++boardsBuilt;
  // The lists of the last board (this one's or a freed one's) keep their room.
  std::vector<std::vector<Tile*>> lists;
  lists.swap(_neighbours.empty() ? SpareNeighbourLists() : _neighbours);
  // Has to be empty during the fallback below, or GetListOfSurroundingTilesName would answer from
  // old lists where it should measure.
  _neighbours.clear();
  // Where every tile sits at its cell's centre (as the build lays them out),
  // only the cells beside, above and below can be within reach: those are the
  // only ones measured, in board order. Anywhere else the whole board is.
  bool onGrid = static_cast<int>(_listOfTiles.size()) == _maxTiles;
  for (int i = 0; onGrid && i < _maxTiles; ++i) {
    const Tile* tile = _listOfTiles[static_cast<std::size_t>(i)];
    // Exact comparison works because cells are placed with CellCenter's own result; a single tile
    // elsewhere sends the whole board to the fallback.
    onGrid = tile != nullptr && tile->GridPosition() == CellCenter(i);
  }
  if (!onGrid) {
    lists.clear();
    for (const Tile* tile : _listOfTiles) lists.push_back(GetListOfSurroundingTilesName(tile));
    _neighbours = std::move(lists);
    return;
  }
  lists.resize(static_cast<std::size_t>(_maxTiles));
  const float reach = _sideTileDistance + 5.0f;
  for (int i = 0; i < _maxTiles; ++i) {
    const eng::Vec2 centre = _listOfTiles[static_cast<std::size_t>(i)]->GridPosition();
    const int column = i % kColumns;
    std::vector<Tile*>& around = lists[static_cast<std::size_t>(i)];
    around.clear();
    around.reserve(4);
    // Above, left, right, below is ascending index order, the same order the full scan gives. The
    // -1 entries stop a step into another row: cell 5 tries 0, -1, 6 and 10, and the bounds check
    // drops the -1.
    for (const int at : {i - kColumns, column > 0 ? i - 1 : -1, column < kColumns - 1 ? i + 1 : -1, i + kColumns}) {
      if (at < 0 || at >= _maxTiles) continue;
      Tile* tile = _listOfTiles[static_cast<std::size_t>(at)];
      if (eng::Vec2::Distance(tile->GridPosition(), centre) <= reach) around.push_back(tile);
    }
  }
  _neighbours = std::move(lists);
}

void DungeonEngine::StopAllTimers() {
  for (BombTile* bomb : _listOfBombTiles) bomb->StopCountdown();
  for (ToxicGasTile* gas : _listOfToxicGasTiles) gas->StopCountdown();
}

// Walks the tiles in cell order, so each list stays in that order whichever cell was replaced. The
// boss returns to the enemy list because it is an EnemyTile too.
void DungeonEngine::RebuildTypedLists() {
  _listOfEnemiesTiles.clear();
  _listOfTreasureTiles.clear();
  _listOfScrollTiles.clear();
  _listOfBombTiles.clear();
  _listOfToxicGasTiles.clear();
  for (Tile* tile : _listOfTiles) {
    if (auto* enemy = dynamic_cast<EnemyTile*>(tile)) _listOfEnemiesTiles.push_back(enemy);
    if (auto* treasure = dynamic_cast<TreasureTile*>(tile)) _listOfTreasureTiles.push_back(treasure);
    if (auto* scroll = dynamic_cast<ScrollTile*>(tile)) _listOfScrollTiles.push_back(scroll);
    if (auto* bomb = dynamic_cast<BombTile*>(tile)) _listOfBombTiles.push_back(bomb);
    if (auto* gas = dynamic_cast<ToxicGasTile*>(tile)) _listOfToxicGasTiles.push_back(gas);
  }
}

Tile* DungeonEngine::ReplaceTile(int index, TileTypes kind) {
  if (index < 0 || index >= static_cast<int>(_listOfTiles.size())) return nullptr;
  Tile* old = _listOfTiles[static_cast<std::size_t>(index)];
  eng::Node* cell = old->RT();
  // The entrance pointer must not outlive its tile; it is set again below if the new kind is an
  // entrance.
  if (old == _entrance) _entrance = nullptr;
  // Countdowns are stopped while the old tile is still in place, before it is destroyed.
  if (auto* bomb = dynamic_cast<BombTile*>(old)) bomb->StopCountdown();
  if (auto* gas = dynamic_cast<ToxicGasTile*>(old)) gas->StopCountdown();
  old->Destroy();
  // The cell starts over: fog picture, lock, button.
  Tile::CellParts parts = DungeonCellBuilder::PartsOf(cell);
  // Play may have hidden, scaled or faded the picture, so each of these is put back before the new
  // tile is set up on it.
  if (parts.image != nullptr) {
    parts.image->SetEnabled(true);
    parts.image->SetTexture(_floorFog ? _floorFog : eng::TextureStore::Instance().Load(DungeonCellBuilder::kFogTexture));
    parts.image->Rect().localScale = {1.0f, 1.0f};
    parts.image->SetOpacity(1.0f);
  }
  if (parts.button != nullptr) parts.button->SetInteractable(true);
  if (parts.elements != nullptr) parts.elements->AnimateLockIcon(true, 0.0f);
  Tile* tile = AssignTypeToTile(cell, kind);
  tile->SetGridPosition(old->GridPosition());
  tile->SetBoardIndex(index);
  _listOfTiles[static_cast<std::size_t>(index)] = tile;
  if (kind == TileTypes::Entrance) _entrance = static_cast<EntranceTile*>(tile);
  RebuildTypedLists();
  // Lists of adjacent cells still point to the old tile, so the whole set is rebuilt; this also
  // gives the board a new version. Before the first build there are no lists to renew.
  if (!_neighbours.empty()) RebuildNeighbours();
  return tile;
}
