/*
 * Gives the town's building panels their shared header: coins, level badge, level-up button and
 * the level-up effects. The constructor builds the nodes and an empty content area that derived
 * panels fill in their own constructors. Open and a successful level-up call the virtual UpdateUI,
 * so a derived override refreshes its own part and then calls this one for the header. Level and
 * coins are read from Persistent each time and are not cached here.
 */
#include "town/TownBuilding.h"

#include <vector>

#include "audio/AudioEngine.h"
#include "dungeon/DungeonLinks.h"
#include "engine/core/Log.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ParticleSystem.h"
#include "state/Persistent.h"
#include "town/TownPrices.h"
#include "town/TownStyle.h"

namespace {
constexpr float kHeaderRowY = 250.0f;
constexpr float kBadgeX = -370.0f;
constexpr float kContentTop = 410.0f;

// Loops until Stop is called, so whoever plays it must also end it. The direction is in degrees:
// the constructor passes -90 for the plume above the badge and 90 for the one below.
eng::ParticleSystem* Fireball(eng::Node& parent, const char* name, float y, float direction) {
  auto* fx = parent.AddChild<eng::ParticleSystem>(name);
  fx->SetTexture("Textures/UI/Particles/Glow");
  fx->Rect().anchorMin = fx->Rect().anchorMax = {0.5f, 0.0f};
  fx->Rect().anchoredPosition = {kBadgeX, y};
  auto& s = fx->Settings();
  s.duration = 1.0f;
  s.looping = true;
  s.emissionRate = 40.0f;
  s.lifetimeMin = 0.4f;
  s.lifetimeMax = 0.8f;
  s.speedMin = 60.0f;
  s.speedMax = 160.0f;
  s.sizeMin = 40.0f;
  s.sizeMax = 80.0f;
  s.shapeRadius = 70.0f;
  s.directionDegrees = direction;
  s.spreadDegrees = 70.0f;
  return fx;
}
}  // namespace

TownBuilding::TownBuilding(::TownPopup* townPopup, TownBuildingType buildingType, const std::string& title)
    : eng::Node(std::string(EnumName(buildingType)) + "Panel"), _townPopup(townPopup), _buildingType(buildingType) {
  using namespace town_style;
  Rect().Stretch();

  auto* name = TextAt(*this, "BuildingName", {0.0f, 90.0f}, {560.0f, 110.0f}, 72.0f, kGold);
  name->SetFontPath(kTitleFont);
  name->SetText(title);

  ImageAt(*this, "CoinIcon", "Textures/UI/CoinIcon", {-405.0f, 95.0f}, {64.0f, 64.0f});
  _playerCoinsLabel = TextAt(*this, "PlayerCoinsLabel", {-285.0f, 95.0f}, {170.0f, 80.0f}, 46.0f, kGold);
  _playerCoinsLabel->SetAlignment(eng::HorizontalAlign::Left, eng::VerticalAlign::Middle);

  // The level badge: a ring in the level's colour around the level number.
  _buildingLevelBg = ImageAt(*this, "BuildingLevelBg", "Textures/UI/TileFrame", {kBadgeX, kHeaderRowY}, {210.0f, 210.0f});
  _buildingLevelBg->SetPreserveAspect(false);
  auto* levelCaption = TextAt(*_buildingLevelBg, "LevelCaption", {0.0f, 60.0f}, {180.0f, 50.0f}, 36.0f, kBody);
  levelCaption->SetText("Level");
  _buildingLevelLabel = TextAt(*_buildingLevelBg, "BuildingLevelLabel", {0.0f, 125.0f}, {180.0f, 100.0f}, 84.0f, kBody);
  _buildingLevelLabel->SetFontPath(kTitleFont);

  _levelUpDescriptionLabel =
      TextAt(*this, "LevelUpDescriptionLabel", {110.0f, kHeaderRowY - 70.0f}, {700.0f, 80.0f}, 42.0f, kBody);
  _levelUpButton = ButtonAt(*this, "LevelUpButton", "", {110.0f, kHeaderRowY + 50.0f}, {520.0f, 140.0f});
  // UpdateUI writes the cost into the button's own caption, so ButtonAt must supply a Label child
  // of this name.
  _levelUpCostLabel = dynamic_cast<eng::Label*>(_levelUpButton->FindChild("Caption"));
  // The caption is narrowed by 130 and shifted by 45 to make room for the coin icon at -170.
  _levelUpCostLabel->Rect().sizeDelta = {-130.0f, -18.0f};
  _levelUpCostLabel->Rect().anchoredPosition = {45.0f, 0.0f};
  _levelUpCostLabel->SetFontSize(52.0f);
  auto* costIcon = ImageAt(*_levelUpButton, "CostIcon", "Textures/UI/CoinIcon", {0.0f, 70.0f}, {64.0f, 64.0f});
  costIcon->Rect().anchoredPosition = {-170.0f, 70.0f};
  _costIcon = costIcon;
  _levelUpButton->OnClick.Subscribe([this] { OnLevelUpButtonPressed(); });

  auto* rule = AddChild<eng::Image>("HeaderRule");
  rule->Rect().anchorMin = rule->Rect().anchorMax = {0.5f, 0.0f};
  rule->Rect().anchoredPosition = {0.0f, kContentTop - 18.0f};
  rule->Rect().sizeDelta = {940.0f, 4.0f};
  rule->SetColor(kGold.WithAlpha(0.45f));
  rule->SetRaycastTarget(false);

  // Pivot and anchor both lie at y 0, so a child anchored there and placed at y 200 stands 610
  // from the panel's own edge.
  _content = AddChild<eng::Node>("Content");
  _content->Rect().anchorMin = _content->Rect().anchorMax = {0.5f, 0.0f};
  _content->Rect().pivot = {0.5f, 0.0f};
  _content->Rect().anchoredPosition = {0.0f, kContentTop};
  _content->Rect().sizeDelta = {1040.0f, kContentHeight};

  // The level-up show: sparks around the badge and two plumes of fire above and below.
  _particle = AddChild<eng::ParticleSystem>("LevelUpParticle");
  _particle->SetTexture("Textures/UI/Particles/Spark");
  _particle->Rect().anchorMin = _particle->Rect().anchorMax = {0.5f, 0.0f};
  _particle->Rect().anchoredPosition = {kBadgeX, kHeaderRowY};
  auto& sparks = _particle->Settings();
  sparks.duration = 0.6f;
  sparks.burst = 40;
  sparks.emissionRate = 30.0f;
  sparks.lifetimeMin = 0.6f;
  sparks.lifetimeMax = 1.1f;
  sparks.speedMin = 180.0f;
  sparks.speedMax = 420.0f;
  sparks.sizeMin = 18.0f;
  sparks.sizeMax = 36.0f;
  sparks.shapeRadius = 90.0f;
  _levelUpFireballTopParticle = Fireball(*this, "LevelUpFireballTopParticle", kHeaderRowY - 90.0f, -90.0f);
  _levelUpFireballBotParticle = Fireball(*this, "LevelUpFireballBotParticle", kHeaderRowY + 90.0f, 90.0f);

  _levelUpAnimator = AddChild<eng::Animator>("LevelUpAnimator");
  _levelUpAnimator->SetTarget(_buildingLevelBg);
  _levelUpAnimator->AddClip(kLevelUpTrigger, [](eng::Node& badge) {
    // Each run starts upright at scale 1. The turn is relative, so a run begun while the badge was
    // half turned would otherwise end tilted.
    badge.Rect().localScale = {1.0f, 1.0f};
    badge.Rect().rotation = 0.0f;
    // The shrink waits 0.25 s, the length of the growth, and ends at 0.7 s, just after the turn's
    // 0.6 s.
    return std::vector<eng::Tween>{
        eng::Tween::Scale(&badge, 1.35f, 0.25f).Ease(eng::Ease::OutQuad).Realtime(true),
        eng::Tween::Rotate(&badge, 360.0f, 0.6f).Relative(true).Ease(eng::Ease::OutCirc).Realtime(true),
        eng::Tween::Scale(&badge, 1.0f, 0.45f).Delay(0.25f).Ease(eng::Ease::OutBack).Realtime(true),
    };
  });
}

TownBuilding::~TownBuilding() = default;

// Without a Persistent the panel acts as a level 1 building with 0 coins.
int TownBuilding::Level() const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? persistent->GetBuildingLevel(_buildingType) : 1;
}

int TownBuilding::LevelUpCost() const { return TownPrices::LevelUpCost(Level()); }

int TownBuilding::PlayerCoins() const {
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? persistent->Data().D_Player.D_PlayerCoins : 0;
}

// Coins may have changed while the panel was closed, so each opening redraws it.
void TownBuilding::Open() {
  SetActive(true);
  UpdateUI();
}

void TownBuilding::OnLevelUpButtonPressed() {
  AudioEngine::Play(AudioEngine::Clips::Button);
  Persistent* persistent = Persistent::Instance();
  // At kMaxLevel there is no further step to buy, and the cost is not even looked up.
  if (persistent == nullptr || Level() >= kMaxLevel) return;
  // The cost belongs to the level being left. Read after the increase, LevelUpCost would be asked
  // about the following step.
  const int cost = LevelUpCost();
  // Exactly enough will do: 500 coins pay a cost of 500.
  if (PlayerCoins() < cost) return;
  // The raise and the payment are one purchase and stay together in one Saving call.
  dungeon_links::Saving("Building level-up", [&] {
    persistent->IncreaseBuildingLevel(_buildingType);
    persistent->ChangeCoinsAmount(-cost, true);
  });
  eng::Log::Info("SHOP --- " + std::string(EnumName(_buildingType)) + " raised to level " + std::to_string(Level()));

  town_style::ShakeScale(_buildingLevelLabel, kShakeSeconds, kShakeStrength, kShakeVibrato, kShakeRandomness);
  // Level() already gives the new level here, so the effects take its colour.
  const eng::Color color = town_style::LevelColor(Level());
  for (eng::ParticleSystem* fx : {_particle, _levelUpFireballTopParticle, _levelUpFireballBotParticle}) {
    fx->SetStartColor(color);
    fx->Play();
  }
  _levelUpAnimator->SetTrigger(kLevelUpTrigger);
  // The two plumes loop, so they need this stop after kFireballSeconds; the sparks are not stopped
  // here.
  eng::Tween::DelayedCall(this, kFireballSeconds, [this] {
    _levelUpFireballTopParticle->Stop();
    _levelUpFireballBotParticle->Stop();
  });
  // Reaches the derived override, so prices and limits in the content area follow the new level
  // too.
  UpdateUI();
}

void TownBuilding::UpdateUI() {
  const int level = Level();
  const int coins = PlayerCoins();
  _playerCoinsLabel->SetText(std::to_string(coins));
  _buildingLevelLabel->SetText(std::to_string(level));
  _buildingLevelBg->SetColor(town_style::LevelColor(level));
  // This branch returns early, so anything that must also be refreshed at the top level has to
  // come before it.
  if (level >= kMaxLevel) {
    _levelUpCostLabel->SetText("-");
    _levelUpCostLabel->SetColor(eng::Color::White());
    _levelUpDescriptionLabel->SetText(kMaxLevelReached);
    _costIcon->SetActive(false);
    return;
  }
  // Undoes the hiding in the branch above, since the node keeps its state between calls.
  _costIcon->SetActive(true);
  const int cost = TownPrices::LevelUpCost(level);
  _levelUpCostLabel->SetText(std::to_string(cost));
  // White whenever the player can pay: a strict comparison showed the price in
  // the missing-coins colour at exactly the coins needed.
  _levelUpCostLabel->SetColor(cost <= coins ? eng::Color::White() : town_style::MissingCoinsColor());
  _levelUpDescriptionLabel->SetText("Upgrade the " + std::string(EnumName(_buildingType)) + " building level");
}
