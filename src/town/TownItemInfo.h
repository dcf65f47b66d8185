#pragma once
// The item details panel: one shop family's records for all five building
// levels side by side (price, power, carry limit), the current level marked.
// It lies over the whole town and closes at the next touch anywhere.

#include <array>
#include <string>

#include "engine/scene/Node.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng
class TownItemsDataRecord;

class TownItemInfo : public eng::Node {
 public:
  TownItemInfo();
  ~TownItemInfo() override;

  static constexpr int kLevels = 5;
  static constexpr const char* kPurchasedLog = "SHOP --- Purchased id: {0}";

  // Fills the panel with family `rootId` ("Potion", "Sword", ...) with the mark
  // on building level `level`.
  void Setup(const std::string& rootId, int level);
  void Close();

  const TownItemsDataRecord* ItemData() const { return _itemData; }
  eng::Label* NameLabel() const { return _nameLabel; }
  eng::Label* DescriptionLabel() const { return _descriptionLabel; }
  eng::Image* ItemImage() const { return _itemImage; }
  eng::Label* PriceLabel(int level) const { return _priceLabels[Index(level)]; }
  eng::Label* PowerLabel(int level) const { return _powerLabels[Index(level)]; }
  eng::Label* MaxCarryLabel(int level) const { return _maxCarryLabels[Index(level)]; }
  eng::Image* LevelMarker(int level) const { return _levelMarkers[Index(level)]; }

 private:
  static std::size_t Index(int level) { return static_cast<std::size_t>(level < 1 ? 0 : (level > kLevels ? kLevels - 1 : level - 1)); }

  eng::Button* _closeCatcher = nullptr;
  eng::Label* _nameLabel = nullptr;
  eng::Label* _descriptionLabel = nullptr;
  eng::Image* _itemImage = nullptr;
  std::array<eng::Label*, kLevels> _priceLabels{};
  std::array<eng::Label*, kLevels> _powerLabels{};
  std::array<eng::Label*, kLevels> _maxCarryLabels{};
  std::array<eng::Image*, kLevels> _levelMarkers{};
  const TownItemsDataRecord* _itemData = nullptr;
};
