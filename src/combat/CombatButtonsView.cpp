/*
 * Lays out the button row of the combat screen and keeps its changing parts up to date: the two
 * counts, the shield's fill with its cooldown text, and the scale of the attack row. Build has to
 * run first, because the labels and the shield image that the other methods write to are null
 * until then. What a click does is not decided here; the buttons are handed out through the
 * getters.
 */
#include "combat/CombatButtonsView.h"

#include "combat/CombatWidgets.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "ui/popups/PopupStyle.h"

using namespace combat_widgets;

void CombatButtonsView::Build(eng::Node& panel) {
  constexpr float y = kButtonRowY;
  _scrollsButton = IconButton(panel, "ScrollsButton", "Textures/UI/ScrollButton", nullptr, "Scrolls", {140.0f, y}, 150.0f,
                              kCaptionY);
  _defenseButton =
      IconButton(panel, "DefenseButton", "Textures/UI/Panel", nullptr, "Shield", {320.0f, y}, 160.0f, kCaptionY);
  // A grey copy with the same place and size as the bright shield added next. As the radial fill
  // of the bright one shrinks, this one shows through in the part left out, so the whole outline
  // stays visible during a cooldown.
  auto* dimShield = Picture(*_defenseButton, "ShieldBack", "Textures/UI/ShieldIcon", {80.0f, 80.0f}, {104.0f, 104.0f});
  dimShield->SetColor(eng::Color{0.35f, 0.35f, 0.4f, 0.6f});
  _defenseImage = Picture(*_defenseButton, "DefenseImage", "Textures/UI/ShieldIcon", {80.0f, 80.0f}, {104.0f, 104.0f});
  _defenseImage->SetFill(eng::Image::FillMethod::Radial360, 1.0f);
  // The body face: the title face's wide capitals did not fit "Cooldown" on
  // the button and broke the word. The text holds its own line break.
  // A dark copy under it keeps the white text readable over the shield's bright half.
  _defenseCooldownShadow = Text(*_defenseButton, "DefenseCooldownShadow", eng::Vec2{80.0f, 80.0f} + eng::Vec2{3.0f, 3.0f},
                                {146.0f, 110.0f}, 36.0f, kShadow);
  _defenseCooldownLabel = Text(*_defenseButton, "DefenseCooldownLabel", {80.0f, 80.0f}, {146.0f, 110.0f}, 36.0f,
                               eng::Color::White());

  _attackButton = IconButton(panel, "AttackButton", "Textures/UI/Panel", "Textures/UI/SwordIcon", "Attack",
                             {500.0f, y}, 190.0f, kCaptionY);
  _potionsButton = IconButton(panel, "PotionsButton", "Textures/UI/Panel", "Textures/UI/PotionIcon", "Potion",
                              {680.0f, y}, 160.0f, kCaptionY);
  _potionsCountLabel = Text(*_potionsButton, "PotionsCountLabel", {130.0f, 30.0f}, {80.0f, 60.0f}, 50.0f, kGold,
                            kTitleFont);
  _tonicsButton = IconButton(panel, "TonicsButton", "Textures/UI/Panel", "Textures/UI/TonicIcon", "Tonic",
                             {860.0f, y}, 160.0f, kCaptionY);
  _tonicsCountLabel = Text(*_tonicsButton, "TonicsCountLabel", {130.0f, 30.0f}, {80.0f, 60.0f}, 50.0f, kGold,
                           kTitleFont);

  _passTurnButton = popup_style::TextButton(panel, "PassTurnButton", "Pass", {0.0f, 600.0f}, {300.0f, 120.0f});
  // Starts hidden; it is up to the caller to show it through the getter.
  _passTurnButton->SetActive(false);
}

void CombatButtonsView::Refresh(int potions, int tonics) {
  SetNumber(_potionsCountLabel, potions);
  SetNumber(_tonicsCountLabel, tonics);
}

// The label and its shadow must hold the same text, so change the cooldown wording through here
// and not on the label alone.
void CombatButtonsView::SetCooldownText(const std::string& text) {
  _defenseCooldownLabel->SetText(text);
  _defenseCooldownShadow->SetText(text);
}

// The fill grows as the turns left run down: 3 gives an empty shield, 2 a third, 1 two thirds and
// 0 a full one. The text is cleared first, which is why case 0 sets none. Any other amount also
// ends up without text, but keeps the fill it had.
void CombatButtonsView::SetDefenseCooldownUI(int amount) {
  SetCooldownText("");
  switch (amount) {
    case 0:
      _defenseImage->SetFillAmount(1.0f);
      break;
    case 1:
      _defenseImage->SetFillAmount(0.66f);
      SetCooldownText("Cooldown\n1 turn");
      break;
    case 2:
      _defenseImage->SetFillAmount(0.33f);
      SetCooldownText("Cooldown\n2 turns");
      break;
    case 3:
      _defenseImage->SetFillAmount(0.0f);
      SetCooldownText("Cooldown\n3 turns");
      break;
    default:
      break;
  }
}

void CombatButtonsView::ResizeBattleButtons(float scale, float seconds) {
  for (eng::Button* button : {_scrollsButton, _attackButton, _defenseButton, _potionsButton}) {
    if (button == nullptr) continue;
    // A tween still running on the button would pull its scale towards the old target while the
    // new one runs.
    eng::Tween::Kill(button);
    ScaleTo(button, scale, seconds);
  }
}
