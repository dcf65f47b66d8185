/*
 * Runs a gas cell from its setup to repeated damage. Setup takes strength and period from the
 * dungeon's difficulty, and Reveal starts the effect, the one-time message and a routine that
 * ticks once a second and hurts the player through the display link. Open popups hold the ticking
 * and hide the gas effect.
 */
#include "dungeon/ToxicGasTile.h"

#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/TileElements.h"
#include "state/PPrefs.h"
#include "state/Persistent.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupsManager.h"

// Difficulties 3 to 5 hit harder and faster: 4 gives 4 damage every 6 ticks. Outside that range
// the defaults stay, 1 damage every 7 ticks.
void ToxicGasTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  StoreTileTexture("toxicGas", "");
  Persistent* persistent = Persistent::Instance();
  const int d = persistent != nullptr ? persistent->CurrentDungeonData().D_Difficulty : 1;
  if (d >= 3 && d <= 5) {
    _damageInflicted = d;
    _timer = 10 - d;
  }
}

void ToxicGasTile::OpenGasMessage(int damage) {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  Message message;
  message.Title = "Toxic Gas!";
  message.Body = "Gas is dispersing in this level, it will inflict " + std::to_string(damage) +
                 " damage every time the countdown reaches 0.";
  popups->OpenPopup(PopupsTypes::MessagePopup, message);
}

void ToxicGasTile::Reveal() {
  Tile::Reveal();
  if (!IsRevealed()) return;
  if (Elements() != nullptr) Elements()->PlayToxicGas();
  dungeon_links::PlayClip(AudioEngine::Clips::ToxicGasTile);
  if (!PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::ToxicGasTile)) {
    PPrefs::TriggerFlag(PPrefs::EPlayerPrefCode::ToxicGasTile);
    OpenGasMessage(_damageInflicted);
  }
  StartRoutine("StartCountdown", StartCountdown());
}

eng::Routine ToxicGasTile::StartCountdown() {
  _currentTimer = _timer;
  if (Elements() != nullptr) Elements()->ShowCountdown(_currentTimer, dungeon_links::ToxicGasTileTextColor());
  while (true) {
    // With a timer of 7 the label reaches 0, the hit lands and the count restarts at 7, but the
    // next number shown is 6, after the coming wait.
    while (_currentTimer <= 0) {
      if (DungeonDisplayLink* hud = dungeon_links::Display()) hud->DamagePlayer(_damageInflicted, false);
      _currentTimer = _timer;
      // A timer of 0 or less would hurt without end within one frame.
      if (_timer <= 0) break;
    }
    co_await eng::Wait(1.0f);
    // Popups are looked at only when the second ends, so a second counts whole or not at all.
    if (!AnyPopupOpen()) --_currentTimer;
    if (Elements() != nullptr) Elements()->ShowCountdown(_currentTimer, dungeon_links::ToxicGasTileTextColor());
  }
}

// The name must match the one Reveal started the routine under.
void ToxicGasTile::StopCountdown() { StopRoutine("StartCountdown"); }

void ToxicGasTile::OnTileTappedWhenRevealed() { OpenGasMessage(_damageInflicted); }

void ToxicGasTile::OnPopupOpen(BasePopup* popup) {
  Tile::OnPopupOpen(popup);
  if (Elements() != nullptr) Elements()->StopToxicGas();
}

void ToxicGasTile::OnPopupClose(BasePopup* popup) {
  Tile::OnPopupClose(popup);
  // Popups also close while the cell is still hidden, and the gas must not give it away.
  if (IsRevealed() && Elements() != nullptr) Elements()->PlayToxicGas();
}
