// The display's layout: the top bar, the board's frame, the bottom bar and the
// full-screen effects, built once when the display wakes. The rules the display
// shows (life, potions, coins, the stone) live in DungeonHUD.cpp.
#include "dungeon/DungeonHUD.h"

#include "state/DepthEventsManager.h"
#include "dungeon/DungeonDifficultyMarker.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/FloorDecor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Light2D.h"
#include "state/Persistent.h"
#include "ui/popups/PopupsManager.h"

namespace {
const eng::Color kTextLight = eng::Color::FromHex("#f3e6c8");
const eng::Color kGold = eng::Color::FromHex("#ffd25a");
const eng::Color kBarColor{0.04f, 0.025f, 0.05f, 0.78f};

eng::Label* MakeLabel(eng::Node& parent, const std::string& name, float fontSize, eng::Color color,
                      eng::HorizontalAlign align = eng::HorizontalAlign::Center) {
  auto* label = parent.AddChild<eng::Label>(name);
  label->SetFontSize(fontSize);
  label->SetColor(color);
  label->SetAlignment(align, eng::VerticalAlign::Middle);
  return label;
}

void Place(eng::Node& node, eng::Vec2 anchor, eng::Vec2 position, eng::Vec2 size) {
  node.Rect().anchorMin = anchor;
  node.Rect().anchorMax = anchor;
  node.Rect().pivot = {0.5f, 0.5f};
  node.Rect().anchoredPosition = position;
  node.Rect().sizeDelta = size;
}

eng::Image* MakeEffect(eng::Node& parent, const std::string& name, const char* texture, eng::Color color,
                       eng::Vec2 size) {
  auto* effect = parent.AddChild<eng::Image>(name);
  effect->SetTexture(texture);
  effect->SetColor(color);
  effect->SetRaycastTarget(false);
  effect->Rect().sizeDelta = size;
  effect->SetActive(false);
  return effect;
}

// A full-width strip in the bars' colour along the top (edge 0) or the bottom
// (edge 1) of the content; it takes no taps.
eng::Image* EdgeBar(eng::Node& content, const char* name, float edge, float height) {
  auto* bar = content.AddChild<eng::Image>(name);
  bar->SetColor(kBarColor);
  bar->SetRaycastTarget(false);
  bar->Rect().anchorMin = {0.0f, edge};
  bar->Rect().anchorMax = {1.0f, edge};
  bar->Rect().pivot = {0.5f, edge};
  bar->Rect().sizeDelta = {0.0f, height};
  return bar;
}
}  // namespace

void DungeonHUD::Build() {
  _background = AddChild<eng::Image>("Background");
  _background->Rect().Stretch();
  _background->SetColor(eng::Color::FromHex("#120c16"));
  _background->SetRaycastTarget(false);

  // The floor's scenery sits on the background, under the board.
  _decor = AddChild<FloorDecor>();

  _content = AddChild<eng::Node>("SafeArea");
  _content->Rect().Stretch();

  _board = _content->AddChild<eng::Node>("Board");
  const float boardWidth = DungeonEngine::kColumns * DungeonEngine::kCellSize +
                           (DungeonEngine::kColumns - 1) * DungeonEngine::kCellSpacing;
  const float boardHeight = DungeonEngine::kRows * DungeonEngine::kCellSize +
                            (DungeonEngine::kRows - 1) * DungeonEngine::kCellSpacing;
  _board->Rect().anchorMin = _board->Rect().anchorMax = {0.5f, 0.0f};
  _board->Rect().pivot = {0.5f, 0.0f};
  _board->Rect().anchoredPosition = {0.0f, kBoardTop};
  _board->Rect().sizeDelta = {boardWidth, boardHeight};

  // Wisps drift over the board, under the floor's light.
  _wispLayer = _content->AddChild<eng::Node>("WispLayer");
  _wispLayer->Rect().Stretch();

  // The floor's light darkens the background and the board towards the rim; the
  // bars above it stay bright.
  _globalLight = _content->AddChild<eng::Light2D>("GlobalLight");
  _globalLight->Rect().Stretch();
  _globalLight->SetVignette(0.5f);
  _globalLight->SetIntensity(1.0f);

  BuildTopBar(*_content);
  BuildBottomBar(*_content);

  _stoneEffect = MakeEffect(*_content, "PortalStoneActive", "Textures/UI/Particles/Glow",
                            eng::Color::FromHex("#b070ff"), {260.0f, 260.0f});
  _scrollHealingEffect = MakeEffect(*_content, "ScrollHealing", "Textures/UI/Particles/Glow",
                                    eng::Color::FromHex("#6cff9a"), {420.0f, 420.0f});
  _potionHealingEffect = MakeEffect(*_content, "PotionHealing", "Textures/UI/Particles/Spark",
                                    eng::Color::FromHex("#ff6a7a"), {300.0f, 300.0f});
  _strengthAttackEffect = MakeEffect(*_content, "StrengthAttack", "Textures/UI/Particles/Glow",
                                     eng::Color::FromHex("#ffb040"), {300.0f, 300.0f});
  _strengthDefenseEffect = MakeEffect(*_content, "StrengthDefense", "Textures/UI/Particles/Glow",
                                      eng::Color::FromHex("#7fb0e0"), {300.0f, 300.0f});
  _fireball1 = MakeEffect(*_content, "Fireball1", "Textures/UI/Particles/Glow", eng::Color::FromHex("#ff7a1f"),
                          {140.0f, 140.0f});
  _fireball2 = MakeEffect(*_content, "Fireball2", "Textures/UI/Particles/Glow", eng::Color::FromHex("#ffb040"),
                          {110.0f, 110.0f});
  // The effects sit over the life box, the two stat buttons and the stone button;
  // they are drawn above the bars, so they take the bars' positions in the canvas.
  auto over = [](eng::Image* effect, eng::Node* target, float size) {
    if (effect == nullptr || target == nullptr) return;
    effect->Rect().anchorMin = effect->Rect().anchorMax = {0.0f, 1.0f};
    effect->Rect().pivot = {0.5f, 0.5f};
    effect->Rect().anchoredPosition = {target->Rect().anchoredPosition.x, -kBottomBarHeight * 0.5f};
    effect->Rect().sizeDelta = {size, size};
  };
  over(_scrollHealingEffect, _lifeBox, 420.0f);
  over(_potionHealingEffect, _lifeBox, 300.0f);
  over(_strengthAttackEffect, _attackButton, 300.0f);
  over(_strengthDefenseEffect, _defenseButton, 300.0f);
  over(_stoneEffect, _portalStoneButton, 240.0f);

  _redOverlay = AddChild<eng::Image>("LifeLossOverlay");
  _redOverlay->Rect().Stretch();
  _redOverlay->SetColor(eng::Color{0.75f, 0.0f, 0.05f, 0.45f});
  _redOverlay->SetRaycastTarget(false);
  _redOverlay->SetOpacity(0.0f);

  _inputBlocker = AddChild<eng::Image>("InputBlocker");
  _inputBlocker->Rect().Stretch();
  _inputBlocker->SetColor(eng::Color::Clear());
  _inputBlocker->SetActive(false);
}

void DungeonHUD::BuildTopBar(eng::Node& content) {
  auto* bar = EdgeBar(content, "TopBar", 0.0f, kTopBarHeight);
  _topBar = bar;

  // Left to right, each in its own lane so nothing covers anything else
  // whether or not a depth event is active: depth, coins, the difficulty
  // plate, the event button, settings.
  _depthLabel = MakeLabel(*bar, "DepthLabel", 58.0f, kTextLight, eng::HorizontalAlign::Left);
  Place(*_depthLabel, {0.0f, 0.5f}, {165.0f, 0.0f}, {300.0f, 110.0f});
  _depthLabel->SetAutoSize(true, 36.0f, 54.0f);
  _depthLabel->SetFontPath("fonts/Title.ttf");

  // The coin count is a number the player watches: as large as the depth, in
  // the same face.
  auto* coinIcon = bar->AddChild<eng::Image>("CoinIcon");
  coinIcon->SetTexture("Textures/UI/CoinIcon");
  coinIcon->SetPreserveAspect(true);
  coinIcon->SetRaycastTarget(false);
  Place(*coinIcon, {0.0f, 0.5f}, {362.0f, 0.0f}, {76.0f, 76.0f});
  _coinsLabel = MakeLabel(*bar, "CoinsLabel", 58.0f, kGold, eng::HorizontalAlign::Left);
  Place(*_coinsLabel, {0.0f, 0.5f}, {492.0f, 0.0f}, {172.0f, 110.0f});
  _coinsLabel->SetAutoSize(true, 36.0f, 54.0f);
  _coinsLabel->SetFontPath("fonts/Title.ttf");
  _coinsLabel->SetText("0");

  // The skulls on a framed plate under a caption, so a single skull reads as
  // "difficulty 1" and not as a stray picture.
  auto* plate = bar->AddChild<eng::Image>("DifficultyPlate");
  plate->SetTexture("Textures/UI/Panel");
  plate->SetSliced({96.0f, 96.0f, 96.0f, 96.0f}, 0.3f);
  plate->SetRaycastTarget(false);
  Place(*plate, {0.0f, 0.5f}, {690.0f, 0.0f}, {224.0f, 166.0f});
  auto* caption = MakeLabel(*plate, "DifficultyCaption", 36.0f, kTextLight.WithAlpha(0.75f));
  Place(*caption, {0.5f, 0.0f}, {0.0f, 36.0f}, {210.0f, 44.0f});
  caption->SetText("Difficulty");
  // Five faint sockets under the skulls show how far the scale goes.
  auto* sockets = plate->AddChild<eng::Node>("DifficultySockets");
  Place(*sockets, {0.5f, 0.0f}, {0.0f, 108.0f}, {196.0f, 88.0f});
  for (int i = 0; i < 5; ++i) {
    auto* socket = sockets->AddChild<eng::Image>("Socket" + std::to_string(i + 1));
    socket->SetTexture("Textures/UI/Skull");
    socket->SetPreserveAspect(true);
    socket->SetRaycastTarget(false);
    socket->SetColor(kTextLight.WithAlpha(0.18f));
    // The marker's own grid: fifths across, the upper 55 % for the skulls.
    socket->Rect().anchorMin = {0.2f * static_cast<float>(i), 0.0f};
    socket->Rect().anchorMax = {0.2f * static_cast<float>(i) + 0.2f, 0.55f};
    socket->Rect().sizeDelta = {0.0f, 0.0f};
  }
  _difficultyMarker = plate->AddChild<DungeonDifficultyMarker>();
  Place(*_difficultyMarker, {0.5f, 0.0f}, {0.0f, 108.0f}, {196.0f, 88.0f});

  _depthEventButton = bar->AddChild<eng::Button>("DepthEventButton");
  _depthEventButton->SetTexture("Textures/UI/Panel");
  Place(*_depthEventButton, {0.0f, 0.5f}, {870.0f, 0.0f}, {120.0f, 120.0f});
  _depthEventIcon = _depthEventButton->AddChild<eng::Image>("DepthEventIcon");
  _depthEventIcon->Rect().Stretch();
  _depthEventIcon->SetPreserveAspect(true);
  _depthEventButton->OnClick.Subscribe([] {
    if (Persistent* persistent = Persistent::Instance()) persistent->DepthEventsManager().ShowEventPopup();
  });
  _depthEventButton->SetActive(false);

  _settingsButton = bar->AddChild<eng::Button>("SettingsButton");
  _settingsButton->SetTexture("Textures/UI/Settings");
  _settingsButton->SetPreserveAspect(true);
  Place(*_settingsButton, {1.0f, 0.5f}, {-75.0f, 0.0f}, {130.0f, 130.0f});
  _settingsButton->OnClick.Subscribe([] {
    if (PopupsManager* popups = PopupsManager::Instance()) popups->OpenPopup(PopupsTypes::SettingsPopup);
  });
}

void DungeonHUD::BuildBottomBar(eng::Node& content) {
  auto* bar = EdgeBar(content, "BottomBar", 1.0f, kBottomBarHeight);
  _bottomBar = bar;

  const float slot = 1080.0f / 6.0f;
  auto x = [slot](int i) { return slot * (static_cast<float>(i) + 0.5f); };

  // Life box: heart with the life number over it.
  _lifeBox = bar->AddChild<eng::Node>("LifeBox");
  Place(*_lifeBox, {0.0f, 0.5f}, {x(0), 0.0f}, {170.0f, 170.0f});
  auto* heart = _lifeBox->AddChild<eng::Image>("Heart");
  heart->Rect().Stretch();
  heart->SetTexture("Textures/UI/Heart");
  heart->SetPreserveAspect(true);
  heart->SetRaycastTarget(false);
  _lifeLabel = MakeLabel(*_lifeBox, "LifeLabel", 60.0f, eng::Color::White());
  _lifeLabel->Rect().Stretch();
  _lifeLabel->SetAutoSize(true, 36.0f, 60.0f);

  auto makeStat = [&](const std::string& name, int slotIndex, const char* texture, eng::Label*& label,
                      const std::string& labelName) {
    auto* button = bar->AddChild<eng::Button>(name);
    Place(*button, {0.0f, 0.5f}, {x(slotIndex), 0.0f}, {150.0f, 150.0f});
    button->SetTexture(texture);
    button->SetPreserveAspect(true);
    // The value sits on a dark badge at the icon's lower right.
    auto* badge = button->AddChild<eng::Image>(labelName + "Badge");
    badge->SetTexture("Textures/UI/Particles/Glow");
    badge->SetColor(eng::Color{0.0f, 0.0f, 0.0f, 1.0f});
    badge->SetRaycastTarget(false);
    badge->Rect().anchorMin = badge->Rect().anchorMax = {1.0f, 1.0f};
    badge->Rect().anchoredPosition = {-18.0f, -20.0f};
    badge->Rect().sizeDelta = {120.0f, 120.0f};
    label = MakeLabel(*badge, labelName, 52.0f, eng::Color::White());
    label->Rect().Stretch();
    label->SetAutoSize(true, 36.0f, 52.0f);
    return button;
  };

  _potionButton = makeStat("PotionButton", 1, "Textures/UI/PotionIcon", _potionLabel, "PotionCount");
  _potionButton->OnClick.Subscribe([this] { OnPotionButtonPressed(); });

  _attackButton = makeStat("AttackButton", 2, "Textures/UI/SwordIcon", _attackLabel, "AttackLabel");
  _swordIcon = _attackButton;

  _defenseButton = makeStat("DefenseButton", 3, "Textures/UI/ShieldIcon", _defenseLabel, "DefenseLabel");

  _scrollsButton = bar->AddChild<eng::Button>("ScrollsButton");
  Place(*_scrollsButton, {0.0f, 0.5f}, {x(4), 0.0f}, {150.0f, 150.0f});
  _scrollsButton->SetTexture("Textures/UI/ScrollButton");
  _scrollsButton->SetPreserveAspect(true);
  _scrollsButton->OnClick.Subscribe([this] { OnScrollsPopupButtonPressed(); });

  _portalStoneButton = bar->AddChild<eng::Button>("PortalStoneButton");
  Place(*_portalStoneButton, {0.0f, 0.5f}, {x(5), 0.0f}, {150.0f, 150.0f});
  _portalStoneButton->SetTexture("Textures/UI/PortalStone");
  _portalStoneButton->SetPreserveAspect(true);
  _portalStoneButton->OnClick.Subscribe([] {
    if (PopupsManager* popups = PopupsManager::Instance()) popups->OpenPopup(PopupsTypes::PortalPopup);
  });
}
