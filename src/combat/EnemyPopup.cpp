/*
 * Runs one fight as a chain of turns. Open ties the popup to an enemy tile, draws who starts and
 * launches ContinueBattle, which after its waits either lets the enemy strike or readies the
 * player's turn. Whatever ends a turn goes through SwitchTurnAndContinueBattle, which starts that
 * routine again. The flags _turnReady, _scrollCastPending and _closing keep a second chain from
 * starting beside the first. Hits are announced by two events the view listens to, and Update
 * watches for a death that has to close the fight.
 */
#include "combat/EnemyPopup.h"

#include <memory>
#include <string>

#include "audio/AudioEngine.h"
#include "combat/CombatView.h"
#include "combat/EnemySkills.h"
#include "data/EnemyDataRecord.h"
#include "data/EnemySkillsDataRecord.h"
#include "data/ModelManager.h"
#include "data/TownItemsRoot.h"
#include "state/DepthEventsManager.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/EnemyStats.h"
#include "dungeon/EnemyTile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "state/Inventory.h"
#include "state/Persistent.h"
#include "state/StaticUtility.h"
#include "ui/menus/TutorialPopup.h"
#include "ui/popups/PopupsManager.h"

namespace {
// Talents by their index in the talents table.
constexpr int kTalentAnimalSlayer = 0;
constexpr int kTalentUndeadSlayer = 3;
constexpr int kTalentOpeningHeal = 4;
constexpr int kTalentHumanoidSlayer = 6;
constexpr int kTalentSturdyShield = 8;
constexpr int kTalentMagicalSlayer = 9;
constexpr int kTalentDodge = 11;
constexpr int kTalentSlayOutright = 12;
constexpr int kTalentResistSkill = 13;

// The tutorial page of the first fight.

bool EventActive(DepthEventDataIdentifier identifier) { return DepthEventsManager::IsEventActive(identifier); }

// Used for the log only.
std::string TurnName(EnemyPopup::ETurn turn) { return turn == EnemyPopup::ETurn::Player ? "Player" : "Enemy"; }

// Lifts zero and negative results to 1. Weapon value, damage in both directions and the halved
// shield chance pass through it, so a strong defence never cancels a hit: -5 becomes 1.
int AtLeastOne(int value) { return value < 2 ? 1 : value; }
}  // namespace

// `makeScreen` builds the screen under this node and has to hand its parts back through
// AttachScreen before it returns. Without a view the popup only logs the error here, while the
// later steps use the view unchecked.
EnemyPopup::EnemyPopup(const ScreenMaker& makeScreen) : BasePopup("EnemyPopup") {
  Rect().Stretch();
  if (makeScreen) makeScreen(*this);
  if (_view == nullptr) eng::Log::Error("EnemyPopup - made without a screen");
}

// Meant to be called by the screen maker during construction. The popup stores plain pointers, so
// the parts have to live as long as it uses them.
void EnemyPopup::AttachScreen(const ScreenParts& parts) {
  _UI = parts.ui;
  _view = parts.view;
  _enemySkills = parts.skills;
  _skullContainer = parts.skullContainer;
  _scrollsPopupButton = parts.scrollsButton;
  _attackButton = parts.attackButton;
  _defenseButton = parts.defenseButton;
  _potionsButton = parts.potionsButton;
  _tonicsButton = parts.tonicsButton;
  _debuffInfoButton = parts.debuffInfoButton;
  _enemyInfoPanelButton = parts.enemyInfoButton;
  _passTurnButton = parts.passTurnButton;
  X_Button = parts.closeButton;
}

EnemyPopup::~EnemyPopup() = default;

// The maker is copied into the factory, so each popup made from the template builds a screen of
// its own.
void EnemyPopup::RegisterTemplate(ScreenMaker makeScreen) {
  PopupsManager::RegisterTemplate(PopupsTypes::EnemyPopup,
                                  [makeScreen] { return std::make_unique<EnemyPopup>(makeScreen); });
}

void EnemyPopup::Awake() {
  BasePopup::Awake();
  // The screen wires its own buttons to the operations below.
  _connections.push_back(eng::Subscription::To(EnemyHitPlayerEvent, [this](int damage) { _view->OnEnemyHitPlayer(damage); }));
  // The events reach the view through these subscriptions; they capture this popup, so OnDestroy
  // drops them.
  _connections.push_back(eng::Subscription::To(PlayerHitEnemyEvent, [this](int damage) { _view->OnPlayerHitEnemy(damage); }));

  // The bottom bar is out of the way for the whole fight; CloseAndDestroy brings it back.
  if (DungeonHUD* hud = DungeonHUD::Instance()) hud->SetBottomBarVisibility(false);
  _view->SetPassTurnButtonShown(false);
}

void EnemyPopup::OnScrollsButtonPressed() {
  // A cast ends the player's turn, so the scrolls open only on it: during the
  // enemy's half second before its attack (the button is still there) a cast
  // would start a second chain of turns, and the enemy would strike twice.
  if (!PlayerTurnAccepted()) return;
  if (DungeonHUD* hud = DungeonHUD::Instance()) hud->OnScrollsPopupButtonPressed();
}

void EnemyPopup::OnDestroy() {
  // Dropped before the base class tears down, so no event reaches the view of a popup on its way
  // out.
  _connections.clear();
  BasePopup::OnDestroy();
}

// ---- opening ----

void EnemyPopup::Open(const std::any& extraData) {
  BasePopup::Open(extraData);
  // Without a tile the popup stays open but no turn starts: _tile remains null, and the actions
  // and Update test for that.
  EnemyTile* const* tile = ExtraAs<EnemyTile*>(extraData);
  if (tile == nullptr || *tile == nullptr) {
    eng::Log::Warning("EnemyPopup - opened without an enemy tile; no fight");
    return;
  }
  _tile = *tile;
  // View and skills need the tile before the turn is drawn, since an ambush shows its message at
  // once and an enemy that starts prepares its attack right after.
  _view->Setup(_tile, this);
  _view->HideDeathMark();
  _enemySkills->Setup(_tile, _view, &EnemyHitPlayerEvent);

  SetWhoIsStarting();
  // ContinueBattle prepares the enemy's attack only at the start of a player's turn. An enemy that
  // opens the fight has had no such turn before it, so its attack is prepared here.
  if (_currentTurn == ETurn::Enemy) PrepareUpcomingAttack();

  Persistent* persistent = Persistent::Instance();
  if (persistent != nullptr && persistent->CurrentDepth() == 1 && !persistent->Data().D_Tutorial.D_CombatTutorialSeen) {
    // Marked as seen when the page really opens: a fight over within the delay shows it next time.
    TutorialPopup::ShowOnceAfter(*this, kTutorialDelaySeconds, TutorialPopup::Pages::Combat1,
                                 &TutorialData::D_CombatTutorialSeen);
  }

  // The opening heal needs the talent and a draw of 24 or less. It restores 8% of the base life,
  // so a base of 50 gives 4.
  if (persistent != nullptr && dungeon_links::TalentActive(kTalentOpeningHeal) &&
      eng::Random::Shared().Range(0, 99) <= 24) {
    AudioEngine::Play(AudioEngine::Clips::Healing);
    persistent->AddLife(
        StaticUtility::RoundedPercentageOf(8.0f, static_cast<float>(persistent->Data().D_Player.D_PlayerBaseLife)));
    _view->PlayScrollHealingEffect();
  }

  // Depth events change the rules of this fight: one takes away the potions button, one starts the
  // player off poisoned, and one removes the close button.
  if (EventActive(DepthEventDataIdentifier::Scarecrow)) _view->SetPotionsButtonShown(false);
  if (EventActive(DepthEventDataIdentifier::SpiderQueen)) _enemySkills->InflictSkill(EnemySkillsDataIdentifier::Poison, 0);
  if (EventActive(DepthEventDataIdentifier::VoidKing)) _view->SetCloseButtonShown(false);

  // Bosses never get this coin loot. The coins are only collected here; HitEnemy pays them out
  // when the enemy dies.
  if (!_tile->IsBoss() && eng::Random::Shared().Range(0, 3) == 0 && _tile->EnemyCoinsLoot() > 0) {
    AddToLoot(TreasureDataIdentifier::Coin, _tile->EnemyCoinsLoot());
  }

  // Last, because the first turn relies on everything set up above.
  StartRoutine("ContinueBattle", ContinueBattle());
}

// A draw of 0 gives the enemy the first turn, unless the LightsUp event is active: then the player
// starts whatever the draw was.
void EnemyPopup::SetWhoIsStarting() {
  const int draw = eng::Random::Shared().Range(0, 2);
  if (draw == 0 && !EventActive(DepthEventDataIdentifier::LightsUp)) {
    _currentTurn = ETurn::Enemy;
    _view->ShowAmbushedMessage();
    eng::Log::Info("Enemy start first");
  } else {
    _currentTurn = ETurn::Player;
    eng::Log::Info("Player start first");
  }
  _view->SetTurnMarker(static_cast<int>(_currentTurn));
}

// ---- turns ----

eng::Routine EnemyPopup::ContinueBattle() {
  // Closes the player's actions until the player branch below opens them again, so presses made
  // during the waits start no second chain.
  _turnReady = false;
  co_await eng::Wait(kTurnHalfWaitSeconds);
  // The marker moves between the two waits, so the player sees whose turn it is before anything
  // happens.
  _view->SetTurnMarker(static_cast<int>(_currentTurn));
  co_await eng::Wait(kTurnHalfWaitSeconds);
  if (_currentTurn == ETurn::Enemy) {
    // The buttons stay hidden through the strike and return with the player branch of the next
    // run.
    HideBattleButtons();
    HitPlayer();
    SwitchTurnAndContinueBattle();
  } else {
    // Counted once at the start of each player's turn, also while the enemy is skipping. A
    // cooldown of 3 reads 2, 1, 0 on the next turns, and the shield is allowed again at 0. Going
    // below zero does no harm, as only a value above zero blocks it.
    --_shieldCooldown;
    _view->SetDefenseCooldownUI(_shieldCooldown);
    // No new attack is prepared while skipped turns remain, since the enemy will not strike after
    // this turn.
    if (_enemySkipTurnsInCombat == 0) PrepareUpcomingAttack();
    NormaliseBattleButtons();
    // Only now is the enemy's answer prepared and the shield's cooldown
    // counted: an action before this would meet an unprepared enemy.
    _turnReady = true;
  }
  // Set after the first turn of either side, so an enemy that starts has struck before potions and
  // tonics are accepted.
  _openingDone = true;
  if (DungeonHUD* hud = DungeonHUD::Instance()) hud->UpdateDungeonUI();
}

void EnemyPopup::SwitchTurnAndContinueBattle() {
  // A fight that is closing (the player died in this attack, the enemy's death
  // mark has run) starts no further turn.
  if (_closing) return;
  if (_currentTurn == ETurn::Enemy) {
    _currentTurn = ETurn::Player;
    eng::Log::Info("Switching to Player Turn");
  } else {
    // A skipped turn leaves _currentTurn on the player. With 2 skips set during the player's turn,
    // the first switch leaves 1 and keeps the frozen icon, the second leaves 0 and removes it, and
    // the third passes the turn to the enemy.
    if (_enemySkipTurnsInCombat <= 0) {
      _currentTurn = ETurn::Enemy;
      eng::Log::Info("Switching to Enemy Turn");
    } else {
      --_enemySkipTurnsInCombat;
      eng::Log::Info("Enemy skips this Turn");
    }
    _view->SetFrozenIcon(_enemySkipTurnsInCombat > 0);
  }
  StartRoutine("ContinueBattle", ContinueBattle());
}

// Decides the enemy's next strike ahead of time, so the view can show it while the player chooses
// an answer. HitPlayer later uses the skill and value stored here.
void EnemyPopup::PrepareUpcomingAttack() {
  if (_tile == nullptr) return;
  const EnemySkillsDataIdentifier skill = _tile->Skill();
  // A fight logs every turn: the lines are composed only when the log has a reader.
  if (eng::Log::Heard()) eng::Log::Info("Preparing upcoming attack skill: " + std::string(EnumName(skill)));
  const EnemySkillsDataIdentifier prepared = _enemySkills->PrepareUpcomingSkill(skill, false);
  // Reset first, so a skill that does no attack damage shows and uses 0 instead of the value from
  // an earlier turn.
  _preparedAttackValue = 0;
  const EnemySkillsDataRecord* preparedRecord =
      prepared != EnemySkillsDataIdentifier::None ? GetRecord(prepared) : nullptr;
  // A plain attack and a skill that also wounds draw a value between the enemy's attack limits;
  // missing stats count as 0.
  if (prepared == EnemySkillsDataIdentifier::None || (preparedRecord != nullptr && preparedRecord->WithAttackDamage())) {
    const EnemyStats* stats = _tile->Stats();
    const int minAttack = stats != nullptr ? stats->EnemyMinAttack() : 0;
    const int maxAttack = stats != nullptr ? stats->EnemyMaxAttack() : 0;
    _preparedAttackValue = EnemyTile::DrawBelow(minAttack, maxAttack);
  }
  _view->RotateEnemyAttackFrame();
  _view->UpdateEnemyAttackUI(prepared, _tile->Type(), _preparedAttackValue);
}

// Potions and tonics have no turn of their own, but wait for the opening
// routine like every other action.
bool EnemyPopup::FightUnderWay() const { return !_closing && _tile != nullptr && _openingDone; }

// The gate for actions that belong to the player's turn. It needs the player's turn to be fully
// prepared, and refuses while a scroll cast is waiting to end it.
bool EnemyPopup::PlayerTurnAccepted() const {
  return !_closing && _tile != nullptr && _currentTurn == ETurn::Player && !_scrollCastPending && _turnReady;
}

void EnemyPopup::OnAttackButtonPressed() {
  if (eng::Log::Heard()) eng::Log::Info("TURN: " + TurnName(_currentTurn));
  if (!PlayerTurnAccepted()) return;
  _view->PlayAttackSound();
  // Strike first, then switch: the switch still happens when the hit killed the enemy, and
  // HitPlayer ignores a dead one.
  HitEnemy(0, false);
  SwitchTurnAndContinueBattle();
}

void EnemyPopup::OnPassTurnButtonPressed() {
  if (!PlayerTurnAccepted()) return;
  SwitchTurnAndContinueBattle();
}

// A cast ends the turn after a short delay. The pending flag blocks attack, pass, shield and
// scrolls during it, and makes a second call do nothing, so one turn is ended only once.
void EnemyPopup::EndTurnAfterScrollCast() {
  if (_closing || _scrollCastPending) return;
  if (_currentTurn != ETurn::Player) {
    // The enemy's turn routine already runs; a switch from here would start a second one.
    eng::Log::Warning("EnemyPopup - a scroll cast outside the player's turn ends no turn");
    return;
  }
  _scrollCastPending = true;
  StartRoutine("Delay", Delay());
}

eng::Routine EnemyPopup::Delay() {
  co_await eng::Wait(kScrollCastDelaySeconds);
  // Cleared before the switch, or the next player's turn would refuse its actions.
  _scrollCastPending = false;
  SwitchTurnAndContinueBattle();
}

// ---- hits ----

int EnemyPopup::ShieldWearChance(int chanceToDamageDefense, bool sturdyShield) {
  if (!sturdyShield) return chanceToDamageDefense;
  return AtLeastOne(chanceToDamageDefense -
                    StaticUtility::RoundedPercentageOf(50.0f, static_cast<float>(chanceToDamageDefense)));
}

// The player's attack with bonuses, less the weakness from disease, and at least 1: attack 7 with
// weakness 3 gives 4. Without a Persistent the attack counts as 0, so the result is 1.
int EnemyPopup::CurrentWeaponValue() const {
  Persistent* persistent = Persistent::Instance();
  const int attack = persistent != nullptr ? persistent->PlayerBonusedAttack() : 0;
  return AtLeastOne(attack - _enemySkills->DeseaseWeakness());
}

// One hit on the enemy; `extraDamage` is added to the weapon's value before defence is taken off.
// An enemy already dead is left alone, so its loot is not paid a second time. Ending the turn is
// up to the caller.
void EnemyPopup::HitEnemy(int extraDamage, bool /*stun*/) {
  if (_tile == nullptr || !_tile->IsAlive()) return;
  if (EventActive(DepthEventDataIdentifier::Executioner) && eng::Random::Shared().Range(0, 99) < 10) {
    // Under the Executioner event a draw below 10 makes the hit miss. The event still goes out
    // with 0, so the view can answer it, and the turn is spent.
    PlayerHitEnemyEvent.Invoke(0);
    return;
  }
  if (dungeon_links::TalentActive(kTalentSlayOutright) && !_tile->IsBoss() && eng::Random::Shared().Range(0, 99) <= 6) {
    // Only the life is taken here; the normal hit follows, so the event and the death steps below
    // run as for any last blow.
    _tile->SetEnemyLife(0);
  }

  int raw = extraDamage + CurrentWeaponValue() - _tile->EnemyDefense();
  const EEnemyType type = _tile->Type();
  const bool slayer = (type == EEnemyType::Animal && dungeon_links::TalentActive(kTalentAnimalSlayer)) ||
                      (type == EEnemyType::Undead && dungeon_links::TalentActive(kTalentUndeadSlayer)) ||
                      (type == EEnemyType::Humanoid && dungeon_links::TalentActive(kTalentHumanoidSlayer)) ||
                      (type == EEnemyType::Magical && dungeon_links::TalentActive(kTalentMagicalSlayer));
  // The slayer bonus is taken after defence: weapon 20 against defence 10 leaves 10, and 30% more
  // makes 13. Weapon 3 against defence 5 gives -2, which ends up as 1.
  if (slayer) raw += StaticUtility::RoundedPercentageOf(30.0f, static_cast<float>(raw));
  const int damage = AtLeastOne(raw);

  if (eng::Log::Heard()) eng::Log::Info("Player damaged enemy by " + std::to_string(damage));
  _tile->SetEnemyLife(_tile->EnemyLife() - damage);
  PlayerHitEnemyEvent.Invoke(damage);

  // Collected coins are paid before the tile is told to kill its enemy. The popup closes later,
  // when Update finds the enemy dead.
  if (_tile->EnemyLife() <= 0) {
    eng::Log::Info("Enemy is dead");
    if (_coinsLoot > 0) {
      if (Persistent* persistent = Persistent::Instance()) persistent->ChangeCoinsAmount(_coinsLoot, false);
    }
    _tile->KillEnemy();
  }
}

// The enemy's strike, carried out as prepared. The order of the defences matters: a dodge comes
// before the raised shield and so does not use it up, and the shield is spent on a skill as well
// as on a plain attack. Each of these ends the method early, which also skips the stacked effects
// at the end.
void EnemyPopup::HitPlayer() {
  if (_tile == nullptr || !_tile->IsAlive()) return;
  if (dungeon_links::TalentActive(kTalentDodge) && eng::Random::Shared().Range(0, 99) <= 6) return;
  if (_view->ShieldIsUp()) {
    _view->RemoveShield();
    return;
  }

  Persistent* persistent = Persistent::Instance();
  DungeonHUD* hud = DungeonHUD::Instance();
  const EnemyDataRecord* data = _tile->EnemyData();

  if (_enemySkills->PreparedSkill() != EnemySkillsDataIdentifier::None) {
    // Resisting stops the prepared skill along with any damage it carries, and the stacked effects
    // are skipped for this turn too.
    if (dungeon_links::TalentActive(kTalentResistSkill) && eng::Random::Shared().Range(0, 99) < 20) return;
    _enemySkills->ApplyPreparedSkillEffect(_preparedAttackValue, _tile->Skill(), data != nullptr ? data->SkillStack() : 0);
  } else {
    const bool critical = data != nullptr && eng::Random::Shared().Range(0, 99) < data->ChanceToCrit();
    // Doubled before defence is taken off: 12 becomes 24, and defence 5 leaves 19. The arithmetic
    // saturates, so huge values stop at the limit instead of overflowing.
    if (critical) _preparedAttackValue = StaticUtility::SaturatingMul(_preparedAttackValue, 2);
    const int defence = persistent != nullptr ? persistent->PlayerBonusedDefense() : 0;
    const int damage = AtLeastOne(StaticUtility::SaturatingAdd(_preparedAttackValue, -defence));
    if (hud != nullptr) hud->DamagePlayer(damage, critical);
    EnemyHitPlayerEvent.Invoke(damage);

    const int chance = ShieldWearChance(data != nullptr ? data->ChanceToDamageDefense() : 0,
                                        dungeon_links::TalentActive(kTalentSturdyShield));
    const int wear = eng::Random::Shared().Range(0, 99);
    // Wear is drawn after the damage, so this hit still met the full defence. A player with no
    // defence left has nothing to lose.
    if (wear <= chance && persistent != nullptr && persistent->PlayerBonusedDefense() >= 1) {
      persistent->ChangeDefenseAmount(-(data != nullptr ? data->DamageToDefense() : 0), false);
      _view->UpdatePlayerDefenseWithAnimation();
    }
  }

  // Read after the hit, so a player it has just killed takes no further effects.
  if (persistent != nullptr && persistent->CurrentPlayerLife() > 0) _enemySkills->ApplyActiveStackEffect();
}

// ---- shield, potion, tonic ----

void EnemyPopup::OnDefenseButtonPressed() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr || _closing || _tile == nullptr) return;
  if (!PlayerTurnAccepted()) return;
  // Raising the shield costs one defence point, so it needs at least one, no shield already up and
  // the cooldown run out. It does not end the turn: the player can still attack, and HitPlayer
  // removes the shield at the next strike it stops.
  if (persistent->PlayerBonusedDefense() <= 0 || _view->ShieldIsUp() || _shieldCooldown > 0) return;
  persistent->ChangeDefenseAmount(-1, false);
  _view->UpdatePlayerDefenseWithAnimation();
  _view->EnableShieldOnHearth();
  _shieldCooldown = kShieldCooldownTurns;
  _view->SetDefenseCooldownUI(kShieldCooldownTurns);
}

void EnemyPopup::OnPotionButtonPressed() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr || !FightUnderWay()) return;
  const PlayerData& player = persistent->Data().D_Player;
  // Refused at full life or with no potions. The drinking itself is passed to the HUD; this method
  // adds the checks and sounds, and the turn goes on.
  if (persistent->CurrentPlayerLife() >= player.D_PlayerBaseLife || player.D_PlayerPotions <= 0) return;
  if (DungeonHUD* hud = DungeonHUD::Instance()) hud->OnPotionButtonPressed();
  _view->PlayPotionSFX();
  AudioEngine::Play(AudioEngine::Clips::DrinkPotion);
}

void EnemyPopup::OnTonicsButtonPressed() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr || !FightUnderWay()) return;
  // A tonic is used only when there is an effect to remove, so none is wasted. Like a potion, it
  // does not end the turn.
  if (!_enemySkills->CanRemove() || persistent->Data().D_Player.D_PlayerTonics <= 0) return;
  _enemySkills->RemoveSkillEffect();
  if (Inventory* inventory = Inventory::Instance()) {
    dungeon_links::Saving("Tonic", [inventory] { inventory->RemoveItem(TownItemsRoot::Tonic, 1); });
  }
  _view->PlayTonicSFX();
  AudioEngine::Play(AudioEngine::Clips::DrinkPotion);
}

// ---- spells ----

void EnemyPopup::SetEnemySkipTurnsCount(int amountOfTurns) { _enemySkipTurnsInCombat = amountOfTurns; }

void EnemyPopup::AddToLoot(TreasureDataIdentifier type, int amount) {
  // Only coins are summed, and the sum saturates instead of overflowing. It stays with the popup
  // until HitEnemy pays it at the enemy's death, so a fight left early pays nothing.
  if (type == TreasureDataIdentifier::Coin) _coinsLoot = StaticUtility::SaturatingAdd(_coinsLoot, amount);
  _view->ShowLoot(type, _coinsLoot);
}

void EnemyPopup::RemoveEnemyArmor() {
  if (_tile != nullptr) _tile->RemoveDefense();
}

// ---- the end ----

void EnemyPopup::Update(float) {
  if (_tile == nullptr || _closing) return;
  // Death is noticed here, whatever caused it. The flag starts the mark once though Update keeps
  // running, and the fight closes when the mark is done.
  if (!_tile->IsAlive() && !_deathAnimPlayed) {
    _deathAnimPlayed = true;
    _view->PlayDeathMark(kDeathMarkSeconds, [this] { CloseAndDestroy(); });
    return;
  }
  // The display closes the fight when a hit takes the last life; a wound taken
  // while the fight was still opening (before the tile had recorded it as the
  // open fight) would leave a dead player in it, so that case is closed here.
  Persistent* persistent = Persistent::Instance();
  if (persistent != nullptr && persistent->CurrentPlayerLife() <= 0 && !_deathAnimPlayed) {
    eng::Log::Warning("EnemyPopup - the player died while the fight was opening; closing it");
    CloseAndDestroy();
  }
}

// The view may be missing if the popup was made without a screen.
void EnemyPopup::OnCloseFinished() {
  if (_view != nullptr) _view->FightClosed();
}

// Can be reached from the death mark, from Update or from outside, so a second call returns at
// once. _closing is set before anything else, which makes the turn switch and the player's actions
// refuse from here on.
void EnemyPopup::CloseAndDestroy() {
  if (_closing) return;
  _closing = true;
  // Both routines that could start another turn are stopped: the turn itself and the delay after a
  // scroll.
  StopRoutine("ContinueBattle");
  StopRoutine("Delay");
  if (DungeonHUD* hud = DungeonHUD::Instance()) {
    // The HUD's entry is cleared only if it still names this popup, so another fight registered
    // there is left in place.
    if (hud->OpenEnemyPopup() == this) hud->SetOpenEnemyPopup(nullptr);
    hud->SetBottomBarVisibility(true);
  }
  BasePopup::CloseAndDestroy();
}

// ---- buttons ----

void EnemyPopup::ResizeBattleButtons(float scale) { _view->ResizeBattleButtons(scale, kButtonResizeSeconds); }

// Scale 0 makes the buttons vanish without deactivating them here; scale 1 brings them back.
void EnemyPopup::HideBattleButtons() { ResizeBattleButtons(0.0f); }
void EnemyPopup::NormaliseBattleButtons() { ResizeBattleButtons(1.0f); }
void EnemyPopup::ExpandBattleButtons() { ResizeBattleButtons(1.3f); }
