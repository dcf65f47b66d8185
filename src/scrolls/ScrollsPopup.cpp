/*
 * Runs the scroll dialog from opening to a cast or a cancel. The constructor builds the panel and
 * keeps pointers to its widgets. Opening clears the shared selection in ScrollsManager and then
 * listens to it, so a chosen scroll comes back as a notification that redraws the dialog. The cast
 * button starts a coroutine that checks the target or the turn, locks the controls, waits for the
 * effect and then has the manager cast. The flags _isCasting and _closed keep casting and closing
 * from overlapping.
 */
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
void Play(AudioEngine::Clips clip) { dungeon_links::PlayClip(clip); }
}  // namespace

// The widget pointers come from the panel, so the panel must be made first. Later methods use them
// unchecked, except X_Button, which is tested for null.
ScrollsPopup::ScrollsPopup() : BasePopup("ScrollsPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  _panel = ScrollsPanel::MakeInto(*this);
  _scrollTitleLabel = _panel->ScrollTitleLabel();
  _scrollDescriptionLabel = _panel->ScrollDescriptionLabel();
  _scrolls = _panel->Scrolls();
  _castScrollButton = _panel->CastScrollButton();
  _cancelButton = _panel->CancelButton();
  _castFX = _panel->CastFX();
  _magicBlockedMessage = _panel->MagicBlockedMessage();
  X_Button = _panel->CloseButton();
}

ScrollsPopup::~ScrollsPopup() = default;

// The scroll manager is hooked to the floor here as well, so one call sets up both. The factory
// builds a new dialog each time it is invoked.
void ScrollsPopup::RegisterTemplate() {
  ScrollsManager::RegisterWithTheFloor();
  PopupsManager::RegisterTemplate(PopupsTypes::ScrollsPopup, [] { return std::make_unique<ScrollsPopup>(); });
}

void ScrollsPopup::Awake() {
  BasePopup::Awake();
  _connections.push_back(eng::Subscription::To(_castScrollButton->OnClick, [this] { OnCastScrollButtonPressed(); }));
  _connections.push_back(eng::Subscription::To(_cancelButton->OnClick, [this] { CloseAndDestroy(); }));
}

// Both kinds of subscription hold callbacks that capture this, so they are dropped before the base
// class tears the dialog down.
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
  // Must be known before the first UpdateScrollsPopupUI, which chooses between the fight text and
  // the normal text by it. Extra data that is not a bool leaves the flag as it was, false in a new
  // dialog.
  if (const bool* inCombat = ExtraAs<bool>(extraData)) _openInCombat = *inCombat;
  _magicBlockedMessage->SetActive(false);
  ScrollsManager& manager = ScrollsManager::Ensure();
  // Cleared before subscribing, so this reset does not call back into the dialog; the update below
  // draws the empty selection instead.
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

// Redraws everything from the manager's current state, so it can be called after any change. With
// nothing selected, or no record for the selection, it shows the prompt to select a scroll.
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
  // Comes after the scroll count test so that it wins: with 3 scrolls in hand the line above shows
  // the cast button and this hides it again. The message is hidden again only in Open.
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::MagicBlackout)) {
    _castScrollButton->SetActive(false);
    _magicBlockedMessage->SetActive(true);
  }
}

// Keeps the choice exclusive: buttons of other kinds are unselected, while the matching one is
// left as it is. The texts are then read back from the manager, not from the argument.
void ScrollsPopup::OnScrollSelectedAction(ScrollDataIdentifier scrollType) {
  for (ScrollButton* button : _scrolls) {
    if (button->scrollType != scrollType) button->Unselect();
  }
  UpdateScrollsPopupUI();
}

void ScrollsPopup::OnCastScrollButtonPressed() {
  if (_isCasting || _closed) return;
  // CloseAndDestroy stops the routine by this same name, so the two strings must stay equal.
  StartRoutine("CastSpell", CastSpell());
}

bool ScrollsPopup::FightAcceptsCast() const {
  DungeonHUD* hud = DungeonHUD::Instance();
  // The cast yields null when the HUD's open popup is missing or of another type, and both count
  // as a fight that accepts no cast.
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
  // The target test applies on the board alone; in a fight the turn test below takes its place.
  // Both refusals leave before the lock, so the player can choose again at once.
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
  // Control returns to the game here until the effect ends. Fight, manager and dialog can change
  // meanwhile, which is why the turn is tested again and the manager fetched again afterwards.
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
  // Cleared before closing: CloseAndDestroy stops the "CastSpell" routine while this flag is set,
  // and that is the routine now running.
  _isCasting = false;
  CloseAndDestroy();
}

void ScrollsPopup::OnCloseFinished() {
  if (_panel != nullptr) _panel->DialogClosed();
}

void ScrollsPopup::CloseAndDestroy() {
  if (_closed) return;
  // Set before anything else, so a repeated call stops at the test above and a press of the cast
  // button is ignored while the dialog closes.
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
