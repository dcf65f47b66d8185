/*
 * Settles a death at the moment the dialog opens: Open either grants the talent's second chance
 * and restores life, or takes the coins and offers the way back to the map. The outcome is applied
 * to the game state before the player taps anything, so the buttons only close the dialog or leave
 * the dungeon. Each Open settles a death anew, so it must run once per death.
 */
#include "ui/popups/DeathPopup.h"

#include "audio/AudioEngine.h"
#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonLinks.h"
#include "engine/core/Random.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "state/Persistent.h"
#include "state/StaticUtility.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr int kSecondChanceTalent = 2;
constexpr int kReducedLossTalent = 1;
}  // namespace

DeathPopup::DeathPopup() : BasePopup("DeathPopup") {
  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {960.0f, 980.0f});
  popup_style::Text(*panel, "Title", 70.0f, 120.0f, 72.0f, eng::Color::FromHex("#ff5a4a"))->SetText("You Died");
  auto* skull = panel->AddChild<eng::Image>("SkullImage");
  skull->SetTexture("Textures/UI/Skull");
  skull->SetPreserveAspect(true);
  skull->SetRaycastTarget(false);
  skull->Rect().anchorMin = skull->Rect().anchorMax = {0.5f, 0.0f};
  skull->Rect().anchoredPosition = {0.0f, 300.0f};
  skull->Rect().sizeDelta = {200.0f, 200.0f};
  _bodyLabel = popup_style::Text(*panel, "Body", 420.0f, 240.0f, popup_style::kBodySize, popup_style::kBodyColor);
  _mainMenuButton = popup_style::TextButton(*panel, "MainMenuButton", "Back to Map", {0.0f, 350.0f}, {480.0f, 150.0f});
  // Shares its place and size with the map button, so Open must leave just one of the two active.
  _resurrectButton = popup_style::TextButton(*panel, "ResurrectButton", "Rise Again", {0.0f, 350.0f}, {480.0f, 150.0f});
  _mainMenuButton->OnClick.Subscribe([this] { OnMainMenuButtonClicked(); });
  _resurrectButton->OnClick.Subscribe([this] { OnResurrectButtonClicked(); });
}

int DeathPopup::CoinsLost(int coins, bool reducedLoss) {
  // With 250 coins the loss is 75, or 50 with the reduced rate.
  return StaticUtility::RoundedPercentageOf(reducedLoss ? 20.0f : 30.0f, static_cast<float>(coins));
}

void DeathPopup::Open(const std::any& extraData) {
  Persistent* persistent = Persistent::Instance();
  if (persistent != nullptr) {
    bool secondChance = false;
    if (dungeon_links::TalentActive(kSecondChanceTalent)) {
      // Rolls of 0 to 24 win. The roll stands before the flag test, so with the talent active a
      // random number is drawn even when the chance is already spent.
      secondChance = eng::Random::Shared().Range(0, 99) <= 24 && !persistent->ResurrectionTriggered;
    }
    if (secondChance) {
      // The flag lives in the game state, not in the dialog, so the next death's dialog sees that
      // the chance was used.
      persistent->ResurrectionTriggered = true;
      _resurrected = true;
      _bodyLabel->SetText("Your talent grants you a Second Chance");
      persistent->AddLife(persistent->Data().D_Player.D_PlayerBaseLife);
      _mainMenuButton->SetActive(false);
      _resurrectButton->SetActive(true);
      if (DungeonDisplayLink* hud = dungeon_links::Display()) hud->UpdateDungeonUI();
    } else {
      _mainMenuButton->SetActive(true);
      _resurrectButton->SetActive(false);
      const bool reduced = dungeon_links::TalentActive(kReducedLossTalent);
      // For the text only; it must match the rates inside CoinsLost, or the message would name a
      // different share than the one taken.
      const int percentage = reduced ? 20 : 30;
      const int lost = CoinsLost(persistent->Data().D_Player.D_PlayerCoins, reduced);
      _bodyLabel->SetText("You have lost " + std::to_string(percentage) + "% of your coins.\nCoins lost " +
                          std::to_string(lost) + ".");
      AudioEngine::Play(AudioEngine::Clips::PlayerDefeated);
      persistent->ChangeCoinsAmount(-lost, false);
    }
  }
  // Comes last, so texts, buttons and coins are settled before the dialog starts to grow in.
  BasePopup::Open(extraData);
}

void DeathPopup::OnMainMenuButtonClicked() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  _mainMenuButton->SetInteractable(false);
  if (Persistent* persistent = Persistent::Instance()) persistent->ExitDungeon();
}

// No sound is played here because CloseAndDestroy plays the button sound itself.
void DeathPopup::OnResurrectButtonClicked() { CloseAndDestroy(); }

void DeathPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::DeathPopup, [] { return std::make_unique<DeathPopup>(); });
}
