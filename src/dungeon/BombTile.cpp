/*
 * Runs a tile whose reveal starts a one-second tick that ends in damage to the player. Setup fixes
 * the time and damage from the dungeon's difficulty, Reveal starts the named routine, and
 * StopCountdown ends it by the same name before Explode is reached.
 */
#include "dungeon/BombTile.h"

#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/TileElements.h"
#include "state/PPrefs.h"
#include "state/Persistent.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupsManager.h"

void BombTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  StoreTileTexture("bomb", "");
  Persistent* persistent = Persistent::Instance();
  const int d = persistent != nullptr ? persistent->CurrentDungeonData().D_Difficulty : 1;
  // Difficulty 3 gives 30 damage after 30 seconds, 5 gives 50 after 20; any other keeps the
  // header's 45 seconds and 20 damage.
  if (d >= 3 && d <= 5) {
    _damageInflicted = 10 * d;
    _timer = 45 - 5 * d;
  }
}

void BombTile::OpenBombMessage(int damage) {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  Message message;
  message.Title = "Bomb!";
  message.Body = "You have triggered a Bomb! Find the exit of this level before the bomb explodes causing " +
                 std::to_string(damage) + " damage!";
  popups->OpenPopup(PopupsTypes::MessagePopup, message);
}

void BombTile::Reveal() {
  Tile::Reveal();
  // The base call can leave the tile hidden, and then nothing may be armed.
  if (!IsRevealed()) return;
  if (!PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::BombTile)) {
    PPrefs::TriggerFlag(PPrefs::EPlayerPrefCode::BombTile);
    OpenBombMessage(_damageInflicted);
  }
  StartRoutine("StartCountdown", StartCountdown());
}

eng::Routine BombTile::StartCountdown() {
  _currentTimer = _timer;
  if (Elements() != nullptr) Elements()->ShowCountdown(_currentTimer, dungeon_links::BombTileTextColor());
  while (_currentTimer > 0) {
    co_await eng::Wait(1.0f);
    // The wait itself runs on under a dialog and only the count holds, so a dialog opened and
    // closed between two ticks delays nothing.
    if (!AnyPopupOpen()) --_currentTimer;
    if (Elements() != nullptr) Elements()->ShowCountdown(_currentTimer, dungeon_links::BombTileTextColor());
  }
  if (Elements() != nullptr) Elements()->HideCountdown();
  Explode();
}

void BombTile::Explode() {
  _exploded = true;
  if (Elements() != nullptr) Elements()->PlayExplosion();
  if (DungeonDisplayLink* hud = dungeon_links::Display()) hud->DamagePlayer(_damageInflicted, false);
  dungeon_links::PlayClip(AudioEngine::Clips::BombTile);
}

void BombTile::StopCountdown() { StopRoutine("StartCountdown"); }

void BombTile::OnTileTappedWhenRevealed() { OpenBombMessage(_damageInflicted); }
