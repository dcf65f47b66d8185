/*
 * Lays out a sword bench and a shield bench and sells one point of attack or defence per press.
 * Each button handler works out its price and passes it to the shared Upgrade, which checks the
 * coins, adds the point and takes the payment, or may show a message when the item is refused. The
 * handler then calls UpdateUI, which rereads the player's stats and redraws both benches; until it
 * first runs, the stat and price labels are blank. Sword prices depend on the attack and the
 * forge's level, shield prices on the current shield record.
 */
#include "town/TownBlacksmith.h"

#include <string>

#include "audio/AudioEngine.h"
#include "data/RecordsHelper.h"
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
#include "ui/popups/Message.h"

namespace {
// Both benches are 560 high, so the 610 between them leaves a gap of 50.
constexpr float kSwordY = 290.0f;
constexpr float kShieldY = 900.0f;
const eng::Color kMaxColor = eng::Color::FromHex("#ff9a5a");

// Returns the button for its handler and passes its caption out through cost, so that UpdateUI can
// rewrite the price. The caption gets the half of the button from 0.5 to 1.0, leaving the other
// half to the coin.
eng::Button* UpgradeButton(eng::Node& parent, const char* name, float y, eng::Label** cost) {
  using namespace town_style;
  auto* button = ButtonAt(parent, name, "", {345.0f, y}, {230.0f, 250.0f});
  *cost = dynamic_cast<eng::Label*>(button->FindChild("Caption"));
  (*cost)->Rect().anchorMin = {0.0f, 0.5f};
  (*cost)->Rect().anchorMax = {1.0f, 1.0f};
  (*cost)->Rect().sizeDelta = {-30.0f, -10.0f};
  (*cost)->SetFontSize(54.0f);
  ImageAt(*button, "CoinIcon", "Textures/UI/CoinIcon", {0.0f, 75.0f}, {90.0f, 90.0f});
  return button;
}

// The family picks both the texture and the node name. The image goes out through picture, as the
// sword bench changes its texture with the attack.
eng::Button* InfoButton(eng::Node& parent, const std::string& family, eng::Vec2 centre, eng::Image** picture) {
  using namespace town_style;
  auto* button = parent.AddChild<eng::Button>("ItemInfo_" + family);
  button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.0f};
  button->Rect().anchoredPosition = centre;
  button->Rect().sizeDelta = {230.0f, 290.0f};
  button->SetColor(eng::Color::Clear());
  *picture = ImageAt(*button, "Picture", "Textures/Town/" + family, {0.0f, 115.0f}, {210.0f, 210.0f});
  TextAt(*button, "InfoHint", {0.0f, 262.0f}, {230.0f, 56.0f}, 36.0f, kDim)->SetText("Details");
  return button;
}

eng::Label* Stat(eng::Node& parent, const std::string& name, eng::Vec2 centre) {
  auto* label = town_style::TextAt(parent, name, centre, {200.0f, 90.0f}, 64.0f, town_style::kBody);
  label->SetFontPath(town_style::kTitleFont);
  return label;
}
}  // namespace

TownBlacksmith::TownBlacksmith(::TownPopup* townPopup)
    : TownBuilding(townPopup, TownBuildingType::Blacksmith, "Blacksmith") {
  using namespace town_style;
  // Each handler below copies this lambda, as the local is gone once the constructor returns.
  auto open = [this](const std::string& family) {
    if (Services() != nullptr) Services()->OpenItemInfoVisibility(family);
  };

  // The sword: today's blade, the next one, and the price of the step.
  PlateAt(Content(), "SwordBench", {0.0f, kSwordY}, {1000.0f, 560.0f});
  TextAt(Content(), "SwordTitle", {-170.0f, kSwordY - 225.0f}, {560.0f, 80.0f}, 56.0f, kGold)->SetText("Sword");
  dynamic_cast<eng::Label*>(Content().FindChild("SwordTitle"))->SetFontPath(kTitleFont);
  InfoButton(Content(), "Sword", {-360.0f, kSwordY - 10.0f}, &_currentSwordImage)->OnClick.Subscribe([open] {
    open("Sword");
  });
  TextAt(Content(), "SwordArrow", {-175.0f, kSwordY - 30.0f}, {100.0f, 100.0f}, 72.0f, kGold)->SetText(">");
  // Has no picture until UpdateUI sets the one for attack + 1.
  _upgradedSwordImage = ImageAt(Content(), "UpgradedSwordImage", "", {5.0f, kSwordY - 30.0f}, {210.0f, 210.0f});
  ImageAt(Content(), "AttackIconNow", "Textures/UI/SwordIcon", {-440.0f, kSwordY + 190.0f}, {70.0f, 70.0f});
  _currentAttackLabel = Stat(Content(), "CurrentAttackLabel", {-340.0f, kSwordY + 190.0f});
  ImageAt(Content(), "AttackIconNext", "Textures/UI/SwordIcon", {-115.0f, kSwordY + 190.0f}, {70.0f, 70.0f});
  _upgradedAttackLabel = Stat(Content(), "UpgradedAttackLabel", {10.0f, kSwordY + 190.0f});
  auto* swordMax = TextAt(Content(), "SwordMaxItemMessage", {345.0f, kSwordY - 200.0f}, {250.0f, 80.0f}, 48.0f, kMaxColor);
  swordMax->SetText("MAX");
  swordMax->SetFontPath(kTitleFont);
  _swordMaxItemMessage = swordMax;
  UpgradeButton(Content(), "UpgradeAttackButton", kSwordY + 20.0f, &_swordUpgradeCostLabel)
      ->OnClick.Subscribe([this] { OnUpgradeAttackButtonPressed(); });

  // The shield: one plate, the defence now and after the step.
  PlateAt(Content(), "ShieldBench", {0.0f, kShieldY}, {1000.0f, 560.0f});
  TextAt(Content(), "ShieldTitle", {-170.0f, kShieldY - 225.0f}, {560.0f, 80.0f}, 56.0f, kGold)->SetText("Shield");
  dynamic_cast<eng::Label*>(Content().FindChild("ShieldTitle"))->SetFontPath(kTitleFont);
  // Needed only as the out argument: UpdateUI never changes the shield's picture.
  eng::Image* shieldPicture = nullptr;
  InfoButton(Content(), "Shield", {-360.0f, kShieldY - 10.0f}, &shieldPicture)->OnClick.Subscribe([open] {
    open("Shield");
  });
  ImageAt(Content(), "DefenseIconNow", "Textures/UI/ShieldIcon", {-190.0f, kShieldY - 30.0f}, {80.0f, 80.0f});
  _currentDefenseLabel = Stat(Content(), "CurrentDefenseLabel", {-90.0f, kShieldY - 30.0f});
  TextAt(Content(), "ShieldArrow", {0.0f, kShieldY - 30.0f}, {80.0f, 100.0f}, 72.0f, kGold)->SetText(">");
  _upgradedDefenseLabel = Stat(Content(), "UpgradedDefenseLabel", {110.0f, kShieldY - 30.0f});
  auto* shieldMax =
      TextAt(Content(), "DefenseMaxItemMessage", {345.0f, kShieldY - 200.0f}, {250.0f, 80.0f}, 48.0f, kMaxColor);
  shieldMax->SetText("MAX");
  shieldMax->SetFontPath(kTitleFont);
  _defenseMaxItemMessage = shieldMax;
  UpgradeButton(Content(), "UpgradeDefenseButton", kShieldY + 20.0f, &_defenseUpgradeCostLabel)
      ->OnClick.Subscribe([this] { OnUpgradeDefenseButtonPressed(); });
}

TownBlacksmith::~TownBlacksmith() = default;

int TownBlacksmith::SwordPrice() const {
  const TownItemsDataRecord* record = Inventory::CurrentRecord(TownItemsRoot::Sword);
  return record != nullptr ? TownPrices::ShieldPrice(*record) : -1;
}

// A result of -1 means that there is no current shield record; Upgrade refuses it and UpdateUI
// shows a dash.
int TownBlacksmith::ShieldPrice() const {
  const TownItemsDataRecord* record = Inventory::CurrentRecord(TownItemsRoot::Shield);
  return record != nullptr ? TownPrices::ShieldPrice(*record) : -1;
}

int TownBlacksmith::PlayerAtk() const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? persistent->Data().D_Player.D_PlayerAttack : 0;
}

int TownBlacksmith::PlayerDef() const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? persistent->Data().D_Player.D_PlayerDefense : 0;
}

// Attack and level are read on each call, so the price can change after a point is bought. The
// panel and the button both use this, which keeps the shown and the charged price the same.
int TownBlacksmith::GetSwordPrice() const { return TownPrices::SwordPrice(PlayerAtk(), Level()); }

namespace {
// One upgrade step: pay and add, or tell the player the forge must grow first.
// Returns whether the step was bought.
bool Upgrade(TownBlacksmith& smith, TownItemsRoot root, int price, eng::Label* shaken, AudioEngine::Clips clip,
             const char* tooLowText) {
  AudioEngine::Play(AudioEngine::Clips::Button);
  Persistent* persistent = Persistent::Instance();
  Inventory* inventory = Inventory::Instance();
  // These refusals end without a message; a price above the coins already shows in the
  // missing-coins colour. The test for a negative price matters because 0 coins is not less than
  // -1, and paying -1 would add a coin.
  if (persistent == nullptr || inventory == nullptr || price < 0 || smith.PlayerCoins() < price) return false;
  bool added = false;
  dungeon_links::Saving("Blacksmith upgrade", [&] {
    // AddItem can refuse, so the payment waits for its answer. The price was worked out before the
    // point was added and stays the one the player saw, even if the new attack costs more.
    added = inventory->AddItem(root, 1);
    if (added) persistent->ChangeCoinsAmount(-price, true);
  });
  if (added) {
    town_style::ShakeScale(shaken, TownBuilding::kShakeSeconds, TownBuilding::kShakeStrength,
                           TownBuilding::kShakeVibrato, TownBuilding::kShakeRandomness);
    AudioEngine::Play(clip);
    return true;
  }
  // Reached only when AddItem refused a step the player could pay for. Up to level 4 the player is
  // told to raise the building; above it the refusal is silent.
  if (smith.Level() <= 4 && smith.Services() != nullptr) {
    Message message;
    message.Title = TownBlacksmith::kLevelTooLowTitle;
    message.Body = tooLowText;
    smith.Services()->ShowMessage(message);
  }
  return false;
}
}  // namespace

void TownBlacksmith::OnUpgradeAttackButtonPressed() {
  Upgrade(*this, TownItemsRoot::Sword, GetSwordPrice(), _currentAttackLabel, AudioEngine::Clips::WeaponPurchase,
          kSwordLevelTooLow);
  // Upgrade leaves the label texts alone, so this shows the new attack, price and coins; it runs
  // after refusals too.
  UpdateUI();
}

void TownBlacksmith::OnUpgradeDefenseButtonPressed() {
  Upgrade(*this, TownItemsRoot::Shield, ShieldPrice(), _currentDefenseLabel, AudioEngine::Clips::ShieldPickup,
          kShieldLevelTooLow);
  UpdateUI();
}

void TownBlacksmith::UpdateUI() {
  Inventory* inventory = Inventory::Instance();
  Persistent* persistent = Persistent::Instance();
  const int coins = PlayerCoins();
  // A price of -1 shows as a dash in white. With 100 coins a price of 100 is white and 101 takes
  // the missing-coins colour.
  auto price = [&](eng::Label* label, int value) {
    label->SetText(value >= 0 ? std::to_string(value) : "-");
    label->SetColor(coins < value ? town_style::MissingCoinsColor() : eng::Color::White());
  };
  auto upgraded = [](eng::Label* label, int value, TownItemsRoot root) {
    // The cap comes from the record at kMaxLevel, not at the current level. With a MaxCarry of 20
    // there, an attack of 19 gives 20 and an attack of 20 gives Max.
    const TownItemsDataRecord* top = RecordsHelper::GetTownItem(root, kMaxLevel);
    const bool past = top == nullptr || value + 1 > top->MaxCarry();
    label->SetText(past ? std::string("Max") : std::to_string(value + 1));
  };

  const int attack = PlayerAtk();
  price(_swordUpgradeCostLabel, GetSwordPrice());
  _currentAttackLabel->SetText(std::to_string(attack));
  upgraded(_upgradedAttackLabel, attack, TownItemsRoot::Sword);
  if (persistent != nullptr) {
    _currentSwordImage->SetTexture(persistent->GetSwordTexture(attack));
    _upgradedSwordImage->SetTexture(persistent->GetSwordTexture(attack + 1));
  }
  // This badge asks CanCarry instead, so it can appear while the upgraded label still shows a
  // number, when the forge's present level allows less than kMaxLevel does.
  _swordMaxItemMessage->SetActive(inventory == nullptr || !inventory->CanCarry(TownItemsRoot::Sword));

  const int defense = PlayerDef();
  price(_defenseUpgradeCostLabel, ShieldPrice());
  _currentDefenseLabel->SetText(std::to_string(defense));
  upgraded(_upgradedDefenseLabel, defense, TownItemsRoot::Shield);
  _defenseMaxItemMessage->SetActive(inventory == nullptr || !inventory->CanCarry(TownItemsRoot::Shield));

  TownBuilding::UpdateUI();
}
