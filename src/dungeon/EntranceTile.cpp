/*
 * Opens the floor's entrance after a short delay and then serves as the way out. A tap on the
 * opened cell asks for confirmation, and only the confirm callback plays the sound and leaves the
 * dungeon.
 */
#include "dungeon/EntranceTile.h"

#include "dungeon/DungeonLinks.h"
#include "state/Persistent.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupsManager.h"

EntranceTile::EntranceTile(CellParts parts) : Tile(parts) { _bounceWhenUnlocked = false; }

void EntranceTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  _bounceWhenUnlocked = false;
  StoreTileTexture("entrance", "");
}

// Returns at once; the unlock and reveal happen later, inside the routine.
void EntranceTile::SetupAsEntrance() { StartRoutine("SetupAsEntrance", OpenAfterDelay()); }

eng::Routine EntranceTile::OpenAfterDelay() {
  co_await eng::Wait(kOpenDelaySeconds);
  TryUnlock();
  Reveal();
}

void EntranceTile::OnTileTappedWhenRevealed() {
  // Taps do nothing until the delayed opening has both unlocked and revealed the cell.
  if (IsLocked() || !IsRevealed()) return;
  OnMainMenuButtonClick();
}

void EntranceTile::OnMainMenuButtonClick() {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  Message message;
  message.Title = "Exit to Map";
  message.Body =
      "Are you sure you want to exit the dungeon and go back to the map? \n YOU WILL KEEP ALL LOOT you found. \n "
      "SCROLLS AND DEPTH PROGRESS WILL BE LOST.";
  message.ButtonConfirmText = "Exit";
  message.ButtonCancelText = "Cancel";
  // The callback captures nothing and calls a static method, so the dialog holds no pointer to
  // this tile.
  message.ConfirmCall([] { UserConfirmedExitToMainMenu(); });
  popups->OpenPopup(PopupsTypes::MessagePopup, message);
}

void EntranceTile::UserConfirmedExitToMainMenu() {
  dungeon_links::PlayClip(AudioEngine::Clips::StartGame);
  if (Persistent* persistent = Persistent::Instance()) persistent->ExitDungeon();
}
