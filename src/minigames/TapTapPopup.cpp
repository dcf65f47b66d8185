/*
 * Runs a timed tapping game: tiles change their pictures on their own, and a tap reaches AddCoins,
 * which lets _rules change the total and then plays a sound and refreshes the labels. The
 * constructor builds the layout, Init sets the texts and hides the grid and end panel by scale,
 * and the start press launches the tile routines and the timer. When the time is up the timer
 * raises GameEndEvent, and OnGameEnd pays the total into the game state.
 */
#include "minigames/TapTapPopup.h"

#include <memory>

#include "audio/AudioEngine.h"
#include "dungeon/DungeonHUD.h"
#include "engine/core/Log.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "minigames/TapTapTile.h"
#include "state/Persistent.h"
#include "ui/popups/PopupStyle.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr float kPanelWidth = 1000.0f;
constexpr float kPanelHeight = 1760.0f;
constexpr float kCellSize = 200.0f;
constexpr float kCellGap = 16.0f;
constexpr float kGridCentreY = 110.0f;  // from the panel's centre, y down
const eng::Color kGold{1.0f, 0.82f, 0.35f, 1.0f};

void Centre(eng::Node& node, eng::Vec2 position, eng::Vec2 size) {
  node.Rect().anchorMin = node.Rect().anchorMax = {0.5f, 0.5f};
  node.Rect().pivot = {0.5f, 0.5f};
  node.Rect().anchoredPosition = position;
  node.Rect().sizeDelta = size;
}

// `fontSize` is the wanted size and the upper limit of the automatic one, so a long number can
// shrink towards 36 to stay in its box.
eng::Label* Figure(eng::Node& parent, const std::string& name, eng::Vec2 position, eng::Vec2 size, float fontSize,
                   eng::HorizontalAlign align) {
  auto* label = parent.AddChild<eng::Label>(name);
  Centre(*label, position, size);
  label->SetFontSize(fontSize);
  label->SetColor(kGold);
  label->SetFontPath(popup_style::kTitleFont);
  label->SetAutoSize(true, 36.0f, fontSize);
  label->SetAlignment(align, eng::VerticalAlign::Middle);
  return label;
}

eng::Image* Icon(eng::Node& parent, const std::string& path, eng::Vec2 position, float size) {
  auto* icon = parent.AddChild<eng::Image>("Icon");
  Centre(*icon, position, {size, size});
  icon->SetTexture(path);
  icon->SetPreserveAspect(true);
  icon->SetRaycastTarget(false);
  return icon;
}

// Fills the first {0} only and returns a text without one unchanged: "{0} s" with 20 gives "20 s".
std::string Format(std::string text, int value) {
  const auto at = text.find("{0}");
  if (at != std::string::npos) text.replace(at, 3, std::to_string(value));
  return text;
}
}  // namespace

TapTapPopup::TapTapPopup() : MinigamePopup("TapTapPopup") {
  // The paths come first because the icons built below read them.
  _noneSprite = SpritePath(ETapTileType::None);
  _skullSprite = SpritePath(ETapTileType::Skull);
  _coinSprite = SpritePath(ETapTileType::Coin);
  _nuggetSprite = SpritePath(ETapTileType::Nugget);
  _gemSprite = SpritePath(ETapTileType::Gem);

  Rect().Stretch();
  popup_style::Backdrop(*this);
  auto* panel = popup_style::Panel(*this, {kPanelWidth, kPanelHeight});
  BuildFrame(*panel, "Tap the Treasures", kPanelHeight);
  // Y runs down from the panel's centre, so the top edge is -880, the values stand at -520 and the
  // countdown at -380.
  const float top = -kPanelHeight * 0.5f;

  _topDescriptionLabel = popup_style::Text(*panel, "TopDescriptionLabel", 160.0f, 120.0f, 42.0f, popup_style::kBodyColor);

  // The three values, each beside its picture.
  const float valuesY = top + 360.0f;
  const std::pair<const std::string*, eng::Label**> values[] = {
      {&_coinSprite, &_coinValueLabel}, {&_nuggetSprite, &_nuggetValueLabel}, {&_gemSprite, &_gemValueLabel}};
  const char* names[] = {"CoinValueLabel", "NuggetValueLabel", "GemValueLabel"};
  for (int i = 0; i < 3; ++i) {
    // Gives -310, 0 and 310; the picture stands 60 left of that and the number 70 right of it.
    const float x = (static_cast<float>(i) - 1.0f) * 310.0f;
    Icon(*panel, *values[i].first, {x - 60.0f, valuesY}, 110.0f);
    *values[i].second = Figure(*panel, names[i], {x + 70.0f, valuesY}, {150.0f, 90.0f}, 56.0f,
                               eng::HorizontalAlign::Left);
  }

  // The countdown on the left, the total on the right.
  const float figuresY = top + 500.0f;
  _timerLabel = Figure(*panel, "TimerLabel", {-260.0f, figuresY}, {300.0f, 110.0f}, 80.0f,
                       eng::HorizontalAlign::Center);
  Icon(*panel, "Textures/UI/CoinIcon", {150.0f, figuresY}, 90.0f);
  _collectedCoinsLabel = Figure(*panel, "CollectedCoinsLabel", {300.0f, figuresY}, {200.0f, 110.0f}, 72.0f,
                                eng::HorizontalAlign::Left);

  _gameContainer = panel->AddChild<eng::Node>("GameContainer");
  const float gridSide = kColumns * kCellSize + (kColumns - 1) * kCellGap;
  Centre(*_gameContainer, {0.0f, kGridCentreY}, {gridSide, kRows * kCellSize + (kRows - 1) * kCellGap});
  for (int i = 0; i < kColumns * kRows; ++i) {
    auto* tile = _gameContainer->AddChild<TapTapTile>("TapTile" + std::to_string(i));
    // Half the last index is taken off so the grid is centred; neighbouring tiles stand 200 + 16 =
    // 216 apart.
    const float x = (static_cast<float>(i % kColumns) - (kColumns - 1) * 0.5f) * (kCellSize + kCellGap);
    const float y = (static_cast<float>(i / kColumns) - (kRows - 1) * 0.5f) * (kCellSize + kCellGap);
    Centre(*tile, {x, y}, {kCellSize, kCellSize});
    _tiles.push_back(tile);
  }

  // The end panel covers the grid.
  auto* end = panel->AddChild<eng::Image>("EndPanel");
  end->SetTexture("Textures/UI/Panel");
  Centre(*end, {0.0f, kGridCentreY}, {gridSide + 40.0f, gridSide + 40.0f});
  _endPanel = end;
  auto* endTitle = popup_style::Text(*end, "EndTitle", 250.0f, 110.0f, 64.0f, popup_style::kTitleColor);
  endTitle->SetFontPath(popup_style::kTitleFont);
  endTitle->SetText(kEndTitle);
  Icon(*end, "Textures/UI/CoinIcon", {-120.0f, 30.0f}, 150.0f);
  _finalRewardLabel = Figure(*end, "FinalRewardLabel", {90.0f, 30.0f}, {300.0f, 170.0f}, 120.0f,
                             eng::HorizontalAlign::Left);

  // Before the start the grid's place shows the one thing to beware of.
  _hint = panel->AddChild<eng::Node>("SkullHint");
  // Shares the grid's centre: the grid is scaled to nothing until the start press, which hides
  // this node.
  Centre(*_hint, {0.0f, kGridCentreY}, {gridSide, gridSide});
  Icon(*_hint, _skullSprite, {0.0f, -90.0f}, 240.0f);
  popup_style::Text(*_hint, "SkullHintLabel", gridSide * 0.5f + 70.0f, 100.0f, 50.0f, popup_style::kBodyColor)
      ->SetText(kSkullHint);
}

TapTapPopup::~TapTapPopup() = default;

void TapTapPopup::RegisterTemplate() {
  PopupsManager::RegisterTemplate(PopupsTypes::TapTapPopup, [] { return std::make_unique<TapTapPopup>(); });
}

// Returns references to this dialog's own strings, so a tile may keep one only as long as the
// dialog lives.
const std::string& TapTapPopup::SpriteFor(ETapTileType type) const {
  switch (type) {
    case ETapTileType::Skull:
      return _skullSprite;
    case ETapTileType::Coin:
      return _coinSprite;
    case ETapTileType::Nugget:
      return _nuggetSprite;
    case ETapTileType::Gem:
      return _gemSprite;
    case ETapTileType::None:
      break;
  }
  return _noneSprite;
}

void TapTapPopup::Init() {
  MinigamePopup::Init();
  _gameContainer->SetActive(true);
  _gameContainer->Rect().localScale = {0.0f, 0.0f};
  _endPanel->SetActive(true);
  _endPanel->Rect().localScale = {0.0f, 0.0f};
  _topDescriptionLabel->SetText(Format(kRulesFormat, _timer));
  _coinValueLabel->SetText("+" + std::to_string(_rules.CoinValue()));
  _nuggetValueLabel->SetText("+" + std::to_string(_rules.NuggetValue()));
  _gemValueLabel->SetText("+" + std::to_string(_rules.GemValue()));
  _timerLabel->SetText(std::to_string(_timer));
  ShowCollected();
}

void TapTapPopup::OnPlayButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  _hint->SetActive(false);
  eng::Tween::Scale(_gameContainer, 1.0f, kGridGrowSeconds);
  // The tiles get this dialog as their host. Their routines run on the dialog, so CloseAndDestroy
  // stops them together with the timer.
  for (TapTapTile* tile : _tiles) StartRoutine("Spawn", tile->StartBouncing(this));
  StartRoutine("StartTimer", StartTimer());
}

eng::Routine TapTapPopup::StartTimer() {
  // CountDown lowers its argument, so a copy keeps _timer whole for the texts.
  int shown = _timer;
  co_await CountDown(*_timerLabel, shown);
  // The cells keep their last picture, and taps still count, for the last half second.
  _timeIsUp = true;
  co_await eng::Wait(kEndDelaySeconds);
  // True whatever the total, as this timer knows no loss; the subscription made in Awake passes it
  // on to EndGame.
  GameEndEvent.Invoke(true);
}

void TapTapPopup::AddCoins(ETapTileType type) {
  // The rules decide what a tap does to the total; the outcome only picks the sound here.
  switch (_rules.AddCoins(type)) {
    case TapTapRules::TapOutcome::Skull:
      AudioEngine::Play(AudioEngine::Clips::TaptapSkull);
      break;
    case TapTapRules::TapOutcome::Treasure:
      AudioEngine::Play(AudioEngine::Clips::CoinPickup);
      break;
    case TapTapRules::TapOutcome::Nothing:
      break;
  }
  ShowCollected();
}

// Both labels change together, so the end panel already holds the final total when it grows.
void TapTapPopup::ShowCollected() {
  _collectedCoinsLabel->SetText(std::to_string(_rules.CollectedCoins()));
  _finalRewardLabel->SetText(std::to_string(_rules.CollectedCoins()));
}

// EndGame lets this run once and not after closing began, so the total is paid at most once and an
// abandoned game pays nothing.
void TapTapPopup::OnGameEnd(bool won) {
  MinigamePopup::OnGameEnd(won);
  // The end panel covers the grid; taps after the end are not paid.
  for (TapTapTile* tile : _tiles) tile->SetInteractable(false);
  eng::Tween::Scale(_endPanel, 1.0f, kEndPanelGrowSeconds).Realtime(true);
  // Without a game state the dialog still ends and shows the total, but no coins are paid and the
  // log records the amount.
  if (Persistent* persistent = Persistent::Instance()) {
    persistent->ChangeCoinsAmount(_rules.CollectedCoins(), false);
  } else {
    eng::Log::Error("Tap the treasures: no game state, " + std::to_string(_rules.CollectedCoins()) + " coins lost");
  }
  // Comes after the payment so that the HUD, when there is one, refreshes with the coins already
  // added.
  if (DungeonHUD* hud = DungeonHUD::Instance()) hud->UpdateDungeonUI();
  AudioEngine::Play(AudioEngine::Clips::EndGame);
}
