/*
 * Lays out the scrolls dialog once and makes the result fit for reuse. The constructor styles the
 * panel, runs Build and then records the finished tree in `_built`. DialogClosed quiets the panel
 * and hands it to PopupsManager; when MakeInto gets a kept panel back, Renew returns it to the
 * recorded state. What the buttons do when pressed is not set up here, apart from each
 * ScrollButton's own click.
 */
#include "scrolls/ScrollsPanel.h"

#include <iterator>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "scrolls/ScrollButton.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
// The place in this table is the place in the grid: the first four fill the first row.
constexpr ScrollDataIdentifier kButtonOrder[] = {
    ScrollDataIdentifier::Vampirism, ScrollDataIdentifier::Healing, ScrollDataIdentifier::Fire,
    ScrollDataIdentifier::Ice,       ScrollDataIdentifier::Portal,  ScrollDataIdentifier::Vision,
    ScrollDataIdentifier::Strenght,  ScrollDataIdentifier::Gold,
};
const eng::Color kBlockedColor{1.0f, 0.45f, 0.35f, 1.0f};
}  // namespace

ScrollsPanel::ScrollsPanel() : eng::Image("Panel") {
  popup_style::StylePanel(*this, {kWidth, kHeight});
  Build();
  // Must come after Build, since the snapshot is the state every reuse goes back to.
  _built.Take(*this);
}

ScrollsPanel::~ScrollsPanel() = default;

ScrollsPanel* ScrollsPanel::MakeInto(eng::Node& popup) {
  return PopupsManager::ReuseOrBuild<ScrollsPanel>(PopupsTypes::ScrollsPopup, popup);
}

void ScrollsPanel::DialogClosed() {
  PopupsManager* popups = PopupsManager::Instance();
  // Without a keeper, a parent or an unchanged tree, the panel is left where it is and goes with
  // its dialog.
  if (popups == nullptr || Parent() == nullptr || !_built.Reusable()) return;
  _built.Quiet();
  popups->KeepScreen(PopupsTypes::ScrollsPopup, *this);
}

void ScrollsPanel::Renew() {
  // Restore has to come first. The snapshot was taken before any button's Start had hidden its
  // gold frame, so Renew on each button then hides it again.
  _built.Restore();
  // What each button's first frame does in a new build (the kept ones had theirs).
  for (ScrollButton* button : _scrolls) button->Renew();
}

void ScrollsPanel::Build() {
  popup_style::Text(*this, "Title", 60.0f, 110.0f, popup_style::kTitleSize, popup_style::kTitleColor)
      ->SetText("Scrolls");

  // Two rows of four, in the table's order.
  constexpr float kColumnStep = 232.0f;
  constexpr float kFirstRowY = 330.0f;
  constexpr float kRowStep = 290.0f;
  for (std::size_t i = 0; i < std::size(kButtonOrder); ++i) {
    auto* button = AddChild<ScrollButton>(kButtonOrder[i]);
    button->Rect().anchorMin = button->Rect().anchorMax = {0.5f, 0.0f};
    button->Rect().pivot = {0.5f, 0.5f};
    // Columns are centred on the panel: index 5 is column 1, so -0.5 x 232 = -116, in row 1 at 330
    // + 290 = 620. The steps leave 22 between buttons across and 30 between rows.
    const float column = static_cast<float>(i % 4) - 1.5f;
    const float row = static_cast<float>(i / 4);
    button->Rect().anchoredPosition = {column * kColumnStep, kFirstRowY + row * kRowStep};
    _scrolls.push_back(button);
  }

  _scrollTitleLabel = popup_style::Text(*this, "ScrollTitle", 790.0f, 100.0f, 60.0f, popup_style::kTitleColor);
  _scrollTitleLabel->SetFontPath(popup_style::kTitleFont);
  _scrollDescriptionLabel =
      popup_style::Text(*this, "ScrollDescription", 900.0f, 250.0f, popup_style::kBodySize, popup_style::kBodyColor);

  _magicBlockedMessage = popup_style::Text(*this, "MagicBlockedMessage", 1170.0f, 110.0f, 42.0f, kBlockedColor);
  _magicBlockedMessage->SetText(kMagicBlocked);

  const float buttonsY = kHeight * 0.5f - 210.0f;
  _castScrollButton = popup_style::TextButton(*this, "CastScrollButton", "Cast", {-230.0f, buttonsY});
  _cancelButton = popup_style::TextButton(*this, "CancelButton", "Cancel", {230.0f, buttonsY});
  _closeButton = popup_style::CloseButton(*this);

  // The casting effect: one burst over the panel; the spell runs once it has faded.
  _castFX = AddChild<eng::ParticleSystem>("CastFX");
  _castFX->SetTexture("Textures/UI/Particles/Glow");
  _castFX->Rect().anchorMin = _castFX->Rect().anchorMax = {0.5f, 0.0f};
  _castFX->Rect().anchoredPosition = {0.0f, 560.0f};
  // One run emits for 0.5 seconds, and the last particles live up to 0.7 more, so the effect is
  // gone after about 1.2 seconds.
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
