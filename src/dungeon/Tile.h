#pragma once
// A board cell's behaviour. Every cell starts hidden under fog and locked;
// revealing a cell unlocks its neighbours; a revealed living enemy locks its
// hidden neighbours until it dies; walls never open. The kinds override a few
// operations (Setup, Reveal, the tap once revealed, the dialog hooks).
//
// The tile lives as the child "Tile" of its cell node; the cell node (RT) holds
// the picture, the tap target and the TileElements.

#include <cstdint>
#include <memory>
#include <string>

#include "dungeon/TileTypes.h"
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Texture.h"

namespace eng {
class Button;
class Image;
}  // namespace eng
class BasePopup;
class DungeonBoardLink;
class PopupsManager;
class TileElements;

class Tile : public eng::Node {
 public:
  // The cell's parts, made by the floor generator's cell template.
  struct CellParts {
    eng::Node* cell = nullptr;
    eng::Image* image = nullptr;
    eng::Button* button = nullptr;
    TileElements* elements = nullptr;
  };

  explicit Tile(CellParts parts);
  ~Tile() override;

  virtual void Setup(TileTypes tileType);
  virtual void OnPopupOpen(BasePopup* popup);
  virtual void OnPopupClose(BasePopup* popup);
  virtual void StoreTileTexture(const std::string& fileName, const std::string& folder);
  virtual void OnTileTappedWhenRevealed() {}
  virtual void TryUnlock();
  virtual void ForceUnlock();
  virtual void TryLock();
  virtual void Reveal();
  // A wall never unlocks with its neighbours (WallTile says yes).
  virtual bool IsWall() const { return false; }
  // A living enemy keeps its neighbours locked once revealed (EnemyTile). An override
  // calls NoteStateChange when its answer changes.
  virtual bool IsAliveEnemy() const { return false; }

  // The cell's button: locked taps do nothing, a hidden cell reveals, a
  // revealed one does what its kind does.
  void OnTileTapped();
  void TryUnlockNearbyTiles();
  void TryLockNearbyTiles();
  void ForceUnlockNearbyTiles();
  bool HasAdjacentRevealedAliveEnemies() const;

  TileTypes TileType() const { return _tileType; }
  bool IsRevealed() const { return _isRevealed; }
  // Counts every change of any tile's revealed flag, so what follows from the
  // flags alone (the lock marks) is worked out again only after one.
  static std::uint64_t RevealChanges() { return s_revealChanges; }
  // Counts every change of what the board's lock rule reads from any tile: a tile
  // made or freed, its kind, its revealed and locked flags, whether it is a living
  // enemy. While it stays the same, so does the outcome of checking the rule.
  static std::uint64_t StateChanges() { return s_stateChanges; }
  bool IsLocked() const { return _isLocked; }
  bool AnyPopupOpen() const { return _anyPopupOpen; }
  bool IsBouncing() const { return _bouncing; }
  const std::shared_ptr<eng::Texture>& TileTexture() const { return _tileTexture; }
  const std::string& TileTextureName() const { return _tileTextureName; }
  eng::Button* TileButton() const { return _tileButton; }
  eng::Image* TileImage() const { return _tileImage; }
  TileElements* Elements() const { return _elements; }
  // The cell node: position, scale, name ("00" to "39").
  eng::Node* RT() const { return _cell; }
  const std::string& CellName() const;

  // Where the floor generator placed the cell (canvas units), for the neighbour query.
  eng::Vec2 GridPosition() const { return _gridPosition; }
  void SetGridPosition(eng::Vec2 position) { _gridPosition = position; }
  // The tile's place in the board's list (-1 until the board sets it).
  int BoardIndex() const { return _boardIndex; }
  void SetBoardIndex(int index) { _boardIndex = index; }

  static constexpr float kRevealedScale = 0.8f;
  static constexpr float kLockIconSeconds = 0.3f;
  static constexpr float kBounceScale = 0.9f;
  static constexpr float kBounceHalfSeconds = 0.5f;

 protected:
  void Awake() override;
  void OnDestroy() override;

  void Unlock();
  void StartBounce();
  void StopBounce();
  void SetTileType(TileTypes type) {
    if (type != _tileType) NoteStateChange();
    _tileType = type;
  }
  void SetLocked(bool locked) {
    if (locked != _isLocked) NoteStateChange();
    _isLocked = locked;
  }
  static void NoteStateChange() { ++s_stateChanges; }

  bool _bounceWhenUnlocked = true;
  // Walls lock and unlock like every cell but never show the lock icon.
  bool _showsLockIcon = true;
  eng::Image* _tileImage = nullptr;
  eng::Button* _tileButton = nullptr;
  TileElements* _elements = nullptr;

 private:
  void ListenToPopups();
  void StopListeningToPopups();
  void SetRevealedFlag(bool revealed) {
    if (revealed != _isRevealed) {
      ++s_revealChanges;
      NoteStateChange();
    }
    _isRevealed = revealed;
  }
  static inline std::uint64_t s_revealChanges = 0;
  static inline std::uint64_t s_stateChanges = 0;
  // Calls `visit` for each neighbour, as GetListOfSurroundingTilesName lists them.
  template <class Visit>
  void ForEachNeighbour(Visit visit) const;

  eng::Node* _cell = nullptr;
  eng::Vec2 _gridPosition{};
  int _boardIndex = -1;
  eng::Tween _bounce;
  bool _bouncing = false;
  TileTypes _tileType = TileTypes::Empty;
  bool _isRevealed = false;
  std::shared_ptr<eng::Texture> _tileTexture;
  std::string _tileTextureName;
  bool _isLocked = true;
  bool _anyPopupOpen = false;

  PopupsManager* _listenedManager = nullptr;
  // The board that tells this tile of dialogs, when it does (no own listener then).
  DungeonBoardLink* _relayBoard = nullptr;
  eng::Event<BasePopup*>::Handle _openHandle{};
  eng::Event<BasePopup*>::Handle _closeHandle{};
  eng::Event<>::Handle _tapHandle{};
  bool _tapBound = false;
};
