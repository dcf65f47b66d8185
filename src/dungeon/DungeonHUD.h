#pragma once
// The display of a floor around the board (depth, coins, life, potions, attack,
// defence, the depth-event, scrolls, portal-stone and settings buttons, the
// full-screen effects) and the one place where the player loses life on a floor:
// every damage goes through DamagePlayer, which is where death is detected.

#include <memory>
#include <string>

#include "dungeon/DungeonDisplayLink.h"
#include "dungeon/DungeonEngine.h"
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Texture.h"

namespace eng {
class Button;
class Image;
class Label;
class Light2D;
}  // namespace eng
class BasePopup;
class DungeonDifficultyMarker;
class FloorDecor;
class PopupsManager;

class DungeonHUD : public eng::Node, public DungeonDisplayLink {
 public:
  DungeonHUD();
  ~DungeonHUD() override;

  static DungeonHUD* Instance();

  void Init() override;
  void UpdateDungeonUI() override;
  void DamagePlayer(int damage, bool crit) override;
  void HealPlayer(int healAmount);
  void OnPotionButtonPressed();
  void OnScrollsPopupButtonPressed();
  void ActivatePortalStone() override;
  void ShowLifeLossOverlay(bool criticalDamage);
  void UpdatePlayerDefenseWithAnimation();
  void EnableInputBlocker();
  void DisableInputBlocker();
  // The blocker element; the scene lifts it above the dialogs so that it swallows
  // their taps too.
  eng::Node* InputBlocker() const;
  void DimGlobalLight() override;
  void SetBottomBarVisibility(bool visible);
  void PlayScrollHealingEffect();
  void PlayScrollStrenghtAttackParticle();
  void PlayScrollStrenghtDefenseParticle();

  // The open fight, or nullptr: set by the enemy tile, cleared by the fight when
  // it closes. Being in combat means this is set.
  BasePopup* OpenEnemyPopup() const { return _openEnemyPopup; }
  void SetOpenEnemyPopup(BasePopup* popup) override { _openEnemyPopup = popup; }
  bool InCombat() const { return _openEnemyPopup != nullptr; }

  // What the fight's screen adds while it is open (it subscribes on opening).
  eng::Event<> CombatCriticalHit;
  eng::Event<> CombatHealingEffect;
  eng::Event<> CombatStrengthAttackEffect;
  eng::Event<> CombatStrengthDefenseEffect;

  bool PortalStoneActive() const { return _portalStoneActive; }
  bool IsStoneEffectPlaying() const { return _stoneEffectPlaying; }
  bool IsInputBlocked() const;
  bool IsGlobalLightOn() const { return _globalLightOn; }
  eng::Light2D* GlobalLight() const { return _globalLight; }
  FloorDecor* Decor() const { return _decor; }
  bool IsBottomBarVisible() const;
  float LifeLossOverlayOpacity() const;

  eng::Image* Fireball1() const { return _fireball1; }
  eng::Image* Fireball2() const { return _fireball2; }
  // The container the floor generator lays the cells out in.
  eng::Node* Board() const { return _board; }

  eng::Label* DepthLabel() const { return _depthLabel; }
  eng::Label* CoinsLabel() const { return _coinsLabel; }
  eng::Label* LifeLabel() const { return _lifeLabel; }
  eng::Label* PotionLabel() const { return _potionLabel; }
  eng::Label* AttackLabel() const { return _attackLabel; }
  eng::Label* DefenseLabel() const { return _defenseLabel; }
  eng::Button* DepthEventButton() const { return _depthEventButton; }
  eng::Image* SwordIcon() const { return _swordIcon; }
  DungeonDifficultyMarker* DifficultyMarker() const { return _difficultyMarker; }

  static constexpr float kTopBarHeight = 190.0f;
  static constexpr float kBottomBarHeight = 200.0f;
  static constexpr float kBoardTop = DungeonEngine::kBoardTop;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  void Build();
  void BuildTopBar(eng::Node& content);
  void BuildBottomBar(eng::Node& content);
  void UpdatePlayerHealthWithAnimation();
  void OnPopupOpen(BasePopup* popup);
  void OnPopupClose(BasePopup* popup);
  void PlayStoneEffect();
  void StopStoneEffect();
  void PlayBurst(eng::Image* effect);
  eng::Routine CountUpToTarget();
  eng::Routine EnlargeTiles();
  std::string LifeText() const;

  BasePopup* _openEnemyPopup = nullptr;
  bool _portalStoneActive = false;
  bool _stoneEffectPlaying = false;
  bool _globalLightOn = true;

  eng::Image* _background = nullptr;
  FloorDecor* _decor = nullptr;
  eng::Node* _wispLayer = nullptr;
  eng::Node* _content = nullptr;
  eng::Node* _topBar = nullptr;
  eng::Node* _bottomBar = nullptr;
  eng::Node* _board = nullptr;
  eng::Node* _lifeBox = nullptr;
  eng::Label* _depthLabel = nullptr;
  eng::Label* _coinsLabel = nullptr;
  eng::Label* _lifeLabel = nullptr;
  eng::Label* _potionLabel = nullptr;
  eng::Label* _attackLabel = nullptr;
  eng::Label* _defenseLabel = nullptr;
  eng::Image* _swordIcon = nullptr;
  // The sword picture last asked for and what the icon then showed: the same
  // sword on an unchanged icon needs no asking again.
  std::string _swordAskedFor;
  int _swordAttack = 0;  // the attack _swordAskedFor was named for
  std::shared_ptr<eng::Texture> _swordShown;
  eng::Image* _depthEventIcon = nullptr;
  eng::Button* _depthEventButton = nullptr;
  eng::Button* _settingsButton = nullptr;
  eng::Button* _potionButton = nullptr;
  eng::Button* _attackButton = nullptr;
  eng::Button* _defenseButton = nullptr;
  eng::Button* _scrollsButton = nullptr;
  eng::Button* _portalStoneButton = nullptr;
  eng::Image* _redOverlay = nullptr;
  eng::Light2D* _globalLight = nullptr;
  eng::Image* _inputBlocker = nullptr;
  eng::Image* _stoneEffect = nullptr;
  eng::Image* _scrollHealingEffect = nullptr;
  eng::Image* _potionHealingEffect = nullptr;
  eng::Image* _strengthAttackEffect = nullptr;
  eng::Image* _strengthDefenseEffect = nullptr;
  eng::Image* _fireball1 = nullptr;
  eng::Image* _fireball2 = nullptr;
  DungeonDifficultyMarker* _difficultyMarker = nullptr;
  bool _potionEffectPlaying = false;

  PopupsManager* _listenedManager = nullptr;
  eng::Event<BasePopup*>::Handle _openHandle{};
  eng::Event<BasePopup*>::Handle _closeHandle{};
  eng::Event<>::Handle _verifiedHandle{};
  bool _verifiedBound = false;
};
