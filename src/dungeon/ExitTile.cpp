/*
 * Answers a tap on the stairs with a sound and one of two dialogs: the exit dialog, or a notice
 * that the boss still bars the way. The sound has its own pause, which never holds back the
 * dialogs.
 */
#include "dungeon/ExitTile.h"

#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/Dungeons.h"
#include "state/Persistent.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupsManager.h"

void ExitTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  StoreTileTexture("exit", "");
}

eng::Routine ExitTile::AllowSoundAgain() {
  co_await eng::Wait(kSoundPauseSeconds);
  canPlayAgain = true;
}

void ExitTile::OnTileTappedWhenRevealed() {
  // The flag is cleared before the routine starts, so taps during the next 5 seconds stay silent
  // and start no second timer.
  if (canPlayAgain) {
    dungeon_links::PlayClip(AudioEngine::Clips::StairFound);
    canPlayAgain = false;
    StartRoutine("AllowSoundAgain", AllowSoundAgain());
  }
  Persistent* persistent = Persistent::Instance();
  PopupsManager* popups = PopupsManager::Instance();
  if (persistent == nullptr || popups == nullptr) return;
  // Both conditions are needed to block: other depths stay open while the boss lives, and the boss
  // depth opens once D_BossKilled is set.
  if (!persistent->CurrentDungeonData().D_BossKilled && persistent->CurrentDepth() == Dungeons::CurrentBossDepth()) {
    const DungeonDataRecord* dungeon = Dungeons::GetCurrentDungeon();
    const EnemyDataRecord* boss = dungeon != nullptr ? dungeon->Boss() : nullptr;
    Message message;
    message.Title = "Exit blocked";
    message.Body = "Kill " + (boss != nullptr ? boss->NameEn() : std::string()) + ", and the passage will open for you!";
    popups->OpenPopup(PopupsTypes::MessagePopup, message);
    return;
  }
  popups->OpenPopup(PopupsTypes::ExitPopup);
}
