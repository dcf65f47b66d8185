#pragma once
// The blacksmith: sword and shield upgrades, one point at a time, up to the
// limits of the forge's level. The sword's price follows the band the attack
// has reached.

#include "town/TownBuilding.h"

class TownBlacksmith : public TownBuilding {
 public:
  explicit TownBlacksmith(::TownPopup* townPopup);
  ~TownBlacksmith() override;

  static constexpr const char* kLevelTooLowTitle = "The Blacksmith level is too low.";
  static constexpr const char* kSwordLevelTooLow = "Level up this building to be able to upgrade your Sword";
  static constexpr const char* kShieldLevelTooLow = "Level up this building to be able to upgrade your Shield";

  // The current sword record's price with its own adjustment (the panel uses GetSwordPrice).
  int SwordPrice() const;
  int ShieldPrice() const;
  int PlayerAtk() const;
  int PlayerDef() const;
  // The sword's upgrade price by attack band; -1 without sword records.
  int GetSwordPrice() const;

  void UpdateUI() override;
  void OnUpgradeAttackButtonPressed();
  void OnUpgradeDefenseButtonPressed();

  eng::Label* SwordCostLabel() const { return _swordUpgradeCostLabel; }
  eng::Label* CurrentAttackLabel() const { return _currentAttackLabel; }
  eng::Label* UpgradedAttackLabel() const { return _upgradedAttackLabel; }
  eng::Image* CurrentSwordImage() const { return _currentSwordImage; }
  eng::Image* UpgradedSwordImage() const { return _upgradedSwordImage; }
  eng::Node* SwordMaxItemMessage() const { return _swordMaxItemMessage; }
  eng::Label* ShieldCostLabel() const { return _defenseUpgradeCostLabel; }
  eng::Label* CurrentDefenseLabel() const { return _currentDefenseLabel; }
  eng::Label* UpgradedDefenseLabel() const { return _upgradedDefenseLabel; }
  eng::Node* DefenseMaxItemMessage() const { return _defenseMaxItemMessage; }

 private:
  eng::Label* _swordUpgradeCostLabel = nullptr;
  eng::Label* _currentAttackLabel = nullptr;
  eng::Label* _upgradedAttackLabel = nullptr;
  eng::Image* _currentSwordImage = nullptr;
  eng::Image* _upgradedSwordImage = nullptr;
  eng::Node* _swordMaxItemMessage = nullptr;
  eng::Label* _defenseUpgradeCostLabel = nullptr;
  eng::Label* _currentDefenseLabel = nullptr;
  eng::Label* _upgradedDefenseLabel = nullptr;
  eng::Node* _defenseMaxItemMessage = nullptr;
};
