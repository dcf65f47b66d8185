#pragma once
// The bounty hunter: one tile per enemy kind (bosses too) in a grid that fits
// the phone's screen, and a footer about the last tile tapped. Its level
// decides how many bounties of each kind can be collected.

#include <vector>

#include "town/BountyBoard.h"
#include "town/TownBuilding.h"

class BountyItem;

class TownHunter : public TownBuilding, public BountyBoard {
 public:
  explicit TownHunter(::TownPopup* townPopup);
  ~TownHunter() override;

  static constexpr int kColumns = 6;
  static constexpr float kSpacing = 10.0f;
  static constexpr const char* kUnknownName = "Unknown";
  static constexpr const char* kUnknownText = "This creature has yet to be discovered.";
  static constexpr const char* kFooterDefaultText = "Tap a creature to see what the Bounty Hunter pays for it.";

  void UpdateUI() override;
  void SetupFooter(BountyItem* bountyItem) override;
  int BoardLevel() const override { return Level(); }
  void RefreshBoard() override { UpdateUI(); }
  TownServices* BoardTown() const override { return Services(); }

  const std::vector<BountyItem*>& BountyItems() const { return _bountyItems; }
  BountyItem* ItemFor(EnemyDataIdentifier id) const;
  eng::Node* FooterContainer() const { return _footerContainer; }
  eng::Image* FooterImage() const { return _footerImage; }
  eng::Label* FooterName() const { return _footerName; }
  eng::Label* FooterText() const { return _footerText; }
  eng::Label* FooterDefaultText() const { return _footerDefaultText; }

 private:
  void BuildGrid();

  eng::Node* _grid = nullptr;
  eng::Node* _footerContainer = nullptr;
  eng::Image* _footerImage = nullptr;
  eng::Label* _footerName = nullptr;
  eng::Label* _footerText = nullptr;
  eng::Label* _footerDefaultText = nullptr;
  std::vector<BountyItem*> _bountyItems;
  bool _built = false;
};
