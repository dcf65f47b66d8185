/*
 * Shows one shop family as a table with a column per building level. The constructor builds the
 * nodes and keeps pointers to the labels and markers that change later; Setup then rewrites them,
 * so one panel can serve different families. Level n is read from record n - 1, and Index turns
 * the same level into an array slot. Whoever shows the panel must activate it, as Setup just fills
 * it in, while Close hides it without destroying it.
 */
#include "town/TownItemInfo.h"

#include "audio/AudioEngine.h"
#include "data/EnumNames.h"
#include "data/Identifiers.h"
#include "data/ModelManager.h"
#include "data/TownItemsDataRecord.h"
#include "dungeon/DungeonLinks.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "data/TownItemsRoot.h"
#include "state/Persistent.h"
#include "town/TownPrices.h"
#include "town/TownStyle.h"
#include "ui/popups/PopupStyle.h"

namespace {
// Record names are the family name followed by a number from zero, so level 1 of "Potion" is
// looked up as "Potion0". A name the enum does not have gives null, which callers must handle.
const TownItemsDataRecord* FindRecord(const std::string& rootId, int number) {
  const auto id = EnumFromName<TownItemsDataIdentifier>(rootId + std::to_string(number));
  return id ? GetRecord(*id) : nullptr;
}

// What the shop really asks at building level `level`: the blacksmith counts its
// adjustment per whole hundred and prices the sword by the attack band, so the
// alchemist's rounding would show prices that no shop charges.
int PriceAt(const std::string& rootId, const TownItemsDataRecord& record, int level) {
  if (rootId == EnumName(TownItemsRoot::Shield)) return TownPrices::ShieldPrice(record);
  if (rootId == EnumName(TownItemsRoot::Sword)) {
    const Persistent* persistent = Persistent::Instance();
    if (persistent != nullptr) {
      // The sword price depends on the player's attack as well as the level, so it needs the save.
      // A negative result, or no save at all, falls through to pricing from the record alone.
      const int price = TownPrices::SwordPrice(persistent->Data().D_Player.D_PlayerAttack, level);
      if (price >= 0) return price;
    }
    return TownPrices::ShieldPrice(record);
  }
  return TownPrices::AlchemistPrice(record);
}

constexpr float kColumnStep = 145.0f;
constexpr float kFirstColumnX = -215.0f;
constexpr float kTableTop = 700.0f;
}  // namespace

TownItemInfo::TownItemInfo() : eng::Node("TownItemInfo") {
  using namespace town_style;
  Rect().Stretch();

  // Any touch lands on this catcher (the panel's pictures and texts take none).
  _closeCatcher = AddChild<eng::Button>("ItemInfoCloser");
  _closeCatcher->Rect().Stretch();
  // Set after the stretch, this makes the catcher larger than its parent, so touches near the
  // edges are caught too.
  _closeCatcher->Rect().sizeDelta = {400.0f, 400.0f};
  _closeCatcher->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 0.7f});
  _closeCatcher->SetPressScale(1.0f);
  _closeCatcher->OnClick.Subscribe([this] { Close(); });

  auto* panel = popup_style::Panel(*this, {1000.0f, 1260.0f});
  panel->SetRaycastTarget(false);
  _itemImage = ImageAt(*panel, "ItemImage", "", {0.0f, 190.0f}, {220.0f, 220.0f});
  _nameLabel = TextAt(*panel, "ItemName", {0.0f, 350.0f}, {860.0f, 100.0f}, 68.0f, kGold);
  _nameLabel->SetFontPath(kTitleFont);
  _descriptionLabel = TextAt(*panel, "ItemDescription", {0.0f, 490.0f}, {860.0f, 170.0f}, 42.0f, kBody);

  const char* rows[] = {"Price", "Power", "Max"};
  for (int r = 0; r < 3; ++r) {
    auto* header = TextAt(*panel, std::string("RowName") + rows[r], {-370.0f, kTableTop + 110.0f + 110.0f * r},
                          {140.0f, 80.0f}, 36.0f, kDim);
    header->SetText(rows[r]);
  }
  for (int level = 1; level <= kLevels; ++level) {
    // Columns sit 145 units apart: level 1 at x = -215, level 5 at -215 + 4 * 145 = 365.
    const float x = kFirstColumnX + kColumnStep * static_cast<float>(level - 1);
    const std::size_t i = Index(level);
    // The marker plate is added before the column's texts so that they are drawn over it.
    _levelMarkers[i] = PlateAt(*panel, "LevelMarker" + std::to_string(level), {x, kTableTop + 165.0f}, {140.0f, 440.0f});
    _levelMarkers[i]->SetColor(LevelColor(level).WithAlpha(0.75f));
    auto* head = TextAt(*panel, "LevelHead" + std::to_string(level), {x, kTableTop}, {140.0f, 70.0f}, 38.0f,
                        LevelColor(level));
    head->SetText("Lv " + std::to_string(level));
    _priceLabels[i] = TextAt(*panel, "Price" + std::to_string(level), {x, kTableTop + 110.0f}, {140.0f, 80.0f}, 42.0f, kGold);
    _powerLabels[i] = TextAt(*panel, "Power" + std::to_string(level), {x, kTableTop + 220.0f}, {140.0f, 80.0f}, 42.0f, kBody);
    _maxCarryLabels[i] =
        TextAt(*panel, "MaxCarry" + std::to_string(level), {x, kTableTop + 330.0f}, {140.0f, 80.0f}, 42.0f, kBody);
  }
  auto* hint = TextAt(*panel, "CloseHint", {0.0f, 1180.0f}, {860.0f, 60.0f}, 36.0f, kDim);
  hint->SetText("Touch anywhere to close");
}

TownItemInfo::~TownItemInfo() = default;

void TownItemInfo::Close() {
  // A second call on a hidden panel returns here and plays no sound.
  if (!ActiveSelf()) return;
  AudioEngine::Play(AudioEngine::Clips::Button);
  SetActive(false);
}

void TownItemInfo::Setup(const std::string& rootId, int level) {
  // Level 0 would ask for number -1, find no record and leave the title empty, while the table
  // below is still filled.
  _itemData = FindRecord(rootId, level - 1);
  if (_itemData != nullptr) {
    eng::Log::Info("SHOP --- Purchased id: " + std::string(EnumName(_itemData->Identifier())));
  } else {
    eng::Log::Error("The shop table has no " + rootId + std::to_string(level - 1) + " record");
  }
  _nameLabel->SetText(_itemData != nullptr ? _itemData->NameEn() : std::string());
  _descriptionLabel->SetText(_itemData != nullptr ? _itemData->ItemDescription() : std::string());
  _itemImage->SetTexture(dungeon_links::GetTexture(rootId, "Town"));

  for (int n = 1; n <= kLevels; ++n) {
    const TownItemsDataRecord* record = FindRecord(rootId, n - 1);
    const std::size_t i = Index(n);
    _priceLabels[i]->SetText(record != nullptr ? std::to_string(PriceAt(rootId, *record, n)) : "-");
    _powerLabels[i]->SetText(record != nullptr ? std::to_string(record->Power()) : "-");
    _maxCarryLabels[i]->SetText(record != nullptr ? std::to_string(record->MaxCarry()) : "-");
  }
  for (eng::Image* marker : _levelMarkers) marker->SetActive(false);
  // Index clamps, so without this range check level 0 would mark column 1 and level 7 would mark
  // column 5. Outside 1 to 5 no column is marked.
  if (level >= 1 && level <= kLevels) _levelMarkers[Index(level)]->SetActive(true);
}
