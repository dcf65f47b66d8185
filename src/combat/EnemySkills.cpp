/*
 * Holds the rules of an enemy's skill attack. PrepareUpcomingSkill decides the prepared skill, and
 * ApplyPreparedSkillEffect turns it into damage, a side effect and sometimes a lasting active
 * skill with stacks. ApplyActiveStackEffect later charges for those stacks, and RemoveSkillEffect
 * clears them. The tile, view and event are borrowed pointers, set by Setup and dropped by Forget,
 * and each is checked for null before use.
 */
#include "combat/EnemySkills.h"

#include <string>

#include "combat/CombatView.h"
#include "data/EnemyDataRecord.h"
#include "data/EnemySkillsDataRecord.h"
#include "data/ModelManager.h"
#include "data/TownItemsRoot.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/EnemyTile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/TextureStore.h"
#include "dungeon/DungeonLinks.h"
#include "state/Inventory.h"
#include "state/Persistent.h"

namespace {
constexpr float kIconSize = 120.0f;
}  // namespace

EnemySkills::EnemySkills() : eng::Node("EnemySkills") { Rect().sizeDelta = {kIconSize, kIconSize}; }

void EnemySkills::Setup(EnemyTile* enemyTile, CombatView* view, eng::Event<int>* enemyHitPlayer) {
  _activeSkill = EnemySkillsDataIdentifier::None;
  _preparedSkill = EnemySkillsDataIdentifier::None;
  _tile = enemyTile;
  _view = view;
  _enemyHitPlayer = enemyHitPlayer;
  if (_view != nullptr) _view->HideDebuff();
}

// Only the state and the pointers are cleared. The view is not called, so marks on screen stay as
// they are, unlike in RemoveSkillEffect.
void EnemySkills::Forget() {
  _skillStack = 0;
  _activeSkill = EnemySkillsDataIdentifier::None;
  _preparedSkill = EnemySkillsDataIdentifier::None;
  _tile = nullptr;
  _view = nullptr;
  _enemyHitPlayer = nullptr;
}

const EnemySkillsDataRecord* EnemySkills::RecordOf(EnemySkillsDataIdentifier skill) {
  if (skill == EnemySkillsDataIdentifier::None) return nullptr;
  return GetRecord(skill);
}

const EnemySkillsDataRecord* EnemySkills::SkillData() const {
  return _tile != nullptr ? _tile->SkillData() : nullptr;
}

const EnemyDataRecord* EnemySkills::EnemyData() const {
  return _tile != nullptr ? _tile->EnemyData() : nullptr;
}

bool EnemySkills::IsTrappedMarkShown() const { return _view != nullptr && _view->IsTrappedMarkShown(); }
bool EnemySkills::IsDebuffShown() const { return _view != nullptr && _view->IsDebuffShown(); }

EnemySkillsDataIdentifier EnemySkills::PrepareUpcomingSkill(EnemySkillsDataIdentifier skill, bool force) {
  // The draw is made whether it is needed or not, so forcing a skill takes the
  // same share of the random sequence as a roll.
  const int draw = eng::Random::Shared().Range(0, 2);
  // Cleared first, so a failed roll also discards whatever was prepared before.
  _preparedSkill = EnemySkillsDataIdentifier::None;
  if (force) {
    _preparedSkill = skill;
  } else if (skill != EnemySkillsDataIdentifier::None && draw == 0) {
    _preparedSkill = skill;
  }
  if (eng::Log::Heard()) eng::Log::Info("Enemy preparing to inflicting " + std::string(EnumName(_preparedSkill)));
  return _preparedSkill;
}

// Preparing by force makes the prepared skill equal to the argument. ApplyPreparedSkillEffect
// needs that, since it takes the record from its argument but the effect from the prepared skill.
void EnemySkills::InflictSkill(EnemySkillsDataIdentifier skill, int preparedAttackValue) {
  PrepareUpcomingSkill(skill, true);
  ApplyPreparedSkillEffect(preparedAttackValue, skill, 1);
}

void EnemySkills::ApplyPreparedSkillEffect(int preparedPhysicalAttackValue, EnemySkillsDataIdentifier skill,
                                           int stackToAdd) {
  // A skill without a record (an enemy that has none) stacks nothing and adds
  // no damage of its own.
  const EnemySkillsDataRecord* record = RecordOf(skill);
  Persistent* persistent = Persistent::Instance();
  int value = preparedPhysicalAttackValue;

  if (record != nullptr && record->ItStack()) {
    // Stacks add up over attacks: with 2 already there, adding 1 shows 3.
    _skillStack += stackToAdd;
    if (CombatView* view = _view) view->ShowDebuff(skill, _skillStack);
  } else if (CombatView* view = _view) {
    view->HideDebuff();
  }

  // Only skills flagged for attack damage are reduced by defence, and they always deal at least 1.
  // A value of 9 against defence 4 gives 5, while 3 against 5 gives -2 and is raised to 1.
  if (record != nullptr && record->WithAttackDamage()) {
    const int defence = persistent != nullptr ? persistent->PlayerBonusedDefense() : 0;
    value = value - defence;
    if (value < 2) value = 1;
  }

  EnemyTile* tile = _tile;
  switch (_preparedSkill) {
    case EnemySkillsDataIdentifier::Leech:
      // Heals by the value left after defence, the same amount the player loses below.
      if (tile != nullptr) tile->SetEnemyLife(tile->EnemyLife() + value);
      break;
    case EnemySkillsDataIdentifier::Poison:
    case EnemySkillsDataIdentifier::Bleed:
    case EnemySkillsDataIdentifier::Disease:
      // The wound outlasts this attack: ApplyActiveStackEffect reads it for Poison and Bleed,
      // DeseaseWeakness() for Disease.
      _activeSkill = _preparedSkill;
      break;
    case EnemySkillsDataIdentifier::Slam: {
      // The shield loss comes from the record of the tile's own skill, not from the argument's.
      // Defence was already read above, so this slam's own blow is still reduced by the full
      // amount.
      const EnemySkillsDataRecord* own = SkillData();
      const int shieldDamage = own != nullptr ? own->StackShieldDamage() : 0;
      if (persistent != nullptr) persistent->ChangeDefenseAmount(-shieldDamage, false);
      if (CombatView* view = _view) view->UpdatePlayerDefenseWithAnimation();
      break;
    }
    case EnemySkillsDataIdentifier::Disintegrate:
      // This runs inside the enemy's turn routine: a failed save must not stop the turn.
      if (Inventory* inventory = Inventory::Instance()) {
        dungeon_links::Saving("Disintegrate", [inventory] { inventory->RemoveItem(TownItemsRoot::Potion, 1); });
      }
      break;
    case EnemySkillsDataIdentifier::Trapper:
      _activeSkill = EnemySkillsDataIdentifier::Trapper;
      if (CombatView* view = _view) view->SetTrappedMark(true);
      break;
    case EnemySkillsDataIdentifier::None:
      break;
  }

  // Zero gets this far only for a skill that skips the defence step, so a pure side effect raises
  // no hit event.
  if (value > 0) {
    if (DungeonHUD* hud = DungeonHUD::Instance()) hud->DamagePlayer(value, false);
    if (_enemyHitPlayer != nullptr) _enemyHitPlayer->Invoke(value);
  }

  if (CombatView* view = _view) view->PlayEnemySkillParticle(_preparedSkill);
}

void EnemySkills::ApplyActiveStackEffect() {
  if (_activeSkill != EnemySkillsDataIdentifier::Poison && _activeSkill != EnemySkillsDataIdentifier::Bleed) return;
  const EnemySkillsDataRecord* own = SkillData();
  // Damage per stack times stacks: 2 per stack with 3 stacks costs 6. A missing record counts as 0
  // and ends the call below.
  const int damage = (own != nullptr ? own->StackHealthDamage() : 0) * _skillStack;
  if (damage < 1) return;
  if (DungeonHUD* hud = DungeonHUD::Instance()) hud->DamagePlayer(damage, false);
  if (_enemyHitPlayer != nullptr) _enemyHitPlayer->Invoke(damage);
}

// With the active skill and stacks cleared, DeseaseWeakness() also drops to 0 and CanRemove()
// turns false.
void EnemySkills::RemoveSkillEffect() {
  _skillStack = 0;
  _activeSkill = EnemySkillsDataIdentifier::None;
  if (CombatView* view = _view) {
    view->HideDebuff();
    view->SetTrappedMark(false);
  }
}

std::shared_ptr<eng::Texture> EnemySkills::GetEnemySkillTexture(EnemySkillsDataIdentifier skill) const {
  // The identifier is used as an array index below, so unknown values have to be turned away here.
  if (skill == EnemySkillsDataIdentifier::None || !EnumIsKnown(skill)) return nullptr;
  auto& slot = _skillTextures[static_cast<std::size_t>(skill)];
  if (!slot) slot = eng::TextureStore::Instance().Load("Textures/UI/Skills/" + std::string(EnumName(skill)));
  return slot;
}
