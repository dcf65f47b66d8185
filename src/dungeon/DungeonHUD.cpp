// What the floor's display does once it stands: the floor start, the refresh of
// its numbers, the player's life and potions, the stone and the effects. Its
// widgets are laid out in DungeonHUDLayout.cpp.
#include "dungeon/DungeonHUD.h"

#include <charconv>
#include <cmath>

#include "data/DepthEventDataRecord.h"
#include "data/TownItemsRoot.h"
#include "state/DepthEventsManager.h"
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
// EnlargeTiles waits kGrowWaitSeconds, then starts one cell every kGrowStaggerSeconds. With 25
// tiles the last one starts about 24 * 0.03 = 0.72 s after the first and needs another 0.1 s to
// finish.
constexpr float kGrowWaitSeconds = 1.5f;
constexpr float kGrowSeconds = 0.1f;
constexpr float kGrowStaggerSeconds = 0.03f;
constexpr float kCoinsPerSecond = 100.0f;

// The switch has no default, so a compiler can warn when a new dungeon type lacks a colour; a
// value outside the listed cases gets black.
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

// Fills two slots with the same object: one for callers that know DungeonHUD, one for those that
// only use the DungeonDisplayLink interface. The destructor clears both, so they must stay paired.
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
  // Build has to run before the subscription, because UpdateDungeonUI writes to the widgets as
  // soon as the event fires.
  Build();
  _verifiedHandle = Persistent::OnDataVerified.Subscribe([this] { UpdateDungeonUI(); });
  _verifiedBound = true;
}

void DungeonHUD::Start() {
  // The floor can't run without the game state, so a scene started without it goes back to the
  // menu. The return also leaves _listenedManager null, which tells OnDestroy that there are no
  // popup handlers to remove.
  if (Persistent::Instance() == nullptr) {
    eng::SceneManager::Instance().Load("MainMenuDungeon");
    return;
  }
  PopupsManager* manager = PopupsManager::Instance();
  if (manager == nullptr) return;
  // Remembers which manager the two handles belong to, since they mean nothing to another one.
  _listenedManager = manager;
  _openHandle = manager->PopupOpenEvent().Subscribe([this](BasePopup* popup) { OnPopupOpen(popup); });
  _closeHandle = manager->PopupCloseEvent().Subscribe([this](BasePopup* popup) { OnPopupClose(popup); });
}

void DungeonHUD::OnDestroy() {
  if (_verifiedBound) Persistent::OnDataVerified.Unsubscribe(_verifiedHandle);
  _verifiedBound = false;
  // The popup manager may have gone or been replaced before this node. Comparing it with the
  // current instance avoids calling through a stale pointer; in that case the handles are simply
  // dropped.
  if (_listenedManager != nullptr && PopupsManager::Instance() == _listenedManager) {
    _listenedManager->PopupOpenEvent().Unsubscribe(_openHandle);
    _listenedManager->PopupCloseEvent().Unsubscribe(_closeHandle);
  }
  _listenedManager = nullptr;
}

// ---- floor start ----

void DungeonHUD::Init() {
  StopStoneEffect();
  _redOverlay->SetOpacity(0.0f);
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;

  _depthLabel->SetText("Depth " + std::to_string(persistent->CurrentDepth()));
  const std::string dungeonName(EnumName(Dungeons::ConvertToIdentifier(Dungeons::CurrentDungeonType())));
  // If no texture is found, the background keeps its present picture and colour.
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
  // CurrentActiveEvent is dereferenced below, so this test must stay around it.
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

// Grows the board's cells to full scale one after another. The tile list is copied because the
// routine is suspended between cells and the engine's own list could change meanwhile; the cell is
// checked again right before its tween for the same reason.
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
    // No wait follows the last tile, so the routine ends as soon as its tween has started.
    if (i + 1 < tiles.size()) co_await eng::Wait(kGrowStaggerSeconds);
  }
}

// ---- refresh ----

std::string DungeonHUD::LifeText() const {
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::PainFree)) return {};
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr ? std::to_string(persistent->CurrentPlayerLife()) : std::string();
}

// Rereads the shown numbers from Persistent. It runs from Init, after a potion and whenever the
// data is verified, so it must tolerate being called often and, through the _lifeLabel test,
// before the widgets exist.
void DungeonHUD::UpdateDungeonUI() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr || _lifeLabel == nullptr) return;
  const PlayerData& player = persistent->Data().D_Player;
  _lifeLabel->SetText(LifeText());
  _potionLabel->SetText(std::to_string(player.D_PlayerPotions));
  _attackLabel->SetText(std::to_string(persistent->PlayerBonusedAttack()));
  _defenseLabel->SetText(std::to_string(persistent->PlayerBonusedDefense()));
  // The picture's name follows the attack alone: it is worked out again only when that changes.
  if (_swordAttack != player.D_PlayerAttack || _swordAskedFor.empty() || _swordIcon->GetTexture() != _swordShown) {
    std::string swordName = Persistent::SwordTextureName(player.D_PlayerAttack);
    // Two attack values can share one sword name; then only _swordAttack is updated. The texture
    // is fetched again if the name differs or something else has changed the icon.
    if (swordName != _swordAskedFor || _swordIcon->GetTexture() != _swordShown) {
      if (auto sword = dungeon_links::GetTexture(swordName, "Swords")) _swordIcon->SetTexture(sword);
      // The name is recorded even when no texture was found, so a missing picture is not looked up
      // on each refresh.
      _swordAskedFor = std::move(swordName);
      _swordShown = _swordIcon->GetTexture();
    }
    _swordAttack = player.D_PlayerAttack;
  }

  const std::string coins = std::to_string(player.D_PlayerCoins);
  // A label at "0" takes the amount at once, with no counting; this covers the first fill of a
  // floor.
  if (_coinsLabel->Text() == "0") {
    _coinsLabel->SetText(coins);
  } else if (_coinsLabel->Text() != coins) {
    // Stops a running count so that two routines never write the label together. The new one
    // starts from the number now shown, so the count goes on without a jump back.
    StopRoutine("CountUpToTarget");
    StartRoutine("CountUpToTarget", CountUpToTarget());
  }

  // The label of a revealed but uncollected treasure depends on the player's data, so it is set up
  // again with each refresh.
  if (DungeonEngine* engine = DungeonEngine::Instance()) {
    for (TreasureTile* treasure : engine->ListOfTreasureTiles()) {
      if (treasure->IsRevealed() && !treasure->Collected()) treasure->SetupMaxItemReachedLabel();
    }
  }
}

// Counts the coin label up to the player's coins at kCoinsPerSecond. From 40 to 100 the gap is 60,
// which takes about 0.6 s; from 40 to 150 the gap is 110, over the limit of 100, so the label
// jumps straight to 150. A label that isn't a whole number counts as 0.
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
    // The state and the coins are read again each frame, as both can change while the routine is
    // suspended; coins gained during the count simply move its end.
    persistent = Persistent::Instance();
    if (persistent == nullptr) co_return;
    const float coins = static_cast<float>(persistent->Data().D_Player.D_PlayerCoins);
    if (!(v < coins)) break;
    v += eng::Time::DeltaTime() * kCoinsPerSecond;
    if (v < 0.0f) v = 0.0f;
    // Clamping to the target keeps a long frame from showing more coins than the player has.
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
      // Cleared before closing, so that code run by the close already sees the player out of
      // combat. The local copy keeps the pointer for the call.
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
  // Ends a shake still running and puts the scale back to 1 before the next, so quick hits don't
  // build on a half-shaken size.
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
  // Restarts the flash at full opacity, so a second hit during the fade is as visible as the
  // first. A critical hit fades over 1.5 s, others over 0.5 s.
  eng::Tween::Kill(_redOverlay);
  _redOverlay->SetOpacity(1.0f);
  eng::Tween::Fade(_redOverlay, 0.0f, criticalDamage ? 1.5f : 0.5f);
  eng::Tween::Kill(_content, true);
  // The shake works from the current position, so the content goes back to the origin first;
  // otherwise repeated hits could push it off centre.
  _content->Rect().anchoredPosition = {0.0f, 0.0f};
  eng::Tween::ShakePosition(_content, kShakeSeconds, 18.0f, 20);
}

float DungeonHUD::LifeLossOverlayOpacity() const { return _redOverlay != nullptr ? _redOverlay->Opacity() : 0.0f; }

void DungeonHUD::OnPotionButtonPressed() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  const PlayerData& player = persistent->Data().D_Player;
  // At full life or without potions the press does nothing, and no potion is used up.
  if (persistent->CurrentPlayerLife() >= player.D_PlayerBaseLife || player.D_PlayerPotions <= 0) return;
  bool spoiled = false;
  if (DepthEventsManager::IsEventActive(DepthEventDataIdentifier::SpoiledPotions)) {
    // Rolls of 0 to 32 spoil the potion; 33 and above leave it good.
    spoiled = eng::Random::Shared().Range(0, 99) <= 32;
  }
  if (spoiled) {
    // A spoiled potion takes as much life as a good one gives. It goes through DamagePlayer so
    // that it can kill, and the potion is still removed afterwards.
    DamagePlayer(persistent->PotionPower(), false);
  } else {
    dungeon_links::PlayClip(AudioEngine::Clips::DrinkPotion);
    persistent->AddLife(persistent->PotionPower());
    if (!_potionEffectPlaying) {
      _potionEffectPlaying = true;
      PlayBurst(_potionHealingEffect);
      // The flag lasts 0.8 s, the length of the burst's fade, so another potion drunk meanwhile
      // heals without restarting the effect. The call is queued after PlayBurst, which begins by
      // killing the tweens on this same node.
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
    // The second argument tells the popup whether it is opened during a fight.
    popups->OpenPopup(PopupsTypes::ScrollsPopup, _openEnemyPopup != nullptr);
  }
}

void DungeonHUD::ActivatePortalStone() {
  // Stays set while popups hide the effect; OnPopupClose reads it to decide whether to bring the
  // effect back.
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
  // The pulse swings between scale 0.8 and 1.1 and has no end of its own; StopStoneEffect has to
  // kill it.
  eng::Tween::Scale(_stoneEffect, 1.1f, 0.9f).Ease(eng::Ease::InOutSine).Loops(-1, eng::LoopType::Yoyo);
}

void DungeonHUD::StopStoneEffect() {
  _stoneEffectPlaying = false;
  if (_stoneEffect == nullptr) return;
  eng::Tween::Kill(_stoneEffect);
  _stoneEffect->SetActive(false);
}

// Hides the stone effect while a popup is open but leaves _portalStoneActive alone.
void DungeonHUD::OnPopupOpen(BasePopup*) { StopStoneEffect(); }

void DungeonHUD::OnPopupClose(BasePopup*) {
  PopupsManager* manager = PopupsManager::Instance();
  // With several popups stacked, the effect returns only once the last has left OpenPopups.
  if (manager != nullptr && manager->OpenPopups().empty() && _portalStoneActive) PlayStoneEffect();
}

// One-shot effect: grows from scale 0.5 to 1.2 in 0.6 s while fading out over 0.8 s, then switches
// itself off. Tweens left from an earlier burst are killed first, so their completion can't hide
// the new one.
void DungeonHUD::PlayBurst(eng::Image* effect) {
  if (effect == nullptr) return;
  eng::Tween::Kill(effect);
  effect->SetActive(true);
  effect->SetOpacity(1.0f);
  effect->Rect().localScale = {0.5f, 0.5f};
  eng::Tween::Scale(effect, 1.2f, 0.6f).Ease(eng::Ease::OutQuad);
  eng::Tween::Fade(effect, 0.0f, 0.8f).Ease(eng::Ease::InQuad).OnComplete([effect] { effect->SetActive(false); });
}

// Adds no life itself: the label shows what Persistent holds, so the healing must be applied
// before this call. During a fight the event lets the fight's screen play its own effect too.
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
// The null test gives "not blocked" before the widgets are built, whereas the two setters above
// need the blocker to exist.
bool DungeonHUD::IsInputBlocked() const { return _inputBlocker != nullptr && _inputBlocker->ActiveSelf(); }

void DungeonHUD::DimGlobalLight() {
  // The flag is what IsGlobalLightOn reports; it is kept apart from the light's intensity, so the
  // two must be changed together.
  _globalLightOn = false;
  _globalLight->SetIntensity(0.0f);
}

void DungeonHUD::SetBottomBarVisibility(bool visible) { _bottomBar->SetActive(visible); }
bool DungeonHUD::IsBottomBarVisible() const { return _bottomBar != nullptr && _bottomBar->ActiveSelf(); }
