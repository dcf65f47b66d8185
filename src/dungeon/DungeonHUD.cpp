// Over 600 lines because the display builds its whole layout here (top bar,
// board frame, bottom bar, effects) next to the rules it shows; splitting the
// layout from the life, potion and coin logic would only scatter one screen.
#include "dungeon/DungeonHUD.h"

#include <charconv>
#include <cmath>

#include "data/DepthEventDataRecord.h"
#include "data/TownItemsRoot.h"
#include "dungeon/DepthEventsManager.h"
#include "dungeon/DungeonDifficultyMarker.h"
#include "dungeon/FloorDecor.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonLinks.h"
#include "dungeon/Dungeons.h"
#include "dungeon/TreasureTile.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/SingletonSlot.h"
#include "engine/scene/Time.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Light2D.h"
#include "state/Inventory.h"
#include "state/StaticUtility.h"
#include "state/Persistent.h"
#include "ui/menus/TutorialPopup.h"
#include "ui/popups/PopupsManager.h"

namespace {
constexpr float kTutorialDelaySeconds = 1.0f;
constexpr float kShakeSeconds = 0.3f;
constexpr float kGrowWaitSeconds = 1.5f;
constexpr float kGrowSeconds = 0.1f;
constexpr float kGrowStaggerSeconds = 0.03f;
constexpr float kCoinsPerSecond = 100.0f;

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
eng::Color ShadowTintOf(Dungeons::DungeonType dungeon) {
  switch (dungeon) {
    case Dungeons::DungeonType::TheHauntedHouse: return eng::Color::FromHex("#2a1038");
    case Dungeons::DungeonType::TheCaves: return eng::Color::FromHex("#06241e");
    case Dungeons::DungeonType::TheVolcano: return eng::Color::FromHex("#3a0e04");
    case Dungeons::DungeonType::ThePrisons: return eng::Color::FromHex("#0a1830");
    case Dungeons::DungeonType::TheAbyss: return eng::Color::FromHex("#30062e");
  }
  return eng::Color::Black();
}
}  // namespace

DungeonHUD::DungeonHUD() : eng::Node("DungeonHUD") {
  Rect().Stretch();
  eng::SingletonSlot<DungeonHUD>::Set(this);
  eng::SingletonSlot<DungeonDisplayLink>::Set(this);
}

DungeonHUD::~DungeonHUD() {
  eng::SingletonSlot<DungeonHUD>::Clear(this);
  eng::SingletonSlot<DungeonDisplayLink>::Clear(this);
}

DungeonHUD* DungeonHUD::Instance() { return eng::SingletonSlot<DungeonHUD>::Get(); }

void DungeonHUD::Awake() {
  eng::SingletonSlot<DungeonHUD>::Set(this);
  eng::SingletonSlot<DungeonDisplayLink>::Set(this);
  Build();
  _verifiedHandle = Persistent::OnDataVerified.Subscribe([this] { UpdateDungeonUI(); });
  _verifiedBound = true;
}

void DungeonHUD::Start() {
  if (Persistent::Instance() == nullptr) {
    eng::SceneManager::Instance().Load("MainMenuDungeon");
    return;
  }
  PopupsManager* manager = PopupsManager::Instance();
  if (manager == nullptr) return;
  _listenedManager = manager;
  _openHandle = manager->PopupOpenEvent().Subscribe([this](BasePopup* popup) { OnPopupOpen(popup); });
  _closeHandle = manager->PopupCloseEvent().Subscribe([this](BasePopup* popup) { OnPopupClose(popup); });
}

void DungeonHUD::OnDestroy() {
  if (_verifiedBound) Persistent::OnDataVerified.Unsubscribe(_verifiedHandle);
  _verifiedBound = false;
  if (_listenedManager != nullptr && PopupsManager::Instance() == _listenedManager) {
    _listenedManager->PopupOpenEvent().Unsubscribe(_openHandle);
    _listenedManager->PopupCloseEvent().Unsubscribe(_closeHandle);
  }
  _listenedManager = nullptr;
}

// ---- building ----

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
  _topBar = content.AddChild<eng::Image>("TopBar");
  auto* bar = static_cast<eng::Image*>(_topBar);
  bar->SetColor(kBarColor);
  bar->SetRaycastTarget(false);
  bar->Rect().anchorMin = {0.0f, 0.0f};
  bar->Rect().anchorMax = {1.0f, 0.0f};
  bar->Rect().pivot = {0.5f, 0.0f};
  bar->Rect().sizeDelta = {0.0f, kTopBarHeight};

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
  _bottomBar = content.AddChild<eng::Image>("BottomBar");
  auto* bar = static_cast<eng::Image*>(_bottomBar);
  bar->SetColor(kBarColor);
  bar->SetRaycastTarget(false);
  bar->Rect().anchorMin = {0.0f, 1.0f};
  bar->Rect().anchorMax = {1.0f, 1.0f};
  bar->Rect().pivot = {0.5f, 1.0f};
  bar->Rect().sizeDelta = {0.0f, kBottomBarHeight};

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

// ---- floor start ----

void DungeonHUD::Init() {
  StopStoneEffect();
  _redOverlay->SetOpacity(0.0f);
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;

  _depthLabel->SetText("Depth " + std::to_string(persistent->CurrentDepth()));
  const std::string dungeonName(EnumName(Dungeons::ConvertToIdentifier(Dungeons::CurrentDungeonType())));
  if (auto texture = dungeon_links::GetTexture(dungeonName, "Dungeons")) {
    _background->SetTexture(texture);
    _background->SetColor(eng::Color::White());
  }
  // Each dungeon's own shadow colour, so even the darkness says where we are.
  _globalLight->SetColor(ShadowTintOf(Dungeons::CurrentDungeonType()));
  _decor->Dress(Dungeons::CurrentDungeonType(), *_wispLayer);
  UpdateDungeonUI();

  // Each page is marked as seen when it really opens (a floor left within the
  // second shows it next time).
  const TutorialData& tutorial = persistent->Data().D_Tutorial;
  if (!tutorial.D_FirstTimeDungeonTutorialSeen) {
    TutorialPopup::ShowOnceAfter(*this, kTutorialDelaySeconds, TutorialPopup::Pages::FirstTimeDungeon,
                                 &TutorialData::D_FirstTimeDungeonTutorialSeen);
  }
  if (persistent->CurrentDepth() == 2 && !tutorial.D_PortalTutorialSeen) {
    TutorialPopup::ShowOnceAfter(*this, kTutorialDelaySeconds, TutorialPopup::Pages::PortalStone,
                                 &TutorialData::D_PortalTutorialSeen);
  }

  DepthEventsManager& events = persistent->DepthEventsManager();
  _depthEventButton->SetActive(events.HasActiveEvent());
  if (events.HasActiveEvent()) {
    events.ShowEventPopup();
    _depthEventIcon->SetTexture(
        dungeon_links::GetTexture(std::string(EnumName(events.CurrentActiveEvent()->Identifier())), "DepthEvents"));
  }

  StartRoutine("EnlargeTiles", EnlargeTiles());
  _difficultyMarker->Init(Dungeons::CurrentDungeonType());
  // The plate goes with the marker (a dungeon entered before it is open shows none).
  if (eng::Node* plate = _difficultyMarker->Parent()) plate->SetActive(_difficultyMarker->ActiveSelf());
}

eng::Routine DungeonHUD::EnlargeTiles() {
  co_await eng::Wait(kGrowWaitSeconds);
  DungeonEngine* engine = DungeonEngine::Instance();
  if (engine == nullptr) co_return;
  const auto tiles = engine->ListOfTiles();
  for (std::size_t i = 0; i < tiles.size(); ++i) {
    eng::Node* cell = tiles[i]->RT();
    if (cell != nullptr && !cell->IsDestroyed()) {
      eng::Tween::Scale(cell, 1.0f, kGrowSeconds).Ease(eng::Ease::OutBack);
    }
    if (i + 1 < tiles.size()) co_await eng::Wait(kGrowStaggerSeconds);
  }
}

// ---- refresh ----

std::string DungeonHUD::LifeText() const {
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::PainFree)) return {};
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? std::to_string(persistent->CurrentPlayerLife()) : std::string();
}

void DungeonHUD::UpdateDungeonUI() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr || _lifeLabel == nullptr) return;
  const PlayerData& player = persistent->Data().D_Player;
  _lifeLabel->SetText(LifeText());
  _potionLabel->SetText(std::to_string(player.D_PlayerPotions));
  _attackLabel->SetText(std::to_string(persistent->PlayerBonusedAttack()));
  _defenseLabel->SetText(std::to_string(persistent->PlayerBonusedDefense()));
  if (auto sword = dungeon_links::GetTexture(Persistent::SwordTextureName(player.D_PlayerAttack), "Swords")) {
    _swordIcon->SetTexture(sword);
  }

  const std::string coins = std::to_string(player.D_PlayerCoins);
  if (_coinsLabel->Text() == "0") {
    _coinsLabel->SetText(coins);
  } else if (_coinsLabel->Text() != coins) {
    StopRoutine("CountUpToTarget");
    StartRoutine("CountUpToTarget", CountUpToTarget());
  }

  if (DungeonEngine* engine = DungeonEngine::Instance()) {
    for (TreasureTile* treasure : engine->ListOfTreasureTiles()) {
      if (treasure->IsRevealed() && !treasure->Collected()) treasure->SetupMaxItemReachedLabel();
    }
  }
}

eng::Routine DungeonHUD::CountUpToTarget() {
  float v = 0.0f;
  {
    const std::string& text = _coinsLabel->Text();
    int parsed = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), parsed);
    if (ec == std::errc{} && ptr == text.data() + text.size()) v = static_cast<float>(parsed);
  }
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) co_return;
  const int target = persistent->Data().D_Player.D_PlayerCoins;
  // A loss shows at once: the label never counts down, and it must not show
  // coins the player no longer has.
  if (static_cast<float>(target) - v > 100.0f || static_cast<float>(target) < v) {
    _coinsLabel->SetText(std::to_string(target));
    co_return;
  }
  while (true) {
    persistent = Persistent::Instance();
    if (persistent == nullptr) co_return;
    const float coins = static_cast<float>(persistent->Data().D_Player.D_PlayerCoins);
    if (!(v < coins)) break;
    v += eng::Time::DeltaTime() * kCoinsPerSecond;
    if (v < 0.0f) v = 0.0f;
    if (v > coins) v = coins;
    _coinsLabel->SetText(std::to_string(StaticUtility::SaturatingInt(v)));
    if (v >= coins) break;
    co_await eng::NextFrame();
  }
}

// ---- life ----

void DungeonHUD::DamagePlayer(int damage, bool crit) {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  persistent->RemoveLife(damage);
  ShowLifeLossOverlay(crit);
  if (_openEnemyPopup == nullptr) {
    UpdatePlayerHealthWithAnimation();
  } else if (crit) {
    CombatCriticalHit.Invoke();
  }
  if (persistent->CurrentPlayerLife() <= 0) {
    if (_openEnemyPopup != nullptr) {
      BasePopup* fight = _openEnemyPopup;
      _openEnemyPopup = nullptr;
      fight->CloseAndDestroy();
    }
    // One death, one dialog and one coin penalty: a hit landing while the
    // death dialog is already up (a treasure curse after a tap) adds nothing.
    PopupsManager* popups = PopupsManager::Instance();
    if (popups == nullptr) return;
    for (BasePopup* open : popups->OpenPopups()) {
      if (open->Type() == PopupsTypes::DeathPopup) return;
    }
    popups->OpenPopup(PopupsTypes::DeathPopup);
  }
}

void DungeonHUD::HealPlayer(int healAmount) {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  persistent->AddLife(healAmount);
  UpdatePlayerHealthWithAnimation();
}

void DungeonHUD::UpdatePlayerHealthWithAnimation() {
  _lifeLabel->SetText(LifeText());
  ShowLifeLossOverlay(false);
  eng::Tween::Kill(_lifeBox, true);
  _lifeBox->Rect().localScale = {1.0f, 1.0f};
  eng::Tween::ShakeScale(_lifeBox, kShakeSeconds, 0.25f).OnComplete([box = _lifeBox] {
    box->Rect().localScale = {1.0f, 1.0f};
  });
}

void DungeonHUD::UpdatePlayerDefenseWithAnimation() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  _defenseLabel->SetText(std::to_string(persistent->PlayerBonusedDefense()));
  eng::Tween::Kill(_defenseButton, true);
  _defenseButton->Rect().localScale = {1.0f, 1.0f};
  eng::Tween::ShakeScale(_defenseButton, kShakeSeconds, 0.25f).OnComplete([button = _defenseButton] {
    button->Rect().localScale = {1.0f, 1.0f};
  });
}

void DungeonHUD::ShowLifeLossOverlay(bool criticalDamage) {
  eng::Tween::Kill(_redOverlay);
  _redOverlay->SetOpacity(1.0f);
  eng::Tween::Fade(_redOverlay, 0.0f, criticalDamage ? 1.5f : 0.5f);
  eng::Tween::Kill(_content, true);
  _content->Rect().anchoredPosition = {0.0f, 0.0f};
  eng::Tween::ShakePosition(_content, kShakeSeconds, 18.0f, 20);
}

float DungeonHUD::LifeLossOverlayOpacity() const { return _redOverlay != nullptr ? _redOverlay->Opacity() : 0.0f; }

void DungeonHUD::OnPotionButtonPressed() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  const PlayerData& player = persistent->Data().D_Player;
  if (persistent->CurrentPlayerLife() >= player.D_PlayerBaseLife || player.D_PlayerPotions <= 0) return;
  bool spoiled = false;
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::SpoiledPotions)) {
    spoiled = eng::Random::Shared().Range(0, 99) <= 32;
  }
  if (spoiled) {
    DamagePlayer(persistent->PotionPower(), false);
  } else {
    dungeon_links::PlayClip(AudioEngine::Clips::DrinkPotion);
    persistent->AddLife(persistent->PotionPower());
    if (!_potionEffectPlaying) {
      _potionEffectPlaying = true;
      PlayBurst(_potionHealingEffect);
      eng::Tween::DelayedCall(_potionHealingEffect, 0.8f, [this] { _potionEffectPlaying = false; });
    }
  }
  if (Inventory* inventory = Inventory::Instance()) {
    dungeon_links::Saving("Potion", [inventory] { inventory->RemoveItem(TownItemsRoot::Potion, 1); });
  }
  UpdateDungeonUI();
}

// ---- buttons and effects ----

void DungeonHUD::OnScrollsPopupButtonPressed() {
  if (PopupsManager* popups = PopupsManager::Instance()) {
    popups->OpenPopup(PopupsTypes::ScrollsPopup, _openEnemyPopup != nullptr);
  }
}

void DungeonHUD::ActivatePortalStone() {
  _portalStoneActive = true;
  dungeon_links::PlayClip(AudioEngine::Clips::ActivatePortalStone);
  if (Persistent* persistent = Persistent::Instance()) {
    dungeon_links::Saving("Portal stone", [persistent] { persistent->SetPortalDepthForCurrentDungeon(); });
  }
  PlayStoneEffect();
}

void DungeonHUD::PlayStoneEffect() {
  _stoneEffectPlaying = true;
  eng::Tween::Kill(_stoneEffect);
  _stoneEffect->SetActive(true);
  _stoneEffect->SetOpacity(0.9f);
  _stoneEffect->Rect().localScale = {0.8f, 0.8f};
  eng::Tween::Scale(_stoneEffect, 1.1f, 0.9f).Ease(eng::Ease::InOutSine).Loops(-1, eng::LoopType::Yoyo);
}

void DungeonHUD::StopStoneEffect() {
  _stoneEffectPlaying = false;
  if (_stoneEffect == nullptr) return;
  eng::Tween::Kill(_stoneEffect);
  _stoneEffect->SetActive(false);
}

void DungeonHUD::OnPopupOpen(BasePopup*) { StopStoneEffect(); }

void DungeonHUD::OnPopupClose(BasePopup*) {
  PopupsManager* manager = PopupsManager::Instance();
  if (manager != nullptr && manager->OpenPopups().empty() && _portalStoneActive) PlayStoneEffect();
}

void DungeonHUD::PlayBurst(eng::Image* effect) {
  if (effect == nullptr) return;
  eng::Tween::Kill(effect);
  effect->SetActive(true);
  effect->SetOpacity(1.0f);
  effect->Rect().localScale = {0.5f, 0.5f};
  eng::Tween::Scale(effect, 1.2f, 0.6f).Ease(eng::Ease::OutQuad);
  eng::Tween::Fade(effect, 0.0f, 0.8f).Ease(eng::Ease::InQuad).OnComplete([effect] { effect->SetActive(false); });
}

void DungeonHUD::PlayScrollHealingEffect() {
  PlayBurst(_scrollHealingEffect);
  UpdatePlayerHealthWithAnimation();
  if (_openEnemyPopup != nullptr) CombatHealingEffect.Invoke();
}

void DungeonHUD::PlayScrollStrenghtAttackParticle() {
  PlayBurst(_strengthAttackEffect);
  if (_openEnemyPopup != nullptr) CombatStrengthAttackEffect.Invoke();
}

void DungeonHUD::PlayScrollStrenghtDefenseParticle() {
  PlayBurst(_strengthDefenseEffect);
  if (_openEnemyPopup != nullptr) CombatStrengthDefenseEffect.Invoke();
}

eng::Node* DungeonHUD::InputBlocker() const { return _inputBlocker; }

void DungeonHUD::EnableInputBlocker() { _inputBlocker->SetActive(true); }
void DungeonHUD::DisableInputBlocker() { _inputBlocker->SetActive(false); }
bool DungeonHUD::IsInputBlocked() const { return _inputBlocker != nullptr && _inputBlocker->ActiveSelf(); }

void DungeonHUD::DimGlobalLight() {
  _globalLightOn = false;
  _globalLight->SetIntensity(0.0f);
}

void DungeonHUD::SetBottomBarVisibility(bool visible) { _bottomBar->SetActive(visible); }
bool DungeonHUD::IsBottomBarVisible() const { return _bottomBar != nullptr && _bottomBar->ActiveSelf(); }
