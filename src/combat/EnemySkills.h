#pragma once
// The enemy's special attack during one fight: whether its next attack is its
// skill (the prepared skill), which lasting wound the player carries (the
// active skill) and how many stacks of it. Lives inside the fight dialog and
// dies with it, so every fight starts clean.

#include <array>
#include <memory>

#include "data/Identifiers.h"
#include "engine/scene/Node.h"
#include "engine/ui/Texture.h"

namespace eng {
class Image;
class Label;
}  // namespace eng
class EnemyDataRecord;
class EnemyPopup;
class EnemySkillsDataRecord;

class EnemySkills : public eng::Node {
 public:
  EnemySkills();

  void Setup(EnemyPopup* enemyPopup);
  // One draw from 0 to 2 every time; the skill is prepared when forced, or one
  // time in three when the enemy has one.
  EnemySkillsDataIdentifier PrepareUpcomingSkill(EnemySkillsDataIdentifier skill, bool force);
  void InflictSkill(EnemySkillsDataIdentifier skill, int preparedAttackValue);
  // The skill attack. Never critical and never wears the shield down.
  void ApplyPreparedSkillEffect(int preparedPhysicalAttackValue, EnemySkillsDataIdentifier skill, int stackToAdd);
  // The lasting damage of poison and bleeding after an enemy attack.
  void ApplyActiveStackEffect();
  // A tonic: the wound and its stacks are gone; a prepared skill still comes.
  void RemoveSkillEffect();
  std::shared_ptr<eng::Texture> GetEnemySkillTexture(EnemySkillsDataIdentifier skill) const;

  int SkillStack() const { return _skillStack; }
  EnemySkillsDataIdentifier ActiveSkill() const { return _activeSkill; }
  EnemySkillsDataIdentifier PreparedSkill() const { return _preparedSkill; }
  bool CanRemove() const { return _activeSkill != EnemySkillsDataIdentifier::None; }
  // The record of the enemy's own skill; nullptr for an enemy without one.
  const EnemySkillsDataRecord* SkillData() const;
  const EnemyDataRecord* EnemyData() const;
  // Attack the player loses while diseased.
  int DeseaseWeakness() const {
    return _activeSkill == EnemySkillsDataIdentifier::Disease ? _skillStack : 0;
  }

  eng::Node* PlayerDebuffIconContainer() const { return _playerDebuffIconContainer; }
  eng::Image* PlayerDebuffIcon() const { return _playerDebuffIcon; }
  eng::Label* DebuffStackCountLabel() const { return _debuffStackCountLabel; }
  eng::Image* TrapperIcon() const { return _trapperIcon; }
  bool IsTrappedMarkShown() const;
  bool IsDebuffShown() const;

 private:
  static const EnemySkillsDataRecord* RecordOf(EnemySkillsDataIdentifier skill);
  void ShowDebuff(EnemySkillsDataIdentifier skill);

  // Textures of the seven skills, by identifier value (None has none).
  mutable std::array<std::shared_ptr<eng::Texture>, 8> _skillTextures{};
  eng::Image* _playerDebuffIcon = nullptr;
  eng::Label* _debuffStackCountLabel = nullptr;
  eng::Node* _playerDebuffIconContainer = nullptr;
  eng::Image* _trapperIcon = nullptr;

  int _skillStack = 0;
  EnemySkillsDataIdentifier _activeSkill = EnemySkillsDataIdentifier::None;
  EnemySkillsDataIdentifier _preparedSkill = EnemySkillsDataIdentifier::None;
  EnemyPopup* _enemyPopup = nullptr;
};
