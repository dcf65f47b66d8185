/*
 * Strips the board of loose loot when the cell is uncovered. Reveal runs the base reveal first,
 * then plays the sound, explains itself the first time, and steals from each revealed, uncollected
 * treasure and scroll on the board's lists. Tapping the revealed thief just shows the explanation
 * again.
 */
#include "dungeon/ThiefTile.h"

#include "dungeon/DungeonBoardLink.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/ScrollTile.h"
#include "dungeon/TreasureTile.h"
#include "state/PPrefs.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupsManager.h"

void ThiefTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  StoreTileTexture("thief", "");
}

void ThiefTile::OpenThiefMessage() {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  Message message;
  message.Title = "A Thief!";
  message.Body = "When you uncover a Thief, all the treasures you have not yet collected, will disappear!";
  popups->OpenPopup(PopupsTypes::MessagePopup, message);
}

void ThiefTile::Reveal() {
  Tile::Reveal();
  if (!IsRevealed()) return;  // still locked: nothing was uncovered
  dungeon_links::PlayClip(AudioEngine::Clips::ThiefTile);
  // The flag is stored before the dialog opens, so the explanation comes by itself once; later
  // thieves go straight to stealing.
  if (!PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::ThiefTile)) {
    PPrefs::TriggerFlag(PPrefs::EPlayerPrefCode::ThiefTile);
    OpenThiefMessage();
  }
  DungeonBoardLink* engine = dungeon_links::Board();
  if (engine == nullptr) return;
  for (TreasureTile* treasure : engine->ListOfTreasureTiles()) {
    if (treasure->IsRevealed() && !treasure->Collected()) treasure->Steal();
  }
  for (ScrollTile* scroll : engine->ListOfScrollTiles()) {
    if (scroll->IsRevealed() && !scroll->Collected()) scroll->Steal();
  }
}

void ThiefTile::OnTileTappedWhenRevealed() { OpenThiefMessage(); }
