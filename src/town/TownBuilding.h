#pragma once
// The part every town building panel shares: the player's coins, the
// building's level with its colour, and buying the next level. The panels
// (alchemist, blacksmith, hunter, wizard) add their own content below the
// header and refresh it in their UpdateUI before calling this one.

#include <string>

#include "data/Identifiers.h"
#include "data/TownBuildingType.h"
#include "engine/scene/Node.h"

namespace eng {
class Animator;
class Button;
class Image;
class Label;
class ParticleSystem;
}  // namespace eng
class TownPopup;
class TownServices;

class TownBuilding : public eng::Node {
 public:
  TownBuilding(TownPopup* townPopup, TownBuildingType buildingType, const std::string& title);
  ~TownBuilding() override;

  static constexpr int kMaxLevel = 5;
  static constexpr float kFireballSeconds = 2.5f;
  static constexpr float kShakeSeconds = 0.5f;
  static constexpr float kShakeStrength = 0.5f;
  static constexpr int kShakeVibrato = 8;
  static constexpr float kShakeRandomness = 90.0f;
  static constexpr const char* kMaxLevelReached = "Max level reached!";
  static constexpr const char* kLevelUpTrigger = "ShopLevelUpTrigger";

  int Level() const;
  int LevelUpCost() const;
  int PlayerCoins() const;
  // The town dialog it belongs to.
  ::TownPopup* Town() const { return _townPopup; }
  // The town as its buildings use it (set by the town that made the building).
  TownServices* Services() const { return _services; }
  void SetServices(TownServices* services) { _services = services; }
  TownBuildingType BuildingType() const { return _buildingType; }
  eng::Label* PlayerCoinsLabel() const { return _playerCoinsLabel; }
  eng::Label* LevelUpCostLabel() const { return _levelUpCostLabel; }
  eng::Label* LevelUpDescriptionLabel() const { return _levelUpDescriptionLabel; }
  eng::Label* BuildingLevelLabel() const { return _buildingLevelLabel; }
  eng::Image* BuildingLevelBg() const { return _buildingLevelBg; }
  eng::Button* LevelUpButton() const { return _levelUpButton; }
  eng::ParticleSystem* LevelUpParticle() const { return _particle; }
  eng::ParticleSystem* FireballTop() const { return _levelUpFireballTopParticle; }
  eng::ParticleSystem* FireballBot() const { return _levelUpFireballBotParticle; }
  eng::Animator* LevelUpAnimator() const { return _levelUpAnimator; }

  // Shows the panel and refreshes it.
  void Open();
  void OnLevelUpButtonPressed();
  virtual void UpdateUI();

 protected:
  // Where a panel puts its own content: the area under the header (its top is
  // y = 0, 1040 units wide).
  eng::Node& Content() { return *_content; }
  static constexpr float kContentHeight = 1260.0f;

 private:
  ::TownPopup* _townPopup = nullptr;
  TownServices* _services = nullptr;
  TownBuildingType _buildingType;
  eng::Node* _content = nullptr;
  eng::Label* _playerCoinsLabel = nullptr;
  eng::Image* _buildingLevelBg = nullptr;
  eng::Label* _levelUpCostLabel = nullptr;
  eng::Label* _levelUpDescriptionLabel = nullptr;
  eng::Label* _buildingLevelLabel = nullptr;
  eng::Button* _levelUpButton = nullptr;
  eng::Node* _costIcon = nullptr;
  eng::ParticleSystem* _particle = nullptr;
  eng::ParticleSystem* _levelUpFireballTopParticle = nullptr;
  eng::ParticleSystem* _levelUpFireballBotParticle = nullptr;
  eng::Animator* _levelUpAnimator = nullptr;
};
