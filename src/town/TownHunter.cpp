/*
 * Builds the tiles once, in the constructor, and afterwards refreshes those same tiles instead of
 * making new ones. Each tile is created with a pointer to this panel, and SetupFooter takes a tile
 * and reads its picture, target and reward back from it. The footer area holds two alternatives, a
 * hint and a details plate, and the code that switches one on switches the other off.
 */
#include "town/TownHunter.h"

#include "data/EnemyDataRecord.h"
#include "data/RecordsHelper.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "town/BountyItem.h"
#include "town/TownStyle.h"

namespace {
constexpr float kFooterY = 1130.0f;
}

TownHunter::TownHunter(::TownPopup* townPopup) : TownBuilding(townPopup, TownBuildingType::Hunter, "Bounty Hunter") {
  using namespace town_style;
  _grid = Content().AddChild<eng::Node>("BountyGrid");
  _grid->Rect().anchorMin = _grid->Rect().anchorMax = {0.5f, 0.0f};
  _grid->Rect().pivot = {0.5f, 0.0f};
  _grid->Rect().anchoredPosition = {0.0f, 0.0f};
  _grid->Rect().sizeDelta = {1000.0f, 1000.0f};

  _footerDefaultText = TextAt(Content(), "FooterDefaultText", {0.0f, kFooterY}, {940.0f, 200.0f}, 42.0f, kDim);
  _footerDefaultText->SetText(kFooterDefaultText);
  _footerContainer = PlateAt(Content(), "Footer", {0.0f, kFooterY}, {1000.0f, 230.0f});
  _footerImage = ImageAt(*_footerContainer, "FooterImage", "", {-400.0f, 115.0f}, {180.0f, 180.0f});
  _footerName = TextAt(*_footerContainer, "FooterName", {90.0f, 50.0f}, {780.0f, 70.0f}, 52.0f, kGold);
  _footerName->SetFontPath(kTitleFont);
  _footerText = TextAt(*_footerContainer, "FooterText", {90.0f, 150.0f}, {780.0f, 120.0f}, 40.0f, kBody);
  _footerContainer->SetActive(false);
  BuildGrid();
}

TownHunter::~TownHunter() = default;

void TownHunter::BuildGrid() {
  if (_built) return;
  _built = true;
  const float step = BountyItem::kSize + kSpacing;
  // Centre of the first column, measured from the grid's middle. With 6 columns it works out to
  // 2.5 steps to the left, so the last column ends up 2.5 steps to the right.
  const float left = -0.5f * (kColumns * BountyItem::kSize + (kColumns - 1) * kSpacing) + BountyItem::kSize * 0.5f;
  for (const EnemyDataRecord* enemy : RecordsHelper::GetAllEnemies()) {
    if (enemy == nullptr) continue;
    // Counting placed tiles rather than loop rounds keeps null records from leaving holes. Index 7
    // lands in column 1 of row 1, both counted from zero.
    const int index = static_cast<int>(_bountyItems.size());
    auto* item = _grid->AddChild<BountyItem>(this, enemy->Identifier());
    item->Rect().anchoredPosition = {left + step * static_cast<float>(index % kColumns),
                                     BountyItem::kSize * 0.5f + step * static_cast<float>(index / kColumns)};
    item->Setup(enemy->Identifier());
    _bountyItems.push_back(item);
  }
  _footerDefaultText->SetActive(true);
  _footerContainer->SetActive(false);
}

BountyItem* TownHunter::ItemFor(EnemyDataIdentifier id) const {
  for (BountyItem* item : _bountyItems) {
    if (item->BountyId() == id) return item;
  }
  return nullptr;
}

void TownHunter::UpdateUI() {
  for (BountyItem* item : _bountyItems) item->Setup(item->BountyId());
  TownBuilding::UpdateUI();
}

void TownHunter::SetupFooter(BountyItem* item) {
  if (item == nullptr) return;
  // The tile's picture and tint are taken over as they are, so the footer shows the creature just
  // as its tile does.
  _footerImage->SetTexture(item->BountyImage()->GetTexture());
  _footerImage->SetColor(item->BountyImage()->GetColor());
  const EnemyDataRecord* enemy = item->Enemy();
  if (item->CanReveal() && enemy != nullptr) {
    _footerName->SetText(enemy->NameEn());
    _footerText->SetText("Hunt " + std::to_string(item->CurrentTarget()) + " of these creatures to gain " +
                         std::to_string(item->CoinsReward()) + " coins!");
  } else {
    _footerName->SetText(kUnknownName);
    _footerText->SetText(kUnknownText);
  }
  _footerDefaultText->SetActive(false);
  _footerContainer->SetActive(true);
}
