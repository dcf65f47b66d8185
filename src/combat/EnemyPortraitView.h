#pragma once
// The enemy's half of the combat screen: its name, type, portrait and quote,
// its life and defence, its next attack, the loot it carries, its frozen and
// death marks, its turn marker and the number of each blow it takes.

#include <functional>
#include <memory>
#include <string>

#include "data/EEnemyType.h"
#include "data/Identifiers.h"
#include "engine/ui/Texture.h"

namespace eng {
class Button;
class Image;
class Label;
class Node;
}  // namespace eng
class EnemySkills;
class EnemyTile;

class EnemyPortraitView {
 public:
  // Builds the region into the dialog's panel (the order sets what is drawn over what).
  void Build(eng::Node& panel);
  void Setup(const EnemyTile* enemyTile);
  // The enemy's life and defence numbers.
  void Refresh(const EnemyTile& enemyTile);

  void UpdateEnemyAttackUI(const EnemySkills* skills, EnemySkillsDataIdentifier skill, EEnemyType type,
                           int attackValue);
  void RotateEnemyAttackFrame();
  void SetFrozenIcon(bool active);
  void ShowLoot(int lootAmount);
  // The portrait shakes under the blow.
  void ShakeAvatar();
  // The portrait flashes red and back.
  void FlashAvatar();
  void BumpLifeLoss(const std::string& text);
  void HideDeathMark();
  // False when there is no mark to play.
  bool PlayDeathMark(float seconds, std::function<void()> done);

  std::shared_ptr<eng::Texture> GetEnemyTypeTexture(EEnemyType type) const;
  std::shared_ptr<eng::Texture> HiddenAttackTexture() const;

  eng::Image* NextAttackIcon() const { return _nextAttackIcon; }
  eng::Image* Avatar() const { return _avatar; }
  eng::Label* NextAttackLabel() const { return _nextAttackLabel; }
  eng::Label* NameLabel() const { return _nameLabel; }
  eng::Label* TypeLabel() const { return _typeLabel; }
  eng::Label* DefenseLabel() const { return _defenseLabel; }
  eng::Label* LifeLabel() const { return _lifeLabel; }
  eng::Label* EnemyLifeLossBumpLabel() const { return _enemyLifeLossBumpLabel; }
  eng::Label* EnemyQuoteLabel() const { return _enemyQuoteLabel; }
  eng::Label* EnemyQuoteByLabel() const { return _enemyQuoteByLabel; }
  eng::Label* CoinsLootLabel() const { return _coinsLootLabel; }
  eng::Node* EnemyTurnMarker() const { return _enemyTurnMarker; }
  eng::Node* AttackFrame() const { return _attackFrame; }
  eng::Node* AmbushedMessage() const { return _ambushedMessage; }
  eng::Node* Loot() const { return _loot; }
  eng::Node* EnemyFrozenIcon() const { return _enemyFrozenIcon; }
  eng::Node* SkullContainer() const { return _skullContainer; }
  eng::Button* EnemyInfoButton() const { return _enemyInfoButton; }

 private:
  // Attack icons, one per enemy type, and the hidden attack's; loaded on first use.
  mutable std::shared_ptr<eng::Texture> _animalAttackImage;
  mutable std::shared_ptr<eng::Texture> _magicalAttackImage;
  mutable std::shared_ptr<eng::Texture> _humanoidAttackImage;
  mutable std::shared_ptr<eng::Texture> _undeadAttackImage;
  mutable std::shared_ptr<eng::Texture> _hiddenAttackImage;

  eng::Image* _nextAttackIcon = nullptr;
  eng::Image* _avatar = nullptr;
  eng::Label* _nextAttackLabel = nullptr;
  eng::Label* _nameLabel = nullptr;
  eng::Label* _typeLabel = nullptr;
  eng::Label* _defenseLabel = nullptr;
  eng::Label* _lifeLabel = nullptr;
  eng::Label* _enemyLifeLossBumpLabel = nullptr;
  eng::Label* _enemyQuoteLabel = nullptr;
  eng::Label* _enemyQuoteByLabel = nullptr;
  eng::Label* _coinsLootLabel = nullptr;
  // A dark copy and a dark disc under the blow's number.
  eng::Label* _enemyLifeLossBumpShadow = nullptr;
  eng::Image* _enemyLifeLossBumpBacking = nullptr;
  eng::Node* _avatarContainer = nullptr;
  eng::Node* _enemyTurnMarker = nullptr;
  eng::Node* _attackFrame = nullptr;
  eng::Node* _ambushedMessage = nullptr;
  eng::Node* _loot = nullptr;
  eng::Node* _enemyFrozenIcon = nullptr;
  eng::Node* _skullContainer = nullptr;
  eng::Button* _enemyInfoButton = nullptr;
};
