#include "scrolls/ScrollsPopup.h"

#include <exception>

#include "audio/AudioEngine.h"
#include "combat/EnemyPopup.h"
#include "data/ModelManager.h"
#include "data/ScrollDataRecord.h"
#include "state/DepthEventsManager.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/DungeonLinks.h"
#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "scrolls/ScrollButton.h"
#include "scrolls/ScrollsManager.h"
#include "state/Persistent.h"
#include "ui/menus/TutorialPopup.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr ScrollDataIdentifier kButtonOrder[] = {
    ScrollDataIdentifier::Vampirism, ScrollDataIdentifier::Healing, ScrollDataIdentifier::Fire,
    ScrollDataIdentifier::Ice,       ScrollDataIdentifier::Portal,  ScrollDataIdentifier::Vision,
    ScrollDataIdentifier::Strenght,  ScrollDataIdentifier::Gold,
};
constexpr float kPanelWidth = 1000.0f;
constexpr float kPanelHeight = 1640.0f;
const eng::Color kBlockedColor{1.0f, 0.45f, 0.35f, 1.0f};

void Play(AudioEngine::Clips clip) { dungeon_links::PlayClip(clip); }
}  // namespace

ScrollsPopup::ScrollsPopup() : BasePopup("ScrollsPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  popup_style::Text(*panel, "Title", 60.0f, 110.0f, popup_style::kTitleSize, popup_style::kTitleColor)
      ->SetText("Scrolls");

  // Two rows of four, in the table's order.
  constexpr float kColumnStep = 232.0f;
  constexpr float kFirstRowY = 330.0f;
  constexpr float kRowStep = 290.0f;
  for (std::size_t i = 0; i < std::size(kButtonOrder); ++i) {
    auto* button = panel->AddChild<ScrollButton>(kButtonOrder[i]);
    button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.0f};
    button->Rect().pivot = {0.5f, 0.5f};
    const float column = static_cast<float>(i % 4) - 1.5f;
    const float row = static_cast<float>(i / 4);
    button->Rect().anchoredPosition = {column * kColumnStep, kFirstRowY + row * kRowStep};
    _scrolls.push_back(button);
  }

  _scrollTitleLabel = popup_style::Text(*panel, "ScrollTitle", 790.0f, 100.0f, 60.0f, popup_style::kTitleColor);
  _scrollTitleLabel->SetFontPath(popup_style::kTitleFont);
  _scrollDescriptionLabel =
      popup_style::Text(*panel, "ScrollDescription", 900.0f, 250.0f, popup_style::kBodySize, popup_style::kBodyColor);

  _magicBlockedMessage = popup_style::Text(*panel, "MagicBlockedMessage", 1170.0f, 110.0f, 42.0f, kBlockedColor);
  static_cast<eng::Label*>(_magicBlockedMessage)->SetText(kMagicBlocked);

  const float buttonsY = kPanelHeight * 0.5f - 210.0f;
  _castScrollButton = popup_style::TextButton(*panel, "CastScrollButton", "Cast", {-230.0f, buttonsY});
  _cancelButton = popup_style::TextButton(*panel, "CancelButton", "Cancel", {230.0f, buttonsY});
  X_Button = popup_style::CloseButton(*panel);

  // The casting effect: one burst over the panel; the spell runs once it has faded.
  _castFX = panel->AddChild<eng::ParticleSystem>("CastFX");
  _castFX->SetTexture("Textures/UI/Particles/Glow");
  _castFX->Rect().anchorMin = _castFX->Rect().anchorMax = {0.5f, 0.0f};
  _castFX->Rect().anchoredPosition = {0.0f, 560.0f};
  auto& fx = _castFX->Settings();
  fx.duration = 0.5f;
  fx.looping = false;
  fx.emissionRate = 60.0f;
  fx.burst = 40;
  fx.lifetimeMin = 0.4f;
  fx.lifetimeMax = 0.7f;
  fx.speedMin = 150.0f;
  fx.speedMax = 420.0f;
  fx.sizeMin = 40.0f;
  fx.sizeMax = 90.0f;
  fx.shapeRadius = 60.0f;
  fx.startColor = eng::Color::FromHex("#c48cff");
}

ScrollsPopup::~ScrollsPopup() = default;

void ScrollsPopup::RegisterTemplate() {
  ScrollsManager::RegisterWithTheFloor();
  PopupsManager::RegisterTemplate(PopupsTypes::ScrollsPopup, [] { return std::make_unique<ScrollsPopup>(); });
}

void ScrollsPopup::Awake() {
  BasePopup::Awake();
  _connections.push_back(eng::Subscription::To(_castScrollButton->OnClick, [this] { OnCastScrollButtonPressed(); }));
  _connections.push_back(eng::Subscription::To(_cancelButton->OnClick, [this] { CloseAndDestroy(); }));
}

void ScrollsPopup::OnDestroy() {
  _selection.Reset();
  _connections.clear();
  BasePopup::OnDestroy();
}

ScrollButton* ScrollsPopup::ButtonFor(ScrollDataIdentifier type) const {
  for (ScrollButton* button : _scrolls) {
    if (button->scrollType == type) return button;
  }
  return nullptr;
}

void ScrollsPopup::Open(const std::any& extraData) {
  Play(AudioEngine::Clips::ScrollPopupOpen);
  BasePopup::Open(extraData);
  if (const bool* inCombat = ExtraAs<bool>(extraData)) _openInCombat = *inCombat;
  _magicBlockedMessage->SetActive(false);
  ScrollsManager& manager = ScrollsManager::Ensure();
  manager.SelectScroll(ScrollDataIdentifier::None);
  _selection = eng::Subscription::To(manager.SelectedScrollAction,
                                     [this](ScrollDataIdentifier type) { OnScrollSelectedAction(type); });
  UpdateScrollsPopupUI();

  // Marked as seen when the page really opens.
  Persistent* persistent = Persistent::Instance();
  if (persistent != nullptr && !persistent->Data().D_Tutorial.D_ScrollsTutorialSeen) {
    TutorialPopup::ShowOnceAfter(*this, kTutorialDelaySeconds, TutorialPopup::Pages::Scrolls,
                                 &TutorialData::D_ScrollsTutorialSeen);
  }
}

void ScrollsPopup::UpdateScrollsPopupUI() {
  for (ScrollButton* button : _scrolls) button->UpdateScrollButtonUI();

  ScrollsManager* manager = ScrollsManager::Instance();
  const ScrollDataIdentifier selected = manager != nullptr ? manager->SelectedScroll() : ScrollDataIdentifier::None;
  const ScrollDataRecord* record = selected != ScrollDataIdentifier::None ? GetRecord(selected) : nullptr;
  if (record != nullptr) {
    _scrollTitleLabel->SetText(record->NormalNameEn());
    _scrollDescriptionLabel->SetText(_openInCombat ? record->CombatDescriptionEn() : record->NormalDescriptionEn());
  } else {
    _scrollTitleLabel->SetText("");
    _scrollDescriptionLabel->SetText(kSelectAScroll);
  }

  _castScrollButton->SetActive(manager != nullptr && manager->GetTotalScrollsCount() > 0);
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::MagicBlackout)) {
    _castScrollButton->SetActive(false);
    _magicBlockedMessage->SetActive(true);
  }
}

void ScrollsPopup::OnScrollSelectedAction(ScrollDataIdentifier scrollType) {
  for (ScrollButton* button : _scrolls) {
    if (button->scrollType != scrollType) button->Unselect();
  }
  UpdateScrollsPopupUI();
}

void ScrollsPopup::OnCastScrollButtonPressed() {
  if (_isCasting || _closed) return;
  StartRoutine("CastSpell", CastSpell());
}

bool ScrollsPopup::FightAcceptsCast() const {
  DungeonHUD* hud = DungeonHUD::Instance();
  auto* fight = hud != nullptr ? dynamic_cast<EnemyPopup*>(hud->OpenEnemyPopup()) : nullptr;
  return fight != nullptr && fight->IsOpen() && fight->CurrentTurn() == EnemyPopup::ETurn::Player &&
         !fight->ScrollCastPending();
}

void ScrollsPopup::SetCastingLock(bool locked) {
  _castScrollButton->SetInteractable(!locked);
  _cancelButton->SetInteractable(!locked);
  if (X_Button != nullptr) X_Button->SetInteractable(!locked);
  for (ScrollButton* button : _scrolls) button->SetInteractable(!locked);
}

eng::Routine ScrollsPopup::CastSpell() {
  if (_isCasting) co_return;
  ScrollsManager* manager = ScrollsManager::Instance();
  const bool nothingSelected = manager == nullptr || manager->SelectedScroll() == ScrollDataIdentifier::None;
  if (nothingSelected || (!_openInCombat && !manager->TargetAvailableCurrentSelectedSpell())) {
    _scrollDescriptionLabel->SetText(kNoValidTarget);
    co_return;
  }
  if (_openInCombat && !FightAcceptsCast()) {
    _scrollDescriptionLabel->SetText(kWaitForYourTurn);
    co_return;
  }

  _isCasting = true;
  SetCastingLock(true);
  _castFX->Play();
  Play(AudioEngine::Clips::SpellCast);
  eng::Tween::ShakePosition(this, kShakeSeconds, kShakeStrength, kShakeVibrato).Realtime(true);
  co_await eng::Until([fx = _castFX] { return !fx->IsPlaying(); });

  // The fight may have moved on while the effect played; then nothing is spent.
  if (_openInCombat && !FightAcceptsCast()) {
    _isCasting = false;
    SetCastingLock(false);
    _scrollDescriptionLabel->SetText(kWaitForYourTurn);
    co_return;
  }
  manager = ScrollsManager::Instance();
  if (manager != nullptr) manager->CastCurrentlySelectedSpell();
  _isCasting = false;
  CloseAndDestroy();
}

void ScrollsPopup::CloseAndDestroy() {
  if (_closed) return;
  _closed = true;
  // A cast still in its effect is dropped whole: no spell, no scroll spent.
  if (_isCasting) {
    StopRoutine("CastSpell");
    _isCasting = false;
  }
  Play(AudioEngine::Clips::ScrollPopupClose);
  _selection.Reset();
  BasePopup::CloseAndDestroy();
}
