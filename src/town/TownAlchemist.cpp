/*
 * Builds the alchemist's three shelves and sells one item per press. The constructor lays out a
 * row for each family and wires its buttons, leaving prices, names and counts blank until UpdateUI
 * runs. A press goes to Buy, which checks the price against the coins, adds the item and takes the
 * payment, then calls UpdateUI. Buy and UpdateUI both price the current record through
 * AlchemistPrice, so the price shown is the one charged.
 */
#include "town/TownAlchemist.h"

#include <string>

#include "audio/AudioEngine.h"
#include "data/EnumNames.h"
#include "data/TownItemsDataRecord.h"
#include "dungeon/DungeonLinks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Inventory.h"
#include "state/Persistent.h"
#include "town/TownServices.h"
#include "town/TownPrices.h"
#include "town/TownStyle.h"

namespace {
// The order here is the order of the rows. The constructor writes _rows by this index, so a fourth
// family needs a larger _rows too.
constexpr TownItemsRoot kShelf[] = {TownItemsRoot::Potion, TownItemsRoot::Tonic, TownItemsRoot::Sierum};
// Rows sit at y 200, 615 and 1030; with shelves 390 high the step of 415 leaves a gap of 25.
constexpr float kRowStep = 415.0f;
constexpr float kFirstRowY = 200.0f;

const char* OwnedIcon(TownItemsRoot root) {
  switch (root) {
    case TownItemsRoot::Potion: return "Textures/UI/PotionIcon";
    case TownItemsRoot::Tonic: return "Textures/UI/TonicIcon";
    default: return "Textures/UI/Heart";
  }
}

const char* ButtonName(TownItemsRoot root) {
  switch (root) {
    case TownItemsRoot::Potion: return "PotionButton";
    case TownItemsRoot::Tonic: return "TonicButton";
    default: return "SierumButton";
  }
}

// The number left of the slash in a row. Potions and tonics are counts, while any other root gives
// the base life, which a serum raises.
int Held(TownItemsRoot root) {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return 0;
  const PlayerData& player = persistent->Data().D_Player;
  switch (root) {
    case TownItemsRoot::Potion: return player.D_PlayerPotions;
    case TownItemsRoot::Tonic: return player.D_PlayerTonics;
    default: return player.D_PlayerBaseLife;
  }
}
}  // namespace

TownAlchemist::TownAlchemist(::TownPopup* townPopup) : TownBuilding(townPopup, TownBuildingType::Alchemist, "Alchemist") {
  using namespace town_style;
  for (std::size_t i = 0; i < std::size(kShelf); ++i) {
    const TownItemsRoot root = kShelf[i];
    const std::string family(EnumName(root));
    const float y = kFirstRowY + kRowStep * static_cast<float>(i);
    Row& row = _rows[i];
    row.root = root;
    PlateAt(Content(), family + "Shelf", {0.0f, y}, {1000.0f, 390.0f});

    row.infoButton = Content().AddChild<eng::Button>("ItemInfo_" + family);
    row.infoButton->Rect().anchorMin = row.infoButton->Rect().anchorMax = {0.5f, 0.0f};
    row.infoButton->Rect().anchoredPosition = {-370.0f, y - 20.0f};
    row.infoButton->Rect().sizeDelta = {230.0f, 300.0f};
    row.infoButton->SetColor(eng::Color::Clear());
    ImageAt(*row.infoButton, "Picture", "Textures/Town/" + family, {0.0f, 120.0f}, {220.0f, 220.0f});
    TextAt(*row.infoButton, "InfoHint", {0.0f, 270.0f}, {230.0f, 56.0f}, 36.0f, kDim)->SetText("Details");
    // The string family lives for one pass of the loop, so the handler keeps its own copy.
    row.infoButton->OnClick.Subscribe([this, family] {
      if (Services() != nullptr) Services()->OpenItemInfoVisibility(family);
    });

    row.nameLabel = TextAt(Content(), family + "NameLabel", {10.0f, y - 135.0f}, {460.0f, 80.0f}, 54.0f, kGold);
    row.nameLabel->SetFontPath(kTitleFont);
    row.descriptionLabel =
        TextAt(Content(), family + "DescriptionLabel", {10.0f, y - 25.0f}, {470.0f, 140.0f}, 38.0f, kBody);
    ImageAt(Content(), family + "OwnedIcon", OwnedIcon(root), {-195.0f, y + 115.0f}, {64.0f, 64.0f});
    row.ownedLabel = TextAt(Content(), root == TownItemsRoot::Sierum ? "CurrentHealthLabel" : family + "OwnedLabel",
                            {-20.0f, y + 115.0f}, {260.0f, 70.0f}, 48.0f, kBody);
    row.ownedLabel->SetAlignment(eng::HorizontalAlign::Left, eng::VerticalAlign::Middle);
    auto* max = TextAt(Content(), family + "MaxItemMessage", {170.0f, y + 115.0f}, {140.0f, 70.0f}, 44.0f,
                       eng::Color::FromHex("#ff9a5a"));
    max->SetText("MAX");
    max->SetFontPath(kTitleFont);
    row.maxItemMessage = max;

    row.buyButton = ButtonAt(Content(), ButtonName(root), "", {350.0f, y}, {220.0f, 230.0f});
    // ButtonAt must give the button a Label child named Caption, since the lines below write
    // through this pointer at once.
    row.costLabel = dynamic_cast<eng::Label*>(row.buyButton->FindChild("Caption"));
    row.costLabel->Rect().anchorMin = {0.0f, 0.5f};
    row.costLabel->Rect().anchorMax = {1.0f, 1.0f};
    row.costLabel->Rect().sizeDelta = {-30.0f, -10.0f};
    row.costLabel->SetFontSize(54.0f);
    ImageAt(*row.buyButton, "CoinIcon", "Textures/UI/CoinIcon", {0.0f, 70.0f}, {84.0f, 84.0f});
    row.buyButton->OnClick.Subscribe([this, root] { Buy(root); });
  }
}

TownAlchemist::~TownAlchemist() = default;

int TownAlchemist::PriceOf(TownItemsRoot root) {
  const TownItemsDataRecord* record = Inventory::CurrentRecord(root);
  return record != nullptr ? TownPrices::AlchemistPrice(*record) : -1;
}

const TownAlchemist::Row& TownAlchemist::RowOf(TownItemsRoot root) const {
  for (const Row& row : _rows) {
    if (row.root == root) return row;
  }
  // A root that is not on the shelf gets the potion row.
  return _rows[0];
}

TownAlchemist::Row& TownAlchemist::MutableRow(TownItemsRoot root) { return const_cast<Row&>(RowOf(root)); }

void TownAlchemist::Buy(TownItemsRoot root) {
  AudioEngine::Play(AudioEngine::Clips::Button);
  Persistent* persistent = Persistent::Instance();
  Inventory* inventory = Inventory::Instance();
  const int price = PriceOf(root);
  // A missing record gives price -1, which even 0 coins would cover, and paying it would add a
  // coin; the test for price >= 0 stops that.
  if (persistent != nullptr && inventory != nullptr && price >= 0 && PlayerCoins() >= price) {
    bool added = false;
    dungeon_links::Saving("Alchemist purchase", [&] {
      // AddItem decides whether the item fits, and coins go only when it did. The lambda has to
      // run before Saving returns, because added is read next.
      added = inventory->AddItem(root, 1);
      if (added) persistent->ChangeCoinsAmount(-price, true);
    });
    if (added) {
      AudioEngine::Play(root == TownItemsRoot::Sierum ? AudioEngine::Clips::DrinkPotion
                                                       : AudioEngine::Clips::PotionPickup);
      town_style::ShakeScale(MutableRow(root).ownedLabel, kShakeSeconds, kShakeStrength, kShakeVibrato,
                             kShakeRandomness);
    }
  }
  UpdateUI();
}

void TownAlchemist::UpdateUI() {
  Inventory* inventory = Inventory::Instance();
  const int coins = PlayerCoins();
  for (Row& row : _rows) {
    const TownItemsDataRecord* record = Inventory::CurrentRecord(row.root);
    const int price = record != nullptr ? TownPrices::AlchemistPrice(*record) : -1;
    // Without a record the cost reads as a dash in white, as no coin total from 0 up is below -1.
    row.costLabel->SetText(price >= 0 ? std::to_string(price) : "-");
    // Against the price shown: the base price would mislead on adjusted records.
    row.costLabel->SetColor(coins < price ? town_style::MissingCoinsColor() : eng::Color::White());
    // Only a missing record disables the button; at the limit or short of coins it still takes the
    // press and Buy refuses it.
    row.buyButton->SetInteractable(record != nullptr);
    row.nameLabel->SetText(record != nullptr ? record->NameEn() : std::string());
    row.descriptionLabel->SetText(record != nullptr ? record->ItemDescription() : std::string());
    const int max = inventory != nullptr ? inventory->GetMaxCarry(row.root) : 0;
    row.ownedLabel->SetText(std::to_string(Held(row.root)) + " / " + std::to_string(max));
    // Without an Inventory the row counts as full, matching the 0 shown as its limit.
    row.maxItemMessage->SetActive(inventory == nullptr || !inventory->CanCarry(row.root));
  }
  // The base draws the coins and the level badge, so leaving this out would keep the old coin
  // total on screen after a purchase.
  TownBuilding::UpdateUI();
}
