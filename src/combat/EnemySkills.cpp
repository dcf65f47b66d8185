#include "combat/EnemySkills.h"

#include <string>

#include "combat/EnemyPopup.h"
#include "combat/EnemyPopupUI.h"
#include "data/EnemyDataRecord.h"
#include "data/EnemySkillsDataRecord.h"
#include "data/ModelManager.h"
#include "data/TownItemsRoot.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/EnemyTile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/TextureStore.h"
#include "dungeon/DungeonLinks.h"
#include "state/Inventory.h"
#include "state/Persistent.h"

namespace {
constexpr float kIconSize = 120.0f;
}  // namespace

EnemySkills::EnemySkills() : eng::Node("EnemySkills") {
  Rect().sizeDelta = {kIconSize, kIconSize};

  _playerDebuffIconContainer = AddChild<eng::Node>("PlayerDebuffIconContainer");
  _playerDebuffIconContainer->Rect().Stretch();
  auto* plate = _playerDebuffIconContainer->AddChild<eng::Image>("DebuffPlate");
  plate->Rect().Stretch();
  plate->Rect().sizeDelta = {16.0f, 16.0f};
  plate->SetTexture("Textures/UI/TileFrame");
  plate->SetRaycastTarget(false);
  _playerDebuffIcon = _playerDebuffIconContainer->AddChild<eng::Image>("PlayerDebuffIcon");
  _playerDebuffIcon->Rect().Stretch();
  _playerDebuffIcon->SetPreserveAspect(true);
  _playerDebuffIcon->SetRaycastTarget(false);
  auto* badge = _playerDebuffIconContainer->AddChild<eng::Image>("StackBadge");
  badge->Rect().anchorMin = badge->Rect().anchorMax = {1.0f, 1.0f};
  badge->Rect().pivot = {0.5f, 0.5f};
  badge->Rect().anchoredPosition = {-8.0f, -8.0f};
  badge->Rect().sizeDelta = {64.0f, 64.0f};
  badge->SetColor(eng::Color{0.08f, 0.03f, 0.06f, 0.92f});
  badge->SetRaycastTarget(false);
  _debuffStackCountLabel = badge->AddChild<eng::Label>("DebuffStackCountLabel");
  _debuffStackCountLabel->Rect().Stretch();
  _debuffStackCountLabel->SetFontPath("fonts/Title.ttf");
  _debuffStackCountLabel->SetFontSize(44.0f);
  _debuffStackCountLabel->SetColor(eng::Color::FromHex("#ffe7b0"));
  _debuffStackCountLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  _playerDebuffIconContainer->SetActive(false);

  _trapperIcon = AddChild<eng::Image>("TrapperIcon");
  _trapperIcon->Rect().anchorMin = _trapperIcon->Rect().anchorMax = {0.5f, 0.5f};
  _trapperIcon->Rect().anchoredPosition = {kIconSize * 1.35f, 0.0f};
  _trapperIcon->Rect().sizeDelta = {kIconSize, kIconSize};
  _trapperIcon->SetPreserveAspect(true);
  _trapperIcon->SetRaycastTarget(false);
  _trapperIcon->SetActive(false);
}

void EnemySkills::Setup(EnemyPopup* enemyPopup) {
  _activeSkill = EnemySkillsDataIdentifier::None;
  _preparedSkill = EnemySkillsDataIdentifier::None;
  _enemyPopup = enemyPopup;
  _playerDebuffIconContainer->SetActive(false);
  _trapperIcon->SetTexture(GetEnemySkillTexture(EnemySkillsDataIdentifier::Trapper));
}

const EnemySkillsDataRecord* EnemySkills::RecordOf(EnemySkillsDataIdentifier skill) {
  if (skill == EnemySkillsDataIdentifier::None) return nullptr;
  return GetRecord(skill);
}

const EnemySkillsDataRecord* EnemySkills::SkillData() const {
  EnemyTile* tile = _enemyPopup != nullptr ? _enemyPopup->GetEnemyTile() : nullptr;
  return tile != nullptr ? tile->SkillData() : nullptr;
}

const EnemyDataRecord* EnemySkills::EnemyData() const {
  EnemyTile* tile = _enemyPopup != nullptr ? _enemyPopup->GetEnemyTile() : nullptr;
  return tile != nullptr ? tile->EnemyData() : nullptr;
}

bool EnemySkills::IsTrappedMarkShown() const { return _trapperIcon->ActiveSelf(); }
bool EnemySkills::IsDebuffShown() const { return _playerDebuffIconContainer->ActiveSelf(); }

EnemySkillsDataIdentifier EnemySkills::PrepareUpcomingSkill(EnemySkillsDataIdentifier skill, bool force) {
  // The draw is made whether it is needed or not, so forcing a skill takes the
  // same share of the random sequence as a roll.
  const int draw = eng::Random::Shared().Range(0, 2);
  _preparedSkill = EnemySkillsDataIdentifier::None;
  if (force) {
    _preparedSkill = skill;
  } else if (skill != EnemySkillsDataIdentifier::None && draw == 0) {
    _preparedSkill = skill;
  }
  eng::Log::Info("Enemy preparing to inflicting " + std::string(EnumName(_preparedSkill)));
  return _preparedSkill;
}

void EnemySkills::InflictSkill(EnemySkillsDataIdentifier skill, int preparedAttackValue) {
  PrepareUpcomingSkill(skill, true);
  ApplyPreparedSkillEffect(preparedAttackValue, skill, 1);
}

void EnemySkills::ShowDebuff(EnemySkillsDataIdentifier skill) {
  _playerDebuffIconContainer->SetActive(true);
  _debuffStackCountLabel->SetText(std::to_string(_skillStack));
  _playerDebuffIcon->SetTexture(GetEnemySkillTexture(skill));
}

void EnemySkills::ApplyPreparedSkillEffect(int preparedPhysicalAttackValue, EnemySkillsDataIdentifier skill,
                                           int stackToAdd) {
  // A skill without a record (an enemy that has none) stacks nothing and adds
  // no damage of its own.
  const EnemySkillsDataRecord* record = RecordOf(skill);
  Persistent* persistent = Persistent::Instance();
  int value = preparedPhysicalAttackValue;

  if (record != nullptr && record->ItStack()) {
    _skillStack += stackToAdd;
    ShowDebuff(skill);
  } else {
    _playerDebuffIconContainer->SetActive(false);
  }

  if (record != nullptr && record->WithAttackDamage()) {
    const int defence = persistent != nullptr ? persistent->PlayerBonusedDefense() : 0;
    value = value - defence;
    if (value < 2) value = 1;
  }

  EnemyTile* tile = _enemyPopup != nullptr ? _enemyPopup->GetEnemyTile() : nullptr;
  switch (_preparedSkill) {
    case EnemySkillsDataIdentifier::Leech:
      if (tile != nullptr) tile->SetEnemyLife(tile->EnemyLife() + value);
      break;
    case EnemySkillsDataIdentifier::Poison:
    case EnemySkillsDataIdentifier::Bleed:
    case EnemySkillsDataIdentifier::Disease:
      _activeSkill = _preparedSkill;
      break;
    case EnemySkillsDataIdentifier::Slam: {
      const EnemySkillsDataRecord* own = SkillData();
      const int shieldDamage = own != nullptr ? own->StackShieldDamage() : 0;
      if (persistent != nullptr) persistent->ChangeDefenseAmount(-shieldDamage, false);
      if (_enemyPopup != nullptr && _enemyPopup->UI() != nullptr) _enemyPopup->UI()->UpdatePlayerDefenseWithAnimation();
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
      _trapperIcon->SetActive(true);
      break;
    case EnemySkillsDataIdentifier::None:
      break;
  }

  if (value > 0) {
    if (DungeonHUD* hud = DungeonHUD::Instance()) hud->DamagePlayer(value, false);
    if (_enemyPopup != nullptr) _enemyPopup->EnemyHitPlayerEvent.Invoke(value);
  }

  if (_enemyPopup != nullptr && _enemyPopup->UI() != nullptr) _enemyPopup->UI()->PlayEnemySkillParticle(_preparedSkill);
}

void EnemySkills::ApplyActiveStackEffect() {
  if (_activeSkill != EnemySkillsDataIdentifier::Poison && _activeSkill != EnemySkillsDataIdentifier::Bleed) return;
  const EnemySkillsDataRecord* own = SkillData();
  const int damage = (own != nullptr ? own->StackHealthDamage() : 0) * _skillStack;
  if (damage < 1) return;
  if (DungeonHUD* hud = DungeonHUD::Instance()) hud->DamagePlayer(damage, false);
  if (_enemyPopup != nullptr) _enemyPopup->EnemyHitPlayerEvent.Invoke(damage);
}

void EnemySkills::RemoveSkillEffect() {
  _skillStack = 0;
  _activeSkill = EnemySkillsDataIdentifier::None;
  _playerDebuffIconContainer->SetActive(false);
  _trapperIcon->SetActive(false);
}

std::shared_ptr<eng::Texture> EnemySkills::GetEnemySkillTexture(EnemySkillsDataIdentifier skill) const {
  if (skill == EnemySkillsDataIdentifier::None || !EnumIsKnown(skill)) return nullptr;
  auto& slot = _skillTextures[static_cast<std::size_t>(skill)];
  if (!slot) slot = eng::TextureStore::Instance().Load("Textures/UI/Skills/" + std::string(EnumName(skill)));
  return slot;
}
