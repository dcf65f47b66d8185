/*
 * Turns a data record into a living enemy cell and carries it through to its death. Setup keeps a
 * record that is already set, as the boss path does, and otherwise draws one from the floor's
 * roster; it then rolls life, defense and coins from stats built for the current dungeon,
 * difficulty and depth. Life above zero is the state the rest depends on: it lets a tap open the
 * fight. KillEnemy ends that state, asks the neighbours to unlock and records the kill.
 */
#include "dungeon/EnemyTile.h"

#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/EnemySkillsDataRecord.h"
#include "dungeon/DungeonBoardLink.h"
#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/Dungeons.h"
#include "dungeon/EnemyStatsSO.h"
#include "dungeon/TreasuresManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "state/Persistent.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr float kDeathFadeSeconds = 0.5f;
}

// The upper bound is exclusive, while Range includes both of its ends, hence max - 1. For example,
// 3 and 6 give 3, 4 or 5, and 4 and 4 give 4 without touching the generator.
int EnemyTile::DrawBelow(int min, int max) {
  if (max <= min) return min;
  return eng::Random::Shared().Range(min, max - 1);
}

// A tile can be without a record, before Setup or when no enemy could be found, so this and the
// three getters below fall back to false, a zero type, None and null.
bool EnemyTile::IsBoss() const { return _enemyData != nullptr && _enemyData->IsBoss(); }
EEnemyType EnemyTile::Type() const { return _enemyData != nullptr ? _enemyData->Type() : EEnemyType{}; }
EnemySkillsDataIdentifier EnemyTile::Skill() const {
  return _enemyData != nullptr ? _enemyData->SkillIdentifier() : EnemySkillsDataIdentifier::None;
}
const EnemySkillsDataRecord* EnemyTile::SkillData() const {
  return _enemyData != nullptr ? _enemyData->Skill() : nullptr;
}

// The record has to be in place before Setup runs, because Setup draws a random enemy whenever it
// finds none. A dungeon without a boss record therefore logs the error and gets an ordinary enemy.
void EnemyTile::SetupAsBoss() {
  const DungeonDataRecord* dungeon = Dungeons::GetCurrentDungeon();
  _enemyData = dungeon != nullptr ? dungeon->Boss() : nullptr;
  if (_enemyData == nullptr) eng::Log::Error("EnemyTile - the current dungeon has no boss record");
  Setup(TileTypes::Enemy);
}

const EnemyDataRecord* EnemyTile::PickRandomEnemy() {
  TreasuresManager::ReseedRandom();
  // The board keeps the floor's list; a tile without one lists them itself.
  DungeonBoardLink* board = dungeon_links::Board();
  // Stays empty when a board exists. It is a named local so that the reference below has something
  // to bind to that lives until the pick is made.
  const std::vector<const EnemyDataRecord*> own =
      board != nullptr ? std::vector<const EnemyDataRecord*>() : Dungeons::GetDungeonEnemiesForDepth(false);
  const std::vector<const EnemyDataRecord*>& roster = board != nullptr ? board->FloorEnemies() : own;
  if (roster.empty()) {
    eng::Log::Error("EnemyTile - no enemy can appear in this dungeon at this depth");
    return nullptr;
  }
  // Both ends are included, so the last valid index is size - 1; the empty check above keeps that
  // from becoming -1.
  const int position = eng::Random::Shared().Range(0, static_cast<int>(roster.size()) - 1);
  return roster[static_cast<std::size_t>(position)];
}

void EnemyTile::Setup(TileTypes tileType) {
  SetTileType(tileType);
  if (_enemyData == nullptr) _enemyData = PickRandomEnemy();
  if (_enemyData == nullptr) return;  // logged; the cell stays a lifeless enemy cell
  StoreTileTexture(std::string(EnumName(_enemyData->Identifier())), "Enemies");

  Persistent* persistent = Persistent::Instance();
  const DungeonDataRecord* dungeon = Dungeons::GetCurrentDungeon();
  // Without a current dungeon or saved state the stats are built from multiplier 0, difficulty 1
  // and depth 1. Difficulty must not drop below 1, as the modifier tables are indexed by
  // difficulty minus one.
  const float multiplier = dungeon != nullptr ? static_cast<float>(dungeon->DungeonMultiplier()) : 0.0f;
  const int difficulty = persistent != nullptr ? persistent->CurrentDungeonData().D_Difficulty : 1;
  const int depth = persistent != nullptr ? persistent->CurrentDepth() : 1;
  DungeonBoardLink* engine = dungeon_links::Board();
  const EnemyStatsSO& so = engine != nullptr ? engine->EnemyStatsSO() : EnemyStatsSO::Shared();
  _enemyStats = std::make_unique<EnemyStats>(so, multiplier, difficulty, depth, *_enemyData);

  // Goes through the setter so that the change from lifeless to alive is noted; defense and coins
  // have no such side effect and are assigned directly.
  SetEnemyLife(DrawBelow(_enemyStats->EnemyMinLife(), _enemyStats->EnemyMaxLife()));
  _enemyDefense = DrawBelow(_enemyStats->EnemyMinDefense(), _enemyStats->EnemyMaxDefense());
  _enemyCoinsLoot = DrawBelow(_enemyStats->EnemyMinCoinsLoot(), _enemyStats->EnemyMaxCoinsLoot());

  // Made once: a repeated Setup rolls new stats but keeps the same aiming point.
  if (_enemyTargetPoint == nullptr) {
    _enemyTargetPoint = AddChild<eng::Node>("Target_" + CellName());
    _enemyTargetPoint->Rect().sizeDelta = {1.0f, 1.0f};
  }
}

void EnemyTile::Reveal() {
  Tile::Reveal();
  // A hidden enemy (the reveal was refused) guards nothing yet.
  if (IsRevealed()) TryLockNearbyTiles();
}

void EnemyTile::OnTileTappedWhenRevealed() {
  if (_enemyLife <= 0) return;
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  BasePopup* fight = popups->OpenPopup(PopupsTypes::EnemyPopup, this);
  if (fight == nullptr) return;  // no fight dialog in this build (logged by the manager)
  if (DungeonDisplayLink* hud = dungeon_links::Display()) hud->SetOpenEnemyPopup(fight);
}

// Life drops to 0 first, so IsAlive already answers false by the time the neighbours are asked to
// unlock.
void EnemyTile::KillEnemy() {
  SetEnemyLife(0);
  if (_tileImage != nullptr) eng::Tween::Fade(_tileImage, 0.0f, kDeathFadeSeconds);
  TryUnlockNearbyTiles();
  Persistent* persistent = Persistent::Instance();
  if (IsBoss()) {
    // The dialog speaks of the difficulty the boss was beaten at, which the
    // defeat itself raises; hand it the value from before.
    int beatenAt = 1;
    if (persistent != nullptr) beatenAt = persistent->SetCurrentBossAsDefeated();
    if (PopupsManager* popups = PopupsManager::Instance()) popups->OpenPopup(PopupsTypes::BossKill, beatenAt);
    eng::Log::Info("Boss " + _enemyData->NameEn() + " KILLED!");
  }
  // The record is checked again here because only the boss branch proves that there is one.
  if (persistent != nullptr && _enemyData != nullptr) {
    dungeon_links::Saving("Bounty", [&] { persistent->IncreaseBountyCount(_enemyData->Identifier(), 1); });
  }
}
