/*
 * Asks whether to take the stairs and, on the confirm button, starts the descent through the game
 * state and stops the board's timers. The button's interactable flag doubles as the guard against
 * a repeated descent: OnExitButtonPressed tests and clears it, and nothing here sets it again.
 */
#include "ui/popups/ExitPopup.h"

#include "audio/AudioEngine.h"
#include "dungeon/DungeonBoardLink.h"
#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonLinks.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

ExitPopup::ExitPopup() : BasePopup("ExitPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {960.0f, 900.0f});
  popup_style::Text(*panel, "Title", 70.0f, 120.0f, popup_style::kTitleSize, popup_style::kTitleColor)
      ->SetText("Stairs Down");
  auto* stairs = panel->AddChild<eng::Image>("StairsImage");
  stairs->SetTexture("Textures/exit");
  stairs->SetPreserveAspect(true);
  stairs->SetRaycastTarget(false);
  stairs->Rect().anchorMin = stairs->Rect().anchorMax = {0.5f, 0.0f};
  stairs->Rect().anchoredPosition = {0.0f, 320.0f};
  stairs->Rect().sizeDelta = {220.0f, 220.0f};
  popup_style::Text(*panel, "Body", 450.0f, 160.0f, popup_style::kBodySize, popup_style::kBodyColor)
      ->SetText("Go down to the next depth?");
  _exitBtn = popup_style::TextButton(*panel, "ExitButton", "Descend", {0.0f, 320.0f}, {440.0f, 150.0f});
  X_Button = popup_style::CloseButton(*panel);
}

void ExitPopup::Awake() {
  // The base binds the close button, so leaving this call out would leave X_Button without its
  // click.
  BasePopup::Awake();
  _exitHandle = _exitBtn->OnClick.Subscribe([this] { OnExitButtonPressed(); });
}

void ExitPopup::OnDestroy() {
  _exitBtn->OnClick.Unsubscribe(_exitHandle);
  BasePopup::OnDestroy();
}

void ExitPopup::OnExitButtonPressed() {
  // The descent takes a few seconds behind the curtain; one tap is enough.
  if (!_exitBtn->IsInteractable()) return;
  // Cleared before the descent is requested, so a call arriving during it returns at the test
  // above.
  _exitBtn->SetInteractable(false);
  if (DungeonDisplayLink* hud = dungeon_links::Display()) hud->DimGlobalLight();
  Descend();
}

// Has no guard of its own: a direct call requests a descent each time, so taps must come through
// OnExitButtonPressed.
void ExitPopup::Descend() {
  AudioEngine::Play(AudioEngine::Clips::StartGame);
  if (Persistent* persistent = Persistent::Instance()) persistent->DescendInDungeon(0, std::nullopt);
  if (DungeonBoardLink* engine = dungeon_links::Board()) engine->StopAllTimers();
}

void ExitPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::ExitPopup, [] { return std::make_unique<ExitPopup>(); });
}
