#pragma once
// The enemy's special attack during one fight: whether its next attack is its
// skill (the prepared skill), which lasting wound the player carries (the
// active skill) and how many stacks of it. Lives inside the fight dialog and
// dies with it, so every fight starts clean. Its marks (the wound with its
// stack count, the trapper's mark) are the screen's, told through CombatView.

#include <array>
#include <memory>

#include "data/Identifiers.h"
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/ui/Texture.h"

class CombatView;
class EnemyDataRecord;
class EnemySkillsDataRecord;
class EnemyTile;

class EnemySkills : public eng::Node {
 public:
  EnemySkills();

  // A fight starts: the enemy it is against, the screen that shows the marks
  // and the fight's event of every blow the player takes.
  void Setup(EnemyTile* enemyTile, CombatView* view, eng::Event<int>* enemyHitPlayer);
  // Back to a new screen's state: no fight, no skill, no stack.
  void Forget();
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

  bool IsTrappedMarkShown() const;
  bool IsDebuffShown() const;

 private:
  static const EnemySkillsDataRecord* RecordOf(EnemySkillsDataIdentifier skill);

  // Textures of the seven skills, by identifier value (None has none).
  mutable std::array<std::shared_ptr<eng::Texture>, 8> _skillTextures{};

  int _skillStack = 0;
  EnemySkillsDataIdentifier _activeSkill = EnemySkillsDataIdentifier::None;
  EnemySkillsDataIdentifier _preparedSkill = EnemySkillsDataIdentifier::None;
  EnemyTile* _tile = nullptr;
  CombatView* _view = nullptr;
  eng::Event<int>* _enemyHitPlayer = nullptr;
};
