#pragma once
// The town, between descents: the greeting for the chosen dungeon, the button
// that starts the descent, and the four buildings (alchemist, blacksmith,
// bounty hunter, wizard), locked until the first coins come home. One
// building panel is shown at a time in place of the row of building buttons.

#include <any>
#include <array>
#include <string>

#include "data/TownBuildingType.h"
#include "engine/core/Event.h"
#include "engine/scene/Routine.h"
#include "ui/popups/BasePopup.h"
#include "town/TownServices.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng
class DungeonDataRecord;
class EnemyDataRecord;
struct Message;
class TownAlchemist;
class TownBlacksmith;
class TownBuilding;
class TownHunter;
class TownItemInfo;
class TownWizard;

class TownPopup : public BasePopup, public TownServices {
 public:
  TownPopup();
  ~TownPopup() override;

  // Registers the dialog as the template of PopupsTypes::TownPopup.
  static void RegisterTemplate();

  static constexpr const char* kUnlockedTitle = "You have unlocked the town artisans!";
  static constexpr const char* kUnlockedText =
      "Visit the Wizard to set your talents, the Alchemist to buy potions, the Blacksmith to sharpen your sword and "
      "the Bounty Hunter to receive your rewards.";
  static constexpr const char* kLockedTitle = "Town artisans are locked";
  static constexpr const char* kLockedText =
      "Enter the dungeon and gain some coins to gain access to the town artisans.";
  static constexpr const char* kLockedConfirm = "Enter Dungeon!";
  static constexpr const char* kLockedCancel = "Not now";
  static constexpr float kTutorialDelaySeconds = 0.2f;
  // TutorialPopup::Pages::Shop, passed as an int.
  static constexpr int kTutorialPageShop = 5;
  static constexpr float kBuildingOpenScale = 0.7f;
  static constexpr float kBuildingGrowSeconds = 0.2f;

  // The town takes no extra data.
  void Open(const std::any& extraData) override;
  void CloseAndDestroy() override;
  // From a building, back steps out to the hub first, as its Back button does.
  void OnBack() override;
  void UpdateTownUI();
  void OnTownBuildingButtonPressed(TownBuilding* townBuilding);
  void OnCloseTownBuildingsButtonPressed();
  void OnStartGameButtonPressed();
  void SetBuildingsButtonVisibility(bool visible);
  void OpenItemInfoVisibility(const std::string& rootItemId) override;
  // Opens a message dialog and remembers it as the last one.
  void ShowMessage(const Message& message) override;

  int CalculateDefenseCost(int baseDefenseCost) const;
  int CalculateAttackCost(int baseAttackCost) const;
  int PlayerCoins() const;
  int PlayerAttack() const;
  int PlayerDefense() const;
  int PlayerPotions() const;
  int PlayerTonics() const;
  int PlayerStones() const;
  int PlayerBaseLife() const;

  static bool BuildingsUnlocked();

  TownAlchemist* Alchemist() const { return _alchemist; }
  TownBlacksmith* Blacksmith() const { return _blacksmith; }
  TownHunter* Hunter() const { return _bank; }
  TownWizard* Wizard() const { return _wizard; }
  TownBuilding* Building(TownBuildingType type) const;
  eng::Button* BuildingButton(TownBuildingType type) const;
  eng::Label* MajorLabel() const { return _majorLabel; }
  eng::Button* StartGameButton() const { return _startGameButton; }
  eng::Node* BuildingsButtonContainer() const { return _buildingsButtonContainer; }
  eng::Node* Hub() const { return _hub; }
  eng::Node* BuildingsContainer() const { return _buildingsContainer; }
  TownItemInfo* ItemInfo() const { return _townItemInfo; }
  const std::array<eng::Image*, 4>& Locks() const { return _locks; }
  BasePopup* LastMessagePopup() const { return messagePopup; }
  const EnemyDataRecord* BossData() const { return _bossData; }
  const DungeonDataRecord* DungeonData() const { return _dungeonData; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CloseBuildings();
  void StartDescent();
  eng::Routine OpenTutorialLater();
  eng::Routine ShowUnlockMessage();

  // The greeting, the coins, the building row and the start button; hidden while a building is shown.
  eng::Node* _hub = nullptr;
  eng::Label* _majorLabel = nullptr;
  eng::Label* _coinsLabel = nullptr;
  // Attack, defence, base life, potions, tonics, portal stones.
  std::array<eng::Label*, 6> _kitLabels{};
  TownAlchemist* _alchemist = nullptr;
  TownHunter* _bank = nullptr;
  TownBlacksmith* _blacksmith = nullptr;
  TownWizard* _wizard = nullptr;
  eng::Button* _startGameButton = nullptr;
  eng::Node* _buildingsButtonContainer = nullptr;
  eng::Node* _buildingsContainer = nullptr;
  eng::Button* _closeBuildingsButton = nullptr;
  TownItemInfo* _townItemInfo = nullptr;
  std::array<eng::Button*, 4> _buildingButtons{};
  std::array<eng::Image*, 4> _locks{};
  BasePopup* messagePopup = nullptr;
  const EnemyDataRecord* _bossData = nullptr;
  const DungeonDataRecord* _dungeonData = nullptr;
  bool _tutorialPending = false;
  eng::Subscription _startGame;
};
