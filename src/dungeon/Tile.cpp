/*
 * Runs the fog, lock and bounce state shared by the kinds of board cell. A tap on an unlocked
 * hidden cell leads to Reveal, which marks the cell revealed and then asks its neighbours to
 * unlock; by default a neighbour refuses while a revealed living enemy stands next to it. Awake
 * binds the tap and the dialog notices, and OnDestroy undoes both. Changes to the kind, lock and
 * revealed flags go through setters that bump the shared change counters, so writing the fields
 * directly would leave those counters stale.
 */
#include "dungeon/Tile.h"

#include "state/DepthEventsManager.h"
#include "dungeon/DungeonBoardLink.h"
#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/TileElements.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "state/Persistent.h"
#include "ui/popups/PopupsManager.h"

Tile::Tile(CellParts parts)
    : eng::Node("Tile"),
      _tileImage(parts.image),
      _tileButton(parts.button),
      _elements(parts.elements),
      _cell(parts.cell) {
  NoteStateChange();
}

Tile::~Tile() {
  NoteStateChange();
  // A tile freed without its destroy call must still leave the board's relay.
  if (_relayBoard != nullptr && dungeon_links::Board() == _relayBoard) _relayBoard->StopRelayingPopupsTo(this);
}

// Returns a reference, so a tile without a cell needs a string that outlives the call.
const std::string& Tile::CellName() const {
  static const std::string none;
  return _cell != nullptr ? _cell->Name() : none;
}

void Tile::Awake() {
  SetLocked(true);
  SetRevealedFlag(false);
  _bouncing = false;
  if (_tileButton != nullptr) {
    _tapHandle = _tileButton->OnClick.Subscribe([this] { OnTileTapped(); });
    _tapBound = true;
  }
  if (_elements != nullptr) _elements->SetMaxItemsLabelVisibility(false);
  ListenToPopups();
}

void Tile::OnDestroy() {
  StopListeningToPopups();
  if (_tapBound && _tileButton != nullptr && !_tileButton->IsDestroyed()) _tileButton->OnClick.Unsubscribe(_tapHandle);
  _tapBound = false;
}

// A tile hears of dialogs either through the board or by its own subscription, not both, or each
// dialog would reach it twice.
void Tile::ListenToPopups() {
  if (DungeonBoardLink* board = dungeon_links::Board(); board != nullptr && board->RelayPopupsTo(this)) {
    _relayBoard = board;
    return;
  }
  PopupsManager* manager = PopupsManager::Instance();
  if (manager == nullptr) return;
  _listenedManager = manager;
  _openHandle = manager->PopupOpenEvent().Subscribe([this](BasePopup* popup) { OnPopupOpen(popup); });
  _closeHandle = manager->PopupCloseEvent().Subscribe([this](BasePopup* popup) { OnPopupClose(popup); });
}

void Tile::StopListeningToPopups() {
  // A board that went first no longer relays to anyone.
  if (_relayBoard != nullptr && dungeon_links::Board() == _relayBoard) _relayBoard->StopRelayingPopupsTo(this);
  // Clearing the pointers makes a second call, and the check in the destructor, do nothing.
  _relayBoard = nullptr;
  // A manager that went first (scene teardown) took its events with it.
  if (_listenedManager != nullptr && PopupsManager::Instance() == _listenedManager) {
    _listenedManager->PopupOpenEvent().Unsubscribe(_openHandle);
    _listenedManager->PopupCloseEvent().Unsubscribe(_closeHandle);
  }
  _listenedManager = nullptr;
}

void Tile::Setup(TileTypes tileType) { SetTileType(tileType); }

void Tile::OnPopupOpen(BasePopup*) {
  _anyPopupOpen = true;
  if (_elements != nullptr) _elements->StopAura();
}

// With two dialogs open, closing one leaves the list non-empty and the flag stays set.
void Tile::OnPopupClose(BasePopup*) {
  PopupsManager* manager = PopupsManager::Instance();
  if (manager == nullptr || manager->OpenPopups().empty()) _anyPopupOpen = false;
}

// A named picture is just stored here and goes on the image in Reveal, so the image does not
// change while the cell is hidden; an empty name clears it.
void Tile::StoreTileTexture(const std::string& fileName, const std::string& folder) {
  if (fileName.empty()) {
    _tileTexture = nullptr;
    _tileTextureName.clear();
    if (_tileImage != nullptr) _tileImage->SetEnabled(false);
    return;
  }
  _tileTextureName = fileName;
  _tileTexture = dungeon_links::GetTexture(fileName, folder);
}

void Tile::OnTileTapped() {
  if (_isLocked) return;
  if (_isRevealed) {
    OnTileTappedWhenRevealed();
    return;
  }
  Reveal();
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::InfectedWounds)) {
    Persistent* persistent = Persistent::Instance();
    const int life = persistent != nullptr ? persistent->CurrentPlayerLife() : 0;
    // Two percent of current life, rounded down, at least 1: life 170 gives 3.4 and so 3, life 20
    // gives 0.4 and is raised to 1.
    int damage = static_cast<int>(static_cast<double>(life) * 0.02);
    if (damage < 1) damage = 1;
    if (DungeonDisplayLink* hud = dungeon_links::Display()) hud->DamagePlayer(damage, false);
  }
}

void Tile::Reveal() {
  if (_isLocked) {
    eng::Log::Info("Cannot reveal tile " + CellName() + " because is still locked");
    return;
  }
  dungeon_links::PlayClip(AudioEngine::Clips::FogReveal);
  if (_elements != nullptr) _elements->PlayFogDissipation();
  if (_tileTexture != nullptr || _tileType != TileTypes::Empty) {
    if (_tileImage != nullptr) {
      _tileImage->SetTexture(_tileTexture);
      _tileImage->SetColor(eng::Color::White());
      _tileImage->SetEnabled(_tileTexture != nullptr);
    }
    if (_tileTextureName == "exit") dungeon_links::PlayClip(AudioEngine::Clips::StairFound);
    if (_tileTextureName == "quest") dungeon_links::PlayClip(AudioEngine::Clips::BookFound);
  } else if (_tileImage != nullptr) {
    _tileImage->SetEnabled(false);
  }
  // The flag must be set before the neighbours are asked to unlock: their check reads it, and a
  // freshly revealed living enemy would otherwise let them open.
  SetRevealedFlag(true);
  StopBounce();
  if (_tileImage != nullptr) _tileImage->Rect().localScale = {kRevealedScale, kRevealedScale};
  TryUnlockNearbyTiles();
}

template <class Visit>
void Tile::ForEachNeighbour(Visit visit) const {
  DungeonBoardLink* engine = dungeon_links::Board();
  if (engine == nullptr) return;
  // Uses the board's ready list when it has one, otherwise queries; a visit that returns false
  // ends the walk.
  if (const std::vector<Tile*>* known = engine->KnownNeighbours(this)) {
    for (Tile* neighbour : *known) {
      if (!visit(neighbour)) return;
    }
    return;
  }
  for (Tile* neighbour : engine->GetListOfSurroundingTilesName(this)) {
    if (!visit(neighbour)) return;
  }
}

void Tile::TryUnlockNearbyTiles() {
  ForEachNeighbour([](Tile* neighbour) {
    if (!neighbour->IsWall()) neighbour->TryUnlock();
    return true;
  });
}

void Tile::TryLockNearbyTiles() {
  ForEachNeighbour([](Tile* neighbour) {
    neighbour->TryLock();
    return true;
  });
}

void Tile::ForceUnlockNearbyTiles() {
  ForEachNeighbour([](Tile* neighbour) {
    neighbour->ForceUnlock();
    return true;
  });
}

bool Tile::HasAdjacentRevealedAliveEnemies() const {
  bool guarded = false;
  ForEachNeighbour([&guarded](const Tile* neighbour) {
    // The result is overwritten on each visit, so the walk must stop at the first match or a later
    // neighbour would erase it.
    guarded = neighbour->TileType() == TileTypes::Enemy && neighbour->IsRevealed() && neighbour->IsAliveEnemy();
    return !guarded;
  });
  return guarded;
}

void Tile::TryUnlock() {
  if (!HasAdjacentRevealedAliveEnemies()) Unlock();
}

void Tile::ForceUnlock() { Unlock(); }

void Tile::Unlock() {
  SetLocked(false);
  if (_elements != nullptr && _showsLockIcon) _elements->AnimateLockIcon(false, kLockIconSeconds);
  if (_bounceWhenUnlocked && !_isRevealed) {
    StartBounce();
  } else {
    StopBounce();
  }
}

void Tile::TryLock() {
  // A revealed cell is left as it is, so an enemy's lock reaches hidden neighbours alone.
  if (_isRevealed) return;
  SetLocked(true);
  if (_elements != nullptr && _showsLockIcon) _elements->AnimateLockIcon(true, kLockIconSeconds);
  StopBounce();
}

// The endless tween is started once: repeated unlocks return early instead of stacking a second
// one. The cell goes from 1.0 to 0.9 and back in one second.
void Tile::StartBounce() {
  if (_bouncing || _cell == nullptr) return;
  _bouncing = true;
  _cell->Rect().localScale = {1.0f, 1.0f};
  _bounce = eng::Tween::Scale(_cell, kBounceScale, kBounceHalfSeconds)
                .Ease(eng::Ease::InOutSine)
                .Loops(-1, eng::LoopType::Yoyo);
}

void Tile::StopBounce() {
  if (!_bouncing) return;
  _bouncing = false;
  _bounce.Kill();
  _bounce = {};
  // The tween may be killed mid-swing, so the scale is put back by hand.
  if (_cell != nullptr) _cell->Rect().localScale = {1.0f, 1.0f};
}
