/*
 * Runs the town dialog, which switches between a hub and one building panel at a time. Open picks
 * the dungeon record, sets the lock pictures and ends in CloseBuildings, the common way back to
 * the hub, which in turn calls UpdateTownUI. That refresh also schedules the shop tutorial and
 * unlocks the buildings once the player has coins, so it changes stored state as well as texts.
 * The panels get this object as their TownServices. Messages and the dungeon entrance go through
 * PopupsManager, and the code carries on when the manager is missing.
 */
#include "town/TownPopup.h"

#include <exception>

#include "audio/AudioEngine.h"
#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/EnumNames.h"
#include "data/Identifiers.h"
#include "data/ModelManager.h"
#include "data/TownItemsDataRecord.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/Dungeons.h"
#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/PPrefs.h"
#include "state/Persistent.h"
#include "town/TownAlchemist.h"
#include "town/TownBlacksmith.h"
#include "town/TownHunter.h"
#include "town/TownItemInfo.h"
#include "town/TownStyle.h"
#include "town/TownWizard.h"
#include "ui/popups/Message.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr float kPanelWidth = 1060.0f;
constexpr float kPanelHeight = 1860.0f;
constexpr float kBuildingButtonSize = 460.0f;

struct BuildingEntry {
  TownBuildingType type;
  const char* caption;
  eng::Vec2 centre;
};
// The order of these entries must follow the values of TownBuildingType: the constructor fills
// _buildingButtons by position here, while BuildingButton looks it up by the enum's value.
constexpr BuildingEntry kBuildings[] = {
    {TownBuildingType::Alchemist, "Alchemist", {-247.0f, 590.0f}},
    {TownBuildingType::Blacksmith, "Blacksmith", {247.0f, 590.0f}},
    {TownBuildingType::Hunter, "Bounty Hunter", {-247.0f, 1070.0f}},
    {TownBuildingType::Wizard, "Wizard", {247.0f, 1070.0f}},
};

Persistent* Game() { return Persistent::Instance(); }
}  // namespace

TownPopup::TownPopup() : BasePopup("TownPopup") {
  using namespace town_style;
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});

  // The hub: greeting, coins, the four buildings and the way down.
  _hub = panel->AddChild<eng::Node>("TownHub");
  _hub->Rect().Stretch();
  _majorLabel = TextAt(*_hub, "MajorLabel", {0.0f, 170.0f}, {880.0f, 170.0f}, 64.0f, kGold);
  _majorLabel->SetFontPath(kTitleFont);
  ImageAt(*_hub, "CoinIcon", "Textures/UI/CoinIcon", {-90.0f, 310.0f}, {72.0f, 72.0f});
  _coinsLabel = TextAt(*_hub, "TownCoinsLabel", {75.0f, 310.0f}, {230.0f, 80.0f}, 52.0f, kGold);
  _coinsLabel->SetAlignment(eng::HorizontalAlign::Left, eng::VerticalAlign::Middle);
  _buildingsButtonContainer = _hub->AddChild<eng::Node>("BuildingsButtonContainer");
  _buildingsButtonContainer->Rect().Stretch();
  for (std::size_t i = 0; i < std::size(kBuildings); ++i) {
    const BuildingEntry& entry = kBuildings[i];
    const std::string name(EnumName(entry.type));
    auto* button = _buildingsButtonContainer->AddChild<eng::Button>(name + "Button");
    button->SetTexture("Textures/UI/Button");
    button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.0f};
    button->Rect().anchoredPosition = entry.centre;
    button->Rect().sizeDelta = {kBuildingButtonSize, kBuildingButtonSize};
    ImageAt(*button, "Picture", "Textures/Town/" + name, {0.0f, 195.0f}, {310.0f, 310.0f});
    TextAt(*button, "Caption", {0.0f, 395.0f}, {420.0f, 80.0f}, 52.0f, kGold)->SetFontPath(kTitleFont);
    dynamic_cast<eng::Label*>(button->FindChild("Caption"))->SetText(entry.caption);
    _locks[i] = ImageAt(*button, "Lock", "Textures/UI/Lock", {150.0f, 90.0f}, {120.0f, 120.0f});
    // The handler keeps the type and looks the panel up when tapped, because the panels are
    // created further down and Building would still give null here.
    const TownBuildingType type = entry.type;
    button->OnClick.Subscribe([this, type] { OnTownBuildingButtonPressed(Building(type)); });
    _buildingButtons[i] = button;
  }
  // What the player carries into the dungeon, refreshed with the hub.
  PlateAt(*_hub, "KitPlate", {0.0f, 1400.0f}, {960.0f, 140.0f});
  // This order must match the kit array in UpdateTownUI, since icons and numbers are paired by
  // position alone.
  const char* kitIcons[] = {"SwordIcon", "ShieldIcon", "Heart", "PotionIcon", "TonicIcon", "PortalStone"};
  for (std::size_t i = 0; i < _kitLabels.size(); ++i) {
    // Six entries spread evenly around the middle: the first at -400, the last at -400 + 5 * 160 =
    // 400.
    const float x = -400.0f + 160.0f * static_cast<float>(i);
    ImageAt(*_hub, std::string("Kit") + kitIcons[i], std::string("Textures/UI/") + kitIcons[i], {x - 35.0f, 1400.0f},
            {64.0f, 64.0f});
    _kitLabels[i] = TextAt(*_hub, std::string("KitLabel") + kitIcons[i], {x + 40.0f, 1400.0f}, {90.0f, 70.0f}, 44.0f, kBody);
    _kitLabels[i]->SetAlignment(eng::HorizontalAlign::Left, eng::VerticalAlign::Middle);
  }
  // The button is anchored to the middle of its parent below, so a position of 1625 from the top
  // becomes 1625 - 930 = 695 from the centre.
  _startGameButton = popup_style::TextButton(*_hub, "StartGameButton", "Enter the Dungeon",
                                             {0.0f, 1625.0f - kPanelHeight * 0.5f}, {720.0f, 180.0f});
  _startGameButton->Rect().anchorMin = _startGameButton->Rect().anchorMax = {0.5f, 0.5f};
  if (eng::Label* caption = popup_style::Caption(*_startGameButton)) {
    caption->SetFontSize(58.0f);
    caption->SetAutoSize(true, 36.0f, 58.0f);
    caption->SetColor(kGold);
    caption->SetFontPath(kTitleFont);
  }

  // The building area: one panel at a time and the way back to the hub.
  _buildingsContainer = panel->AddChild<eng::Node>("BuildingsContainer");
  _buildingsContainer->Rect().Stretch();
  _alchemist = _buildingsContainer->AddChild<TownAlchemist>(this);
  _blacksmith = _buildingsContainer->AddChild<TownBlacksmith>(this);
  _bank = _buildingsContainer->AddChild<TownHunter>(this);
  _wizard = _buildingsContainer->AddChild<TownWizard>(this);
  // The casts give the list one element type, without which the loop would not compile. Services()
  // is null until this runs, so the panels' constructors cannot use it.
  for (TownBuilding* building : {static_cast<TownBuilding*>(_alchemist), static_cast<TownBuilding*>(_blacksmith),
                                 static_cast<TownBuilding*>(_bank), static_cast<TownBuilding*>(_wizard)}) {
    building->SetServices(this);
  }
  _closeBuildingsButton = ButtonAt(*_buildingsContainer, "CloseTownBuildingsButton", "Back", {0.0f, 1765.0f},
                                   {420.0f, 140.0f});
  _closeBuildingsButton->OnClick.Subscribe([this] { OnCloseTownBuildingsButtonPressed(); });

  X_Button = popup_style::CloseButton(*panel);

  // Added to the dialog itself after the panel, so it covers hub and buildings alike.
  _townItemInfo = AddChild<TownItemInfo>();
  _townItemInfo->SetActive(false);
}

TownPopup::~TownPopup() = default;

void TownPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::TownPopup, [] { return std::make_unique<TownPopup>(); });
}

void TownPopup::Awake() {
  BasePopup::Awake();
  _startGame = eng::Subscription::To(_startGameButton->OnClick, [this] { OnStartGameButtonPressed(); });
}

void TownPopup::OnDestroy() {
  _startGame.Reset();
  BasePopup::OnDestroy();
}

bool TownPopup::BuildingsUnlocked() { return PPrefs::IsFlagTriggered(PPrefs::EPlayerPrefCode::TownBuildingsUnlocked); }

TownBuilding* TownPopup::Building(TownBuildingType type) const {
  switch (type) {
    case TownBuildingType::Alchemist: return _alchemist;
    case TownBuildingType::Blacksmith: return _blacksmith;
    case TownBuildingType::Hunter: return _bank;
    case TownBuildingType::Wizard: return _wizard;
  }
  return nullptr;
}

eng::Button* TownPopup::BuildingButton(TownBuildingType type) const {
  return _buildingButtons[static_cast<std::size_t>(type)];
}

void TownPopup::Open(const std::any& extraData) {
  AudioEngine::Play(AudioEngine::Clips::Button);
  _townItemInfo->SetActive(false);
  BasePopup::Open(extraData);

  const DungeonDataRecord* dungeon = Dungeons::GetCurrentDungeon();
  // When the current dungeon has a boss, the record shown is the one the boss points to, which
  // replaces the chosen one even if it is null.
  _bossData = dungeon != nullptr ? dungeon->Boss() : nullptr;
  _dungeonData = _bossData != nullptr ? _bossData->Dungeon() : dungeon;
  if (_dungeonData == nullptr) eng::Log::Error("TownPopup: no dungeon record for the chosen dungeon");

  // The locks are set before CloseBuildings because its refresh may unlock the buildings and hide
  // them; applied afterwards, this earlier value would show them again.
  const bool locked = !BuildingsUnlocked();
  for (eng::Image* lock : _locks) lock->SetActive(locked);
  CloseBuildings();
}

void TownPopup::UpdateTownUI() {
  const std::string name = _dungeonData != nullptr ? _dungeonData->NameEn() : std::string("the dungeon");
  _majorLabel->SetText("Good luck in " + name + ", Adventurer!");
  _coinsLabel->SetText(std::to_string(PlayerCoins()));
  const int kit[] = {PlayerAttack(), PlayerDefense(), PlayerBaseLife(), PlayerPotions(), PlayerTonics(), PlayerStones()};
  for (std::size_t i = 0; i < _kitLabels.size(); ++i) _kitLabels[i]->SetText(std::to_string(kit[i]));

  Persistent* persistent = Game();
  if (persistent == nullptr) return;
  // Each return to the hub comes through here, so the pending flag stops a second routine from
  // starting during the delay.
  if (!persistent->Data().D_Tutorial.D_ShopTutorialSeen && !_tutorialPending) {
    _tutorialPending = true;
    StartRoutine("ShopTutorial", OpenTutorialLater());
  }
  // One coin is enough, and the unlocking happens once, since the stored flag then makes this test
  // false. Going back to 0 coins does not lock the buildings again.
  if (!BuildingsUnlocked() && persistent->Data().D_Player.D_PlayerCoins > 0) {
    PPrefs::TriggerFlag(PPrefs::EPlayerPrefCode::TownBuildingsUnlocked);
    for (eng::Image* lock : _locks) lock->SetActive(false);
    StartRoutine("UnlockMessage", ShowUnlockMessage());
  }
}

eng::Routine TownPopup::ShowUnlockMessage() {
  // One frame later, so the town is listed as open before the message lies over it
  // (the topmost dialog is the last one listed).
  co_await eng::NextFrame();
  Message message;
  message.Title = kUnlockedTitle;
  message.Body = kUnlockedText;
  ShowMessage(message);
}

eng::Routine TownPopup::OpenTutorialLater() {
  co_await eng::Wait(kTutorialDelaySeconds);
  // Cleared before the checks, so if the page cannot be opened now, the next hub refresh may try
  // again.
  _tutorialPending = false;
  PopupsManager* popups = PopupsManager::Instance();
  Persistent* persistent = Game();
  // The dialog may have been closed during the wait.
  if (popups == nullptr || persistent == nullptr || !IsOpen()) co_return;
  if (!PopupsManager::HasTemplate(PopupsTypes::TutorialPopup)) {
    // Nothing is marked as seen until the page can really be shown.
    eng::Log::Info("TownPopup: the tutorial dialog is not available; the shop page waits for a later visit");
    co_return;
  }
  if (popups->OpenPopup(PopupsTypes::TutorialPopup, int{kTutorialPageShop}) == nullptr) co_return;
  persistent->Data().D_Tutorial.D_ShopTutorialSeen = true;
  dungeon_links::Saving("Shop tutorial", [persistent] { persistent->SavePlayerData(); });
}

void TownPopup::OnTownBuildingButtonPressed(TownBuilding* building) {
  AudioEngine::Play(AudioEngine::Clips::Button);
  if (building == nullptr) return;
  if (BuildingsUnlocked()) {
    SetBuildingsButtonVisibility(false);
    _hub->SetActive(false);
    _buildingsContainer->SetActive(true);
    for (TownBuildingType type : {TownBuildingType::Alchemist, TownBuildingType::Blacksmith, TownBuildingType::Hunter,
                                  TownBuildingType::Wizard}) {
      if (Building(type) != building) Building(type)->SetActive(false);
    }
    // A grow tween still running from an earlier opening would keep writing the scale, so it is
    // stopped before the start scale is set.
    eng::Tween::Kill(building);
    building->Rect().localScale = {kBuildingOpenScale, kBuildingOpenScale};
    building->Open();
    eng::Tween::Scale(building, 1.0f, kBuildingGrowSeconds).Ease(eng::Ease::OutQuad).Realtime(true);
    return;
  }
  Message message;
  message.Title = kLockedTitle;
  message.Body = kLockedText;
  message.ButtonConfirmText = kLockedConfirm;
  message.ButtonCancelText = kLockedCancel;
  message.ConfirmCall([this] {
    if (PopupsManager* popups = PopupsManager::Instance()) {
      // The pointer is compared with the open list before it is used, since it may be null or
      // refer to a dialog that is no longer on top. Closing comes before StartDescent so that the
      // entrance dialog does not open over the message.
      if (!popups->OpenPopups().empty() && popups->OpenPopups().back() == messagePopup && messagePopup != nullptr) {
        messagePopup->CloseAndDestroy();
      }
    }
    StartDescent();
  });
  ShowMessage(message);
}

void TownPopup::OnCloseTownBuildingsButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  CloseBuildings();
}

// Works from either state, also when no panel is open, as when Open calls it. The refresh comes
// last, once the hub is active again, so coins spent in a building show at once.
void TownPopup::CloseBuildings() {
  for (TownBuildingType type :
       {TownBuildingType::Alchemist, TownBuildingType::Blacksmith, TownBuildingType::Hunter, TownBuildingType::Wizard}) {
    Building(type)->SetActive(false);
  }
  _buildingsContainer->SetActive(false);
  _hub->SetActive(true);
  SetBuildingsButtonVisibility(true);
  UpdateTownUI();
}

void TownPopup::SetBuildingsButtonVisibility(bool visible) { _buildingsButtonContainer->SetActive(visible); }

void TownPopup::OnStartGameButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  StartDescent();
}

// Shared by the hub button and the confirm button of the locked message. Without a manager or
// template nothing opens, and the town stays as it is.
void TownPopup::StartDescent() {
  PopupsManager* popups = PopupsManager::Instance();
  if (popups == nullptr) return;
  if (!PopupsManager::HasTemplate(PopupsTypes::DungeonEntrancePopup)) {
    eng::Log::Info("TownPopup: the dungeon entrance dialog is not available yet");
    return;
  }
  popups->OpenPopup(PopupsTypes::DungeonEntrancePopup);
}

void TownPopup::OpenItemInfoVisibility(const std::string& rootItemId) {
  // Record 1 stands for the whole family here and is used to learn which building sells it. For
  // "Sword", Sword1 names the building, and that building's saved level then decides which column
  // is marked.
  const auto first = EnumFromName<TownItemsDataIdentifier>(rootItemId + "1");
  const TownItemsDataRecord* record = first ? GetRecord(*first) : nullptr;
  Persistent* persistent = Game();
  if (record == nullptr || persistent == nullptr) {
    eng::Log::Error("TownPopup: no shop record " + rootItemId + "1 for the item details");
    return;
  }
  AudioEngine::Play(AudioEngine::Clips::Button);
  _townItemInfo->SetActive(true);
  // Moved to the end of the siblings so that it is drawn over everything else in the dialog.
  _townItemInfo->SetAsLastSibling();
  _townItemInfo->Setup(rootItemId, persistent->GetBuildingLevel(record->Building()));
}

void TownPopup::ShowMessage(const Message& message) {
  PopupsManager* popups = PopupsManager::Instance();
  messagePopup = popups != nullptr ? popups->OpenPopup(PopupsTypes::MessagePopup, message) : nullptr;
}

void TownPopup::OnBack() {
  // With a building open, going back is passed to the Back button's tap, so it has the same sound
  // and steps as a touch; from the hub it falls to the base class.
  if (_closeBuildingsButton->IsActiveInHierarchy() && _closeBuildingsButton->IsInteractable()) {
    _closeBuildingsButton->OnTap();
    return;
  }
  BasePopup::OnBack();
}

void TownPopup::CloseAndDestroy() {
  // A repeated call does nothing. The buttons are hidden first so that no building can be tapped
  // while the dialog closes.
  if (!IsOpen()) return;
  SetBuildingsButtonVisibility(false);
  BasePopup::CloseAndDestroy();
}

// The price grows by one base cost per point already owned: a base of 100 with defence 3 gives 100
// + 300 = 400.
int TownPopup::CalculateDefenseCost(int baseDefenseCost) const { return baseDefenseCost + baseDefenseCost * PlayerDefense(); }
int TownPopup::CalculateAttackCost(int baseAttackCost) const { return baseAttackCost + baseAttackCost * PlayerAttack(); }

// Without a save object these getters return 0, so the hub shows zeros and the cost formulas above
// give the plain base cost.
int TownPopup::PlayerCoins() const { return Game() != nullptr ? Game()->Data().D_Player.D_PlayerCoins : 0; }
int TownPopup::PlayerAttack() const { return Game() != nullptr ? Game()->Data().D_Player.D_PlayerAttack : 0; }
int TownPopup::PlayerDefense() const { return Game() != nullptr ? Game()->Data().D_Player.D_PlayerDefense : 0; }
int TownPopup::PlayerPotions() const { return Game() != nullptr ? Game()->Data().D_Player.D_PlayerPotions : 0; }
int TownPopup::PlayerTonics() const { return Game() != nullptr ? Game()->Data().D_Player.D_PlayerTonics : 0; }
int TownPopup::PlayerStones() const { return Game() != nullptr ? Game()->Data().D_Player.D_PlayerStones : 0; }
int TownPopup::PlayerBaseLife() const { return Game() != nullptr ? Game()->Data().D_Player.D_PlayerBaseLife : 0; }
