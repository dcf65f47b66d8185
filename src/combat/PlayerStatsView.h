#pragma once
// The player's half of the combat screen: the turn marker, the sword and the
// value it hits with, the life on the heart with the shield over it, the
// defence, the number of each blow taken, the lasting wound's and the trapper's
// marks, and the critical-hit banner.

#include <functional>
#include <optional>
#include <string>

#include "data/Identifiers.h"

namespace eng {
class Button;
class Image;
class Label;
class Node;
}  // namespace eng
class EnemySkills;

class PlayerStatsView {
 public:
  // Builds the region into the dialog's panel; the skills' node is made here,
  // where its marks are drawn.
  void Build(eng::Node& panel);
  // The sword of the player's attack level, the shield down, the marks hidden.
  void Setup(const EnemySkills* skills);
  // The weapon, life and defence numbers.
  void Refresh(const std::string& lifeText, int weaponValue, int defenseValue);

  void SetTurnMarkerShown(bool shown);
  void EnableShieldOnHearth();
  void RemoveShield();
  bool ShieldIsUp() const;
  // The defence number (when known) with the shield icon's shake.
  void UpdatePlayerDefenseWithAnimation(std::optional<int> defenseValue);
  void ShowPlayerLifeChange(const std::string& lifeText);
  void ThrustSword(std::function<void()> atTheTop);
  void BumpLifeLoss(const std::string& text);

  void ShowDebuff(const EnemySkills* skills, EnemySkillsDataIdentifier skill, int stack);
  void HideDebuff();
  bool IsDebuffShown() const;
  void SetTrappedMark(bool shown);
  bool IsTrappedMarkShown() const;

  EnemySkills* Skills() const { return _skills; }
  eng::Button* DebuffInfoButton() const { return _debuffInfoButton; }
  eng::Image* SwordIcon() const { return _swordIcon; }
  eng::Label* LifeValueLabel() const { return _lifeValueLabel; }
  eng::Label* LifeLossBumpLabel() const { return _lifeLossBumpLabel; }
  eng::Label* AttackValueLabel() const { return _attackValueLabel; }
  eng::Label* DefenseValueLabel() const { return _defenseValueLabel; }
  eng::Node* PlayerTurnMarker() const { return _playerTurnMarker; }
  eng::Node* ShieldOnHearth() const { return _shieldOnHearth; }
  eng::Node* CriticalHitMessage() const { return _criticalHitMessage; }
  eng::Node* PlayerDebuffIconContainer() const { return _playerDebuffIconContainer; }
  eng::Image* PlayerDebuffIcon() const { return _playerDebuffIcon; }
  eng::Label* DebuffStackCountLabel() const { return _debuffStackCountLabel; }
  eng::Image* TrapperIcon() const { return _trapperIcon; }

 private:
  void BuildMarks();

  eng::Image* _swordIcon = nullptr;
  eng::Label* _lifeValueLabel = nullptr;
  eng::Label* _lifeLossBumpLabel = nullptr;
  eng::Label* _lifeLossBumpShadow = nullptr;
  eng::Label* _attackValueLabel = nullptr;
  eng::Label* _defenseValueLabel = nullptr;
  eng::Node* _playerTurnMarker = nullptr;
  eng::Node* _lifeContainer = nullptr;
  eng::Node* _shieldOnHearth = nullptr;
  eng::Node* _playerDefenseIcon = nullptr;
  eng::Node* _criticalHitMessage = nullptr;

  EnemySkills* _skills = nullptr;
  eng::Button* _debuffInfoButton = nullptr;
  eng::Node* _playerDebuffIconContainer = nullptr;
  eng::Image* _playerDebuffIcon = nullptr;
  eng::Label* _debuffStackCountLabel = nullptr;
  eng::Image* _trapperIcon = nullptr;
};
