/*
 * Keeps the scroll counts and the current selection, and carries out the chosen spell.
 * SelectScroll stores a kind and tells the listeners; CastCurrentlySelectedSpell then runs the
 * matching Cast_ method, ends the turn in a fight, takes one scroll and clears the selection. The
 * spells that act on enemies or treasures ask Fight first: an open fight gets the fight form,
 * otherwise the tiles of DungeonEngine are worked on. Counts live in the player's save data and
 * are reached through CountOf, so no copy here can fall out of step. The engine, the display and
 * the save data may each be absent, and the methods check for that.
 */
#include "scrolls/ScrollsManager.h"

#include <string>

#include "audio/AudioEngine.h"
#include "combat/EnemyPopup.h"
#include "combat/CombatView.h"
#include "data/EnemyDataRecord.h"
#include "data/EnumNames.h"
#include "data/ModelManager.h"
#include "data/ScrollDataRecord.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/EnemyTile.h"
#include "dungeon/TileElements.h"
#include "dungeon/TreasureTile.h"
#include "dungeon/TreasuresManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "state/Persistent.h"
#include "state/PlayerData.h"
#include "state/StaticUtility.h"

namespace {
// Gives a pointer straight into the save data, so a write through it changes the player's count.
// Null means either no save data or a kind outside the eight; callers that must tell these apart
// check Persistent themselves.
int* CountOf(ScrollDataIdentifier type) {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return nullptr;
  PlayerData& player = persistent->Data().D_Player;
  switch (type) {
    case ScrollDataIdentifier::Vampirism: return &player.ScrollCount_Vampirism;
    case ScrollDataIdentifier::Healing: return &player.ScrollCount_Healing;
    case ScrollDataIdentifier::Fire: return &player.ScrollCount_Fire;
    case ScrollDataIdentifier::Ice: return &player.ScrollCount_Ice;
    case ScrollDataIdentifier::Portal: return &player.ScrollCount_Portal;
    case ScrollDataIdentifier::Vision: return &player.ScrollCount_Vision;
    case ScrollDataIdentifier::Strenght: return &player.ScrollCount_Strenght;
    case ScrollDataIdentifier::Gold: return &player.ScrollCount_Gold;
    default: return nullptr;
  }
}

// Names of kinds outside the table print as their number.
std::string KindName(ScrollDataIdentifier type) {
  const std::string_view name = EnumName(type);
  return name.empty() ? std::to_string(static_cast<int>(type)) : std::string(name);
}

void Play(AudioEngine::Clips clip) { dungeon_links::PlayClip(clip); }

// The kinds GetTotalScrollsCount adds up. It has to match the cases of CountOf: a kind missing
// here would be left out of the total without any message.
constexpr ScrollDataIdentifier kAllKinds[] = {
    ScrollDataIdentifier::Vampirism, ScrollDataIdentifier::Healing, ScrollDataIdentifier::Fire,
    ScrollDataIdentifier::Ice,       ScrollDataIdentifier::Portal,  ScrollDataIdentifier::Vision,
    ScrollDataIdentifier::Strenght,  ScrollDataIdentifier::Gold,
};
}  // namespace

ScrollsManager::ScrollsManager() : eng::Node("ScrollsManager") {
  eng::SingletonSlot<ScrollsManager>::Set(this);
  RegisterWithTheFloor();
}

// The floor gets a function, not a manager, so each call looks up the manager of that moment and a
// pointer to one from an earlier scene is not kept.
void ScrollsManager::RegisterWithTheFloor() {
  dungeon_links::SetScrollsMaker([]() -> DungeonScrollsLink* { return &Ensure(); });
}

ScrollsManager::~ScrollsManager() { eng::SingletonSlot<ScrollsManager>::Clear(this); }

ScrollsManager* ScrollsManager::Instance() { return eng::SingletonSlot<ScrollsManager>::Get(); }

// The slot can still hold a manager that is marked destroyed but not yet deleted; that one counts
// as missing, and a new one is added. Its constructor puts it in the slot, so the next call finds
// it.
ScrollsManager& ScrollsManager::Ensure() {
  if (ScrollsManager* existing = Instance(); existing != nullptr && !existing->IsDestroyed()) return *existing;
  eng::Log::Warning("ScrollsManager: the scene was built without one; adding it to the scene");
  return *eng::SceneManager::Instance().Root().AddChild<ScrollsManager>();
}

// ---- selection and counts ----

void ScrollsManager::SelectScroll(ScrollDataIdentifier scrollType) {
  // Stored before the notice goes out, so a listener that reads SelectedScroll gets the new kind.
  _selectedScroll = scrollType;
  if (SelectedScrollAction.Count() > 0) SelectedScrollAction.Invoke(scrollType);
}

std::shared_ptr<eng::Texture> ScrollsManager::GetScrollTexture(ScrollDataIdentifier scrollType) const {
  const std::string_view name = EnumName(scrollType);
  if (name.empty() || scrollType == ScrollDataIdentifier::None) return nullptr;
  return dungeon_links::GetTexture(std::string(name), "Scrolls");
}

// The sign decides the sound: the -1 after a cast is silent. The change is logged even when
// CountOf finds no count to alter.
void ScrollsManager::ChangeScrollCount(ScrollDataIdentifier scrollType, int amount) {
  if (amount > 0) Play(AudioEngine::Clips::ParcheminPickup);
  eng::Log::Info("Scroll count for " + KindName(scrollType) + " changed by " + std::to_string(amount));
  if (int* count = CountOf(scrollType)) *count += amount;
}

// Each limit is the last draw of its kind, so the tests must stay in rising order. A draw of 40
// gives Ice, 41 to 45 Portal, 46 Vision, and 66 to 75 fall through to Gold.
ScrollDataIdentifier ScrollsManager::KindForDraw(int draw) {
  if (draw <= 10) return ScrollDataIdentifier::Vampirism;
  if (draw <= 20) return ScrollDataIdentifier::Healing;
  if (draw <= 30) return ScrollDataIdentifier::Fire;
  if (draw <= 40) return ScrollDataIdentifier::Ice;
  if (draw <= 45) return ScrollDataIdentifier::Portal;
  if (draw <= 55) return ScrollDataIdentifier::Vision;
  if (draw <= 65) return ScrollDataIdentifier::Strenght;
  return ScrollDataIdentifier::Gold;
}

const ScrollDataRecord* ScrollsManager::PickRandomScrollData() {
  TreasuresManager::ReseedRandom();
  return GetRecord(KindForDraw(eng::Random::Shared().Range(1, 75)));
}

int ScrollsManager::GetTotalScrollsCount() const {
  int total = 0;
  for (ScrollDataIdentifier kind : kAllKinds) {
    if (const int* count = CountOf(kind)) total += *count;
  }
  return total;
}

// Without save data the answer is a quiet 0. Only when save data exists does a missing count mean
// an unknown kind, which is logged as an error.
int ScrollsManager::GetScrollCount(ScrollDataIdentifier scrollType) const {
  if (const int* count = CountOf(scrollType)) return *count;
  if (Persistent::Instance() == nullptr) return 0;
  eng::Log::Error("Could not find scrolls count for " + KindName(scrollType));
  return 0;
}

// ---- targets ----

std::vector<EnemyTile*> ScrollsManager::GetListOfRevealedEnemyTiles() const {
  std::vector<EnemyTile*> tiles;
  DungeonEngine* engine = DungeonEngine::Instance();
  if (engine == nullptr) return tiles;
  for (EnemyTile* tile : engine->ListOfEnemiesTiles()) {
    if (tile != nullptr && tile->IsRevealed() && tile->IsAlive() && !tile->IsBoss()) tiles.push_back(tile);
  }
  return tiles;
}

// Looks at the board alone, not at an open fight. Bosses count as targets for Ice but not for
// Vampirism or Fire. Vision and Gold need something still hidden: with every living enemy
// revealed, Vision gives false. Healing, Portal and Strenght need no target, and no selection
// gives false.
bool ScrollsManager::TargetAvailableCurrentSelectedSpell() const {
  DungeonEngine* engine = DungeonEngine::Instance();
  auto anyEnemy = [engine](auto&& wanted) {
    if (engine == nullptr) return false;
    for (EnemyTile* tile : engine->ListOfEnemiesTiles()) {
      if (tile != nullptr && wanted(*tile)) return true;
    }
    return false;
  };
  switch (_selectedScroll) {
    case ScrollDataIdentifier::Vampirism:
    case ScrollDataIdentifier::Fire:
      return anyEnemy([](const EnemyTile& t) { return t.IsAlive() && t.IsRevealed() && !t.IsBoss(); });
    case ScrollDataIdentifier::Ice:
      return anyEnemy([](const EnemyTile& t) { return t.IsAlive() && t.IsRevealed(); });
    case ScrollDataIdentifier::Vision:
      return anyEnemy([](const EnemyTile& t) { return t.IsAlive() && !t.IsRevealed(); });
    case ScrollDataIdentifier::Gold:
      if (engine == nullptr) return false;
      for (TreasureTile* tile : engine->ListOfTreasureTiles()) {
        if (tile != nullptr && !tile->Collected() && !tile->IsRevealed()) return true;
      }
      return false;
    case ScrollDataIdentifier::Healing:
    case ScrollDataIdentifier::Portal:
    case ScrollDataIdentifier::Strenght:
      return true;
    default:
      return false;
  }
}

// ---- casting ----

DungeonHUD* ScrollsManager::HUD() const {
  // The engine's own display comes first; the global one serves when there is no engine or it has
  // none.
  if (DungeonEngine* engine = DungeonEngine::Instance(); engine != nullptr && engine->HUD() != nullptr) {
    return engine->HUD();
  }
  return DungeonHUD::Instance();
}

bool ScrollsManager::InCombat() const {
  DungeonHUD* hud = HUD();
  return hud != nullptr && hud->OpenEnemyPopup() != nullptr;
}

// Narrower than InCombat: an open popup that is not an EnemyPopup counts as combat there but gives
// null here.
EnemyPopup* ScrollsManager::Fight() const {
  DungeonHUD* hud = HUD();
  return hud != nullptr ? dynamic_cast<EnemyPopup*>(hud->OpenEnemyPopup()) : nullptr;
}

int ScrollsManager::BaseLife() const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? persistent->Data().D_Player.D_PlayerBaseLife : 0;
}

// With an attack of 20, the talent adds 30 %, which is 6, for a hit of 26; without the talent the
// hit is 20.
int ScrollsManager::ScrollHitDamage() const {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return 0;
  const int attack = persistent->PlayerBonusedAttack();
  if (!dungeon_links::TalentActive(kScrollHitTalent)) return attack;
  return attack + StaticUtility::RoundedPercentageOf(kScrollHitTalentPercent, static_cast<float>(attack));
}

void ScrollsManager::CastCurrentlySelectedSpell() {
  // The kind is copied first, so the scroll taken at the end is the one that was cast even if the
  // selection changes meanwhile. The count drops whether or not the spell found a target, so
  // TargetAvailableCurrentSelectedSpell belongs before this call on the board.
  const ScrollDataIdentifier spell = _selectedScroll;
  switch (spell) {
    case ScrollDataIdentifier::Vampirism: Cast_Vampirism(); break;
    case ScrollDataIdentifier::Healing: Cast_Healing(); break;
    case ScrollDataIdentifier::Fire: Cast_Fire(); break;
    case ScrollDataIdentifier::Ice: Cast_Ice(); break;
    case ScrollDataIdentifier::Portal: Cast_Portal(); break;
    case ScrollDataIdentifier::Vision: Cast_Vision(); break;
    case ScrollDataIdentifier::Strenght: Cast_Strenght(); break;
    case ScrollDataIdentifier::Gold: Cast_Gold(); break;
    default:
      eng::Log::Warning("CastCurrentlySelectedSpell: no scroll selected");
      return;
  }
  // The fight is looked up after the spell, not before, because the spell may have closed it, as
  // Portal does.
  if (EnemyPopup* fight = Fight()) fight->EndTurnAfterScrollCast();
  ChangeScrollCount(spell, -1);
  _selectedScroll = ScrollDataIdentifier::None;
}

// In a fight it hits the enemy; on the board it kills one random revealed enemy that is not a
// boss, and with none it returns before the heal. The heal is 5 % of base life, so 5 for a base of
// 100, and goes through the display when there is one.
void ScrollsManager::Cast_Vampirism() {
  if (EnemyPopup* fight = Fight()) {
    fight->HitEnemy(ScrollHitDamage(), false);
    if (CombatView* ui = fight->View()) ui->PlayScrollVampirismParticle();
  } else {
    const std::vector<EnemyTile*> tiles = GetListOfRevealedEnemyTiles();
    if (tiles.empty()) return;
    EnemyTile* victim = tiles[static_cast<std::size_t>(eng::Random::Shared().Range(0, static_cast<int>(tiles.size()) - 1))];
    if (TileElements* elements = victim->Elements()) elements->PlayVampirism();
    victim->KillEnemy();
  }
  const int heal = StaticUtility::RoundedPercentageOf(kVampirismHealPercent, static_cast<float>(BaseLife()));
  if (DungeonHUD* hud = HUD()) {
    hud->HealPlayer(heal);
  } else if (Persistent* persistent = Persistent::Instance()) {
    persistent->AddLife(heal);
  }
  // Asked again instead of reusing the first lookup, since the hit above may have ended the fight.
  if (EnemyPopup* fight = Fight(); fight != nullptr && fight->View() != nullptr) fight->View()->ShowPlayerLifeChange();
  Play(AudioEngine::Clips::CombatVampirism);
}

void ScrollsManager::Cast_Healing() {
  Play(AudioEngine::Clips::Healing);
  // The life is added before the display's effect runs, because that effect refreshes the life
  // shown.
  if (Persistent* persistent = Persistent::Instance()) {
    persistent->AddLife(StaticUtility::RoundedPercentageOf(kHealingPercent, static_cast<float>(BaseLife())));
  }
  // The display's effect also refreshes its life and, in a fight, plays the combat screen's.
  if (DungeonHUD* hud = HUD()) hud->PlayScrollHealingEffect();
  if (EnemyPopup* fight = Fight(); fight != nullptr && fight->View() != nullptr) fight->View()->ShowPlayerLifeChange();
}

void ScrollsManager::Cast_Fire() {
  if (EnemyPopup* fight = Fight()) {
    Play(AudioEngine::Clips::CombatFireSpell);
    fight->HitEnemy(ScrollHitDamage(), false);
    if (CombatView* ui = fight->View()) ui->PlayScrollFireParticle();
    return;
  }
  DungeonHUD* hud = HUD();
  // A fireball still in flight lands first, so its target is dead before the new ones are chosen.
  if (hud != nullptr) {
    if (hud->Fireball1() != nullptr) eng::Tween::Kill(hud->Fireball1(), true);
    if (hud->Fireball2() != nullptr) eng::Tween::Kill(hud->Fireball2(), true);
  }
  const std::vector<EnemyTile*> tiles = GetListOfRevealedEnemyTiles();
  if (tiles.empty()) {
    eng::Log::Info("Fireball 1 - Cannot find first enemy revealed");
    return;
  }
  auto& random = eng::Random::Shared();
  const int count = static_cast<int>(tiles.size());
  // Two different targets are drawn when there are at least two. With three tiles and a first draw
  // of 1, the second is redrawn until it is 0 or 2. The count check keeps the loop from running
  // forever on a single tile.
  const int first = count == 1 ? 0 : random.Range(0, count - 1);
  int second = -1;
  if (count >= 2) {
    do {
      second = random.Range(0, count - 1);
    } while (second == first);
  }
  auto launch = [&](eng::Image* fireball, EnemyTile* target) {
    const EnemyDataRecord* data = target->EnemyData();
    eng::Log::Info("Fireball for tile " + target->CellName() + ", " + (data != nullptr ? data->NameEn() : std::string()));
    Play(AudioEngine::Clips::FireSpellCast);
    LaunchFireball(fireball, target);
  };
  launch(hud != nullptr ? hud->Fireball1() : nullptr, tiles[static_cast<std::size_t>(first)]);
  if (second < 0) {
    eng::Log::Info("Fireball 2 - Cannot find second enemy revealed");
    return;
  }
  launch(hud != nullptr ? hud->Fireball2() : nullptr, tiles[static_cast<std::size_t>(second)]);
}

// The enemy dies on arrival, not at launch. The landing is the same for both ways of flying: a
// tween for a real fireball, a timed wait when there is none.
void ScrollsManager::LaunchFireball(eng::Image* fireball, EnemyTile* target) {
  auto arrive = [target] {
    Play(AudioEngine::Clips::FireSpellHit);
    if (TileElements* elements = target->Elements()) elements->PlayExplosion();
    // A fight may have ended it during the flight: it dies once, its bounty counted once.
    if (target->IsAlive()) target->KillEnemy();
  };
  if (fireball == nullptr) {
    // A display without fireballs still lands the spell after the flight.
    StartRoutine("Fireball", [](float seconds, std::function<void()> hit) -> eng::Routine {
      // The delay and the landing come in as parameters, which the coroutine keeps in its own
      // frame. Captures would be gone after the first wait, because the lambda object is a
      // temporary.
      co_await eng::Wait(seconds);
      hit();
    }(kFireballFlightSeconds, arrive));
    return;
  }
  // The resting place to return to after the hit. Cast_Fire finishes earlier flights first; read
  // in mid-flight, this would make a point on the way the new resting place.
  const eng::Vec2 home = fireball->Rect().anchoredPosition;
  // Aims at the target point, or at the tile's own node without one. With neither, the fireball
  // stays where it is and still lands after the flight time.
  eng::Node* aim = target->EnemyTargetPoint() != nullptr ? target->EnemyTargetPoint() : target->RT();
  const eng::Vec2 destination = aim != nullptr ? fireball->AnchoredPositionFor(aim->CanvasCenter()) : home;
  fireball->SetActive(true);
  fireball->SetOpacity(1.0f);
  eng::Tween::Move(fireball, destination, kFireballFlightSeconds).Ease(eng::Ease::InQuad).OnComplete([fireball, home, arrive] {
    arrive();
    fireball->SetActive(false);
    fireball->Rect().anchoredPosition = home;
  });
}

// In a fight the enemy is set to skip 3 turns. On the board nothing is killed: each revealed
// enemy, bosses included, has the tiles near it unlocked.
void ScrollsManager::Cast_Ice() {
  if (EnemyPopup* fight = Fight()) {
    Play(AudioEngine::Clips::CombatIce);
    if (CombatView* ui = fight->View()) {
      ui->PlayScrollIceParticle();
      ui->SetFrozenIcon(true);
    }
    fight->SetEnemySkipTurnsCount(kIceSkipTurns);
    return;
  }
  DungeonEngine* engine = DungeonEngine::Instance();
  if (engine == nullptr) return;
  for (EnemyTile* tile : engine->ListOfEnemiesTiles()) {
    if (tile == nullptr || !tile->IsRevealed()) continue;
    if (TileElements* elements = tile->Elements()) elements->PlayIce();
    tile->ForceUnlockNearbyTiles();
  }
}

void ScrollsManager::Cast_Portal() {
  Play(AudioEngine::Clips::GoingDeeper);
  // The floor is left behind the curtain: a fight ends now, so the enemy gets no
  // turn during the descent, and no hazard goes off on the way down.
  if (EnemyPopup* fight = Fight()) fight->CloseAndDestroy();
  if (DungeonEngine* engine = DungeonEngine::Instance()) engine->StopAllTimers();
  if (Persistent* persistent = Persistent::Instance()) persistent->DescendInDungeon(0, std::nullopt);
}

// In a fight it strips the enemy's armor. On the board it plays an aura on every living enemy,
// revealed or not, and turns no tile over.
void ScrollsManager::Cast_Vision() {
  if (EnemyPopup* fight = Fight()) {
    Play(AudioEngine::Clips::CombatDemonEyeVision);
    fight->RemoveEnemyArmor();
    return;
  }
  DungeonEngine* engine = DungeonEngine::Instance();
  if (engine == nullptr) return;
  for (EnemyTile* tile : engine->ListOfEnemiesTiles()) {
    if (tile == nullptr || !tile->IsAlive()) continue;
    Play(AudioEngine::Clips::DemonEyeVision);
    if (TileElements* elements = tile->Elements()) elements->PlayEnemiesAura();
  }
}

// Adds 3 to attack in a fight and 3 to defense outside one. The bonus is added to what is there,
// so two casts in a fight give 6. The display is refreshed last, to show the new value.
void ScrollsManager::Cast_Strenght() {
  Play(AudioEngine::Clips::StrenghtSpellCast);
  Persistent* persistent = Persistent::Instance();
  DungeonHUD* hud = HUD();
  if (InCombat()) {
    if (persistent != nullptr) persistent->MagicBonusAttack += kStrengthBonus;
    if (hud != nullptr) hud->PlayScrollStrenghtAttackParticle();
  } else {
    if (persistent != nullptr) persistent->MagicBonusDefense += kStrengthBonus;
    if (hud != nullptr) hud->PlayScrollStrenghtDefenseParticle();
  }
  if (hud != nullptr) hud->UpdateDungeonUI();
}

// In a fight the enemy tile's coin loot is added to the fight's loot, and without a tile only the
// sound plays. On the board every treasure not yet collected gets an aura, including revealed
// ones, though the availability check asks for a hidden one.
void ScrollsManager::Cast_Gold() {
  if (EnemyPopup* fight = Fight()) {
    Play(AudioEngine::Clips::CombatGoldDigger);
    if (EnemyTile* tile = fight->GetEnemyTile()) fight->AddToLoot(TreasureDataIdentifier::Coin, tile->EnemyCoinsLoot());
    return;
  }
  Play(AudioEngine::Clips::GoldDigger);
  DungeonEngine* engine = DungeonEngine::Instance();
  if (engine == nullptr) return;
  for (TreasureTile* tile : engine->ListOfTreasureTiles()) {
    if (tile == nullptr || tile->Collected()) continue;
    if (TileElements* elements = tile->Elements()) elements->PlayTreasureAura();
  }
}
