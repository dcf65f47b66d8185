#pragma once
// The alchemist: potions, tonics and serums at the prices and limits of the
// alchemist's level. A serum raises the base life for good.

#include <array>

#include "data/TownItemsRoot.h"
#include "town/TownBuilding.h"

class TownAlchemist : public TownBuilding {
 public:
  explicit TownAlchemist(::TownPopup* townPopup);
  ~TownAlchemist() override;

  // One shelf row: what the panel shows for one family.
  struct Row {
    TownItemsRoot root;
    eng::Button* buyButton = nullptr;
    eng::Button* infoButton = nullptr;
    eng::Label* costLabel = nullptr;
    eng::Label* nameLabel = nullptr;
    eng::Label* descriptionLabel = nullptr;
    eng::Label* ownedLabel = nullptr;  // the current-health label for serums
    eng::Node* maxItemMessage = nullptr;
  };

  // -1 when the shop table lacks the record of the current level.
  int PotionPrice() const { return PriceOf(TownItemsRoot::Potion); }
  int TonicPrice() const { return PriceOf(TownItemsRoot::Tonic); }
  int SierumPrice() const { return PriceOf(TownItemsRoot::Sierum); }

  void UpdateUI() override;
  void OnPotionButtonPressed() { Buy(TownItemsRoot::Potion); }
  void OnTonicButtonPressed() { Buy(TownItemsRoot::Tonic); }
  void OnSierumButtonPressed() { Buy(TownItemsRoot::Sierum); }

  const Row& RowOf(TownItemsRoot root) const;

  static int PriceOf(TownItemsRoot root);

 private:
  void Buy(TownItemsRoot root);
  Row& MutableRow(TownItemsRoot root);

  std::array<Row, 3> _rows{};
};
