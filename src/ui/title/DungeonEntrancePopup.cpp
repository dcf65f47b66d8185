/*
 * Builds the dialog's widgets once in the constructor and fills them in Open from the current
 * dungeon, the record lists and the stored portal depth. Open goes from the current dungeon to its
 * boss and from the boss's record to the dungeon that gives the place name and the quote, then
 * shows one of two portal panels that share the same place. Confirm and cancel both check
 * _entering: once confirm has set it, neither does anything more, and the descent itself is left
 * to Persistent.
 */
#include "ui/title/DungeonEntrancePopup.h"

#include <string>

#include "audio/AudioEngine.h"
#include "data/DungeonDataRecord.h"
#include "data/EnemyDataRecord.h"
#include "data/RecordsHelper.h"
#include "dungeon/DungeonDifficultyMarker.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/Dungeons.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
// The children sit at fixed offsets inside this panel, so a new size means placing them anew.
constexpr float kPanelWidth = 980.0f;
constexpr float kPanelHeight = 1560.0f;
const eng::Color kPortalColor = eng::Color::FromHex("#8fd0ff");
const eng::Color kQuoteColor = eng::Color::FromHex("#cdbfa8");

// Both portal panels come from here with the same rectangle, 820 by 210 at height 1095. They would
// cover each other, so just one may be active at a time.
eng::Node* PortalPanel(eng::Node& panel, const std::string& name) {
  auto* box = panel.AddChild<eng::Image>(name);
  box->SetTexture("Textures/UI/TileFrame");
  box->SetColor(eng::Color{0.55f, 0.6f, 0.75f, 0.9f});
  box->SetRaycastTarget(false);
  box->Rect().anchorMin = box->Rect().anchorMax = {0.5f, 0.0f};
  box->Rect().pivot = {0.5f, 0.0f};
  box->Rect().anchoredPosition = {0.0f, 1095.0f};
  box->Rect().sizeDelta = {820.0f, 210.0f};
  auto* stone = box->AddChild<eng::Image>("PortalStoneIcon");
  stone->SetTexture("Textures/UI/PortalStone");
  stone->SetPreserveAspect(true);
  stone->SetRaycastTarget(false);
  stone->Rect().anchorMin = stone->Rect().anchorMax = {0.0f, 0.5f};
  stone->Rect().anchoredPosition = {110.0f, 0.0f};
  stone->Rect().sizeDelta = {150.0f, 150.0f};
  return box;
}

// The stretched label is 260 narrower than its box and moved 100 to the right: in the 820 wide
// panel it is 560 wide and centred at 510, which keeps it clear of the stone on the left.
eng::Label* PanelText(eng::Node& box, const std::string& name, eng::Color color) {
  auto* label = box.AddChild<eng::Label>(name);
  label->Rect().Stretch();
  label->Rect().sizeDelta = {-260.0f, -30.0f};
  label->Rect().anchoredPosition = {100.0f, 0.0f};
  label->SetFontSize(popup_style::kBodySize);
  label->SetAutoSize(true, 36.0f, popup_style::kBodySize);
  label->SetWrap(true);
  label->SetColor(color);
  label->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);
  return label;
}
}  // namespace

DungeonEntrancePopup::DungeonEntrancePopup() : BasePopup("DungeonEntrancePopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  popup_style::Text(*panel, "Title", 60.0f, 110.0f, popup_style::kTitleSize, popup_style::kTitleColor)
      ->SetText("Dungeon Entrance");

  // Shares the boss picture's centre and is added before it, so it lies behind. At 460 against 320
  // it reaches 70 beyond the picture on each side.
  auto* halo = panel->AddChild<eng::Image>("BossHalo");
  halo->SetTexture("Textures/UI/Particles/Glow");
  halo->SetColor(eng::Color{0.85f, 0.25f, 0.2f, 0.55f});
  halo->SetRaycastTarget(false);
  halo->Rect().anchorMin = halo->Rect().anchorMax = {0.5f, 0.0f};
  halo->Rect().anchoredPosition = {0.0f, 360.0f};
  halo->Rect().sizeDelta = {460.0f, 460.0f};
  _bossImage = panel->AddChild<eng::Image>("BossImage");
  _bossImage->SetPreserveAspect(true);
  _bossImage->SetRaycastTarget(false);
  _bossImage->Rect().anchorMin = _bossImage->Rect().anchorMax = {0.5f, 0.0f};
  _bossImage->Rect().anchoredPosition = {0.0f, 360.0f};
  _bossImage->Rect().sizeDelta = {320.0f, 320.0f};

  _bossNameLabel = popup_style::Text(*panel, "BossNameLabel", 540.0f, 90.0f, 60.0f, popup_style::kTitleColor);
  _bossNameLabel->SetFontPath(popup_style::kTitleFont);
  _difficultyMarker = panel->AddChild<DungeonDifficultyMarker>();
  _difficultyMarker->Rect().anchorMin = _difficultyMarker->Rect().anchorMax = {0.5f, 0.0f};
  _difficultyMarker->Rect().anchoredPosition = {0.0f, 700.0f};
  _difficultyMarker->Rect().sizeDelta = {380.0f, 130.0f};
  _bossDepthLabel = popup_style::Text(*panel, "BossDepthLabel", 775.0f, 130.0f, popup_style::kBodySize,
                                      popup_style::kBodyColor);
  _bossQuoteLabel = popup_style::Text(*panel, "BossQuoteLabel", 935.0f, 140.0f, 40.0f, kQuoteColor);

  _portalActive = PortalPanel(*panel, "PortalActive");
  auto* activeText = PanelText(*_portalActive, "PortalActiveText", kPortalColor);
  activeText->SetText("Portal Stone active:\nyou start at depth");
  // Narrower than PanelText made it, to leave room for the depth number: 820 less 420 gives 400,
  // centred at 450, while the number is centred at 710.
  activeText->Rect().sizeDelta = {-420.0f, -30.0f};
  activeText->Rect().anchoredPosition = {40.0f, 0.0f};
  _portalDepthLabel = _portalActive->AddChild<eng::Label>("PortalDepthLabel");
  _portalDepthLabel->Rect().anchorMin = _portalDepthLabel->Rect().anchorMax = {1.0f, 0.5f};
  _portalDepthLabel->Rect().anchoredPosition = {-110.0f, 0.0f};
  _portalDepthLabel->Rect().sizeDelta = {170.0f, 150.0f};
  _portalDepthLabel->SetFontPath(popup_style::kTitleFont);
  _portalDepthLabel->SetFontSize(96.0f);
  _portalDepthLabel->SetAutoSize(true, 48.0f, 96.0f);
  _portalDepthLabel->SetColor(kPortalColor);
  _portalDepthLabel->SetAlignment(eng::HorizontalAlign::Center, eng::VerticalAlign::Middle);

  _portalInactive = PortalPanel(*panel, "PortalInactive");
  PanelText(*_portalInactive, "PortalInactiveText", popup_style::kBodyColor)
      ->SetText("No Portal Stone is active.\nThe descent starts at depth 1.");
  // Keeps the two overlapping panels from showing together before Open has chosen one.
  _portalInactive->SetActive(false);

  _confirmButton = popup_style::TextButton(*panel, "ConfirmButton", "Enter", {-220.0f, 620.0f}, {400.0f, 160.0f});
  _cancelButton = popup_style::TextButton(*panel, "CancelButton", "Cancel", {220.0f, 620.0f}, {400.0f, 160.0f});
  _confirmButton->OnClick.Subscribe([this] { OnConfirmButtonPressed(); });
  _cancelButton->OnClick.Subscribe([this] { OnCancelButtonPressed(); });
}

// extraData goes to the base class alone; what is shown comes from the current dungeon. Missing
// records leave the name and the quote empty, and a missing Persistent counts as portal depth 1,
// so the dialog still opens.
void DungeonEntrancePopup::Open(const std::any& extraData) {
  BasePopup::Open(extraData);
  const DungeonDataRecord* current = Dungeons::GetCurrentDungeon();
  const EnemyDataIdentifier bossId = current != nullptr ? current->BossIdentifier() : EnemyDataIdentifier::None;
  if (current == nullptr) eng::Log::Error("DungeonEntrancePopup - the current dungeon has no record");
  Persistent* persistent = Persistent::Instance();
  if (persistent != nullptr) {
    _bossImage->SetTexture(persistent->ImagesManager().GetTexture(EnumName(bossId), "Enemies"));
  }

  const EnemyDataRecord* boss = nullptr;
  for (const EnemyDataRecord* enemy : RecordsHelper::GetAllEnemies()) {
    if (enemy != nullptr && enemy->Identifier() == bossId) {
      boss = enemy;
      break;
    }
  }
  // The place name and the quote follow the dungeon named in the boss's record, not the current
  // dungeon's record, so without a boss both stay empty.
  const DungeonDataRecord* dungeon = nullptr;
  if (boss != nullptr) {
    for (const DungeonDataRecord* record : RecordsHelper::GetAllDungeons()) {
      if (record != nullptr && record->Identifier() == boss->DungeonIdentifier()) {
        dungeon = record;
        break;
      }
    }
  }
  _difficultyMarker->Init(Dungeons::CurrentDungeonType());
  _bossNameLabel->SetText(boss != nullptr ? boss->NameEn() : std::string());
  // For a boss depth of 10 in a dungeon named The Caves this reads "Found at depth 10" over "of
  // The Caves", with the number enlarged to 130 percent.
  _bossDepthLabel->SetText("Found at depth <size=130%>" + std::to_string(Dungeons::CurrentBossDepth()) +
                           "</size>\nof " + (dungeon != nullptr ? dungeon->NameEn() : std::string()));
  _bossQuoteLabel->SetText(dungeon != nullptr ? dungeon->EntranceQuote() : std::string());

  const int portalDepth = persistent != nullptr ? persistent->CurrentDungeonData().D_PortalDepth : 1;
  // Depth 1 is where a descent starts anyway, so a portal counts from depth 2 on: 1 shows the
  // inactive panel, 7 the active one with a 7 beside the text.
  const bool portal = portalDepth > 1;
  _portalActive->SetActive(portal);
  _portalInactive->SetActive(!portal);
  if (portal) _portalDepthLabel->SetText(std::to_string(portalDepth));
}

void DungeonEntrancePopup::OnConfirmButtonPressed() {
  if (_entering || !IsOpen()) return;
  // Set before any other work, so a repeated call returns at the check above. Disabling the
  // buttons alone would not do, because the method is public and can be called without a tap.
  _entering = true;
  _confirmButton->SetInteractable(false);
  _cancelButton->SetInteractable(false);
  AudioEngine::Play(AudioEngine::Clips::Button);
  if (AudioEngine* audio = AudioEngine::Instance()) audio->MusicFadeOut();
  AudioEngine::Play(AudioEngine::Clips::StartGame);
  if (Persistent* persistent = Persistent::Instance()) {
    // A portal descent saves the used stone at once; a failed write must not keep the player out.
    dungeon_links::Saving("Entering the dungeon",
                          [persistent] { persistent->EnterDungeon(Persistent::Scenes::Dungeon, std::nullopt); });
  }
}

void DungeonEntrancePopup::OnCancelButtonPressed() {
  // Once the descent has begun the dialog stays up for the scene change, so cancelling is refused
  // as well.
  if (_entering || !IsOpen()) return;
  // The closing itself plays the button sound.
  CloseAndDestroy();
}

void DungeonEntrancePopup::RegisterTemplate() {
  // The manager receives a factory, not a dialog: nothing is built until it is called, and each
  // call gives a new dialog with _entering still false.
  PopupsManager::RegisterTemplate(PopupsTypes::DungeonEntrancePopup,
                                  [] { return std::make_unique<DungeonEntrancePopup>(); });
}
