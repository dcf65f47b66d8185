#pragma once
// The enemy's full statistics, opened by the fight's information button over
// the whole dialog; any press on the screen hides it again.

#include <string>

#include "engine/scene/Node.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng
class EnemyPopup;
class EnemyTile;

class EnemyInfoPanel : public eng::Node {
 public:
  EnemyInfoPanel();

  void Setup(EnemyPopup* enemyPopup);
  // The fight is over: the panel no longer refers to its enemy.
  void Forget() { _enemyTile = nullptr; }
  void Show();
  void Hide();
  bool IsShown() const { return ActiveSelf(); }

  // "{0}% to break {1} Shield on Attack", with talent 8's halving of the chance.
  static std::string ShieldBreakText(int chanceToDamageDefense, int damageToDefense, bool halved);

  eng::Image* EnemyImage() const { return _enemyImage; }
  eng::Image* AttackImage() const { return _attackImage; }
  eng::Image* SkillImage() const { return _skillImage; }
  eng::Label* NameLabel() const { return _nameLabel; }
  eng::Label* LifeLabel() const { return _lifeLabel; }
  eng::Label* TypeLabel() const { return _typeLabel; }
  eng::Label* AttackLabel() const { return _attackLabel; }
  eng::Label* DefenseLabel() const { return _defenseLabel; }
  eng::Label* SkillNameLabel() const { return _skillNameLabel; }
  eng::Label* SkillStackLabel() const { return _skillStackLabel; }
  eng::Label* SkillDescriptionLabel() const { return _skillDescriptionLabel; }
  eng::Label* ShieldBreakChancesLabel() const { return _shieldBreakChancesLabel; }
  eng::Label* CritChancesLabel() const { return _critChancesLabel; }
  eng::Node* SkillContainer() const { return _skillContainer; }
  eng::Button* HideArea() const { return _hideArea; }

 private:
  void Build();

  eng::Image* _enemyImage = nullptr;
  eng::Image* _attackImage = nullptr;
  eng::Image* _skillImage = nullptr;
  eng::Label* _nameLabel = nullptr;
  eng::Label* _lifeLabel = nullptr;
  eng::Label* _typeLabel = nullptr;
  eng::Label* _attackLabel = nullptr;
  eng::Label* _defenseLabel = nullptr;
  eng::Label* _skillNameLabel = nullptr;
  eng::Label* _skillStackLabel = nullptr;
  eng::Label* _skillDescriptionLabel = nullptr;
  eng::Label* _shieldBreakChancesLabel = nullptr;
  eng::Label* _critChancesLabel = nullptr;
  eng::Node* _skillContainer = nullptr;
  EnemyTile* _enemyTile = nullptr;
  // Covers the whole screen under the panel: a press anywhere hides it.
  eng::Button* _hideArea = nullptr;
};
