#pragma once
// The fight against the enemy of one cell: a dialog opened by the enemy tile
// with itself as the extra data. Player and enemy take turns; on the enemy's
// turn it performs the attack it showed during the player's turn. The fight
// ends when the enemy dies (death mark, then the dialog closes itself), when
// the player dies (the display closes it and opens the death dialog), or when
// the player leaves through the close button (the enemy keeps its life).
//
// Being in combat means the display's OpenEnemyPopup is set: the tile sets it,
// this dialog clears it when it closes.
//
// The rules and the state of the fight live here; the screen (EnemyPopupUI) is
// attached by the template's screen maker and hears of every change through
// CombatView, so no widget header is included here.

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "data/Identifiers.h"
#include "engine/core/Event.h"
#include "engine/scene/Routine.h"
#include "ui/popups/BasePopup.h"

namespace eng {
class Button;
class Node;
}  // namespace eng
class CombatView;
class EnemyPopupUI;
class EnemySkills;
class EnemyTile;

// Carries the damage of one hit (0 for a hit that missed).
using AttackEvent = eng::Event<int>;

class EnemyPopup : public BasePopup {
 public:
  enum class ETurn : int { Player = 0, Enemy = 1 };

  // Builds the screen into a new fight; it calls AttachScreen.
  using ScreenMaker = std::function<void(EnemyPopup&)>;
  // The parts of the screen the fight keeps: the view it tells, the skills'
  // node and the widgets tests and the display reach through the fight.
  struct ScreenParts {
    EnemyPopupUI* ui = nullptr;
    CombatView* view = nullptr;
    EnemySkills* skills = nullptr;
    eng::Node* skullContainer = nullptr;
    eng::Button* scrollsButton = nullptr;
    eng::Button* attackButton = nullptr;
    eng::Button* defenseButton = nullptr;
    eng::Button* potionsButton = nullptr;
    eng::Button* tonicsButton = nullptr;
    eng::Button* debuffInfoButton = nullptr;
    eng::Button* enemyInfoButton = nullptr;
    eng::Button* passTurnButton = nullptr;
    eng::Button* closeButton = nullptr;
  };

  explicit EnemyPopup(const ScreenMaker& makeScreen);
  ~EnemyPopup() override;

  // Registers the fight as the template of PopupsTypes::EnemyPopup, each one
  // with the screen `makeScreen` builds (EnemyPopupUI::RegisterTemplate).
  static void RegisterTemplate(ScreenMaker makeScreen);
  void AttachScreen(const ScreenParts& parts);

  void Open(const std::any& extraData) override;
  // Stops the turns, leaves combat, brings the display's bottom bar back and
  // plays the base closing. A second call does nothing.
  void CloseAndDestroy() override;

  // ---- buttons ----
  // The scrolls open only on the player's accepted turn (see the source).
  void OnScrollsButtonPressed();
  void OnAttackButtonPressed();
  void OnDefenseButtonPressed();
  void OnPotionButtonPressed();
  void OnTonicsButtonPressed();
  void OnPassTurnButtonPressed();

  // ---- the rules, also used by the combat spells ----
  // One player hit (attack, fire and vampirism spells); `stun` has no effect.
  void HitEnemy(int extraDamage, bool stun);
  // The enemy's prepared attack.
  void HitPlayer();
  void PrepareUpcomingAttack();
  // Ice spell: the enemy loses this many of its coming turns.
  void SetEnemySkipTurnsCount(int amountOfTurns);
  // A cast ends the player's turn half a second later; until then attack,
  // shield, pass and the scrolls are refused, so no second turn can start.
  // Outside the player's turn a cast ends no turn.
  void EndTurnAfterScrollCast();
  void AddToLoot(TreasureDataIdentifier type, int amount);
  void RemoveEnemyArmor();

  void HideBattleButtons();
  void NormaliseBattleButtons();
  void ExpandBattleButtons();

  // ---- state ----
  ETurn _currentTurn = ETurn::Player;
  AttackEvent EnemyHitPlayerEvent;
  AttackEvent PlayerHitEnemyEvent;

  ETurn CurrentTurn() const { return _currentTurn; }
  EnemyTile* GetEnemyTile() const { return _tile; }
  EnemyPopupUI* UI() const { return _UI; }
  // The screen as the rules see it; nullptr before a screen is attached.
  CombatView* View() const { return _view; }
  EnemySkills* GetEnemySkills() const { return _enemySkills; }
  // The player's attack less the disease weakness; never below 1.
  int CurrentWeaponValue() const;
  // The enemy's chance to wear the shield down; talent 8 halves it (at least 1).
  static int ShieldWearChance(int chanceToDamageDefense, bool sturdyShield);
  int CoinsLoot() const { return _coinsLoot; }
  int ShieldCooldown() const { return _shieldCooldown; }
  int PreparedAttackValue() const { return _preparedAttackValue; }
  int EnemySkipTurnsInCombat() const { return _enemySkipTurnsInCombat; }
  bool DeathAnimPlayed() const { return _deathAnimPlayed; }
  bool ScrollCastPending() const { return _scrollCastPending; }

  eng::Node* SkullContainer() const { return _skullContainer; }
  eng::Button* ScrollsPopupButton() const { return _scrollsPopupButton; }
  eng::Button* AttackButton() const { return _attackButton; }
  eng::Button* DefenseButton() const { return _defenseButton; }
  eng::Button* PotionsButton() const { return _potionsButton; }
  eng::Button* TonicsButton() const { return _tonicsButton; }
  eng::Button* DebuffInfoButton() const { return _debuffInfoButton; }
  eng::Button* EnemyInfoPanelButton() const { return _enemyInfoPanelButton; }
  eng::Button* PassTurnButton() const { return _passTurnButton; }

  // Seconds of the turn routine's two waits, of the post-cast delay and of the
  // tutorial's delay.
  static constexpr float kTurnHalfWaitSeconds = 0.25f;
  static constexpr float kScrollCastDelaySeconds = 0.5f;
  static constexpr float kTutorialDelaySeconds = 0.4f;
  static constexpr float kDeathMarkSeconds = 0.3f;
  static constexpr float kButtonResizeSeconds = 0.1f;
  static constexpr int kShieldCooldownTurns = 3;

  // The player's turn has come and its routine has run: attack, shield and
  // pass are taken now (before, they are refused).
  bool PlayerTurnAccepted() const;

 protected:
  void Awake() override;
  void OnDestroy() override;
  void Update(float dt) override;
  void OnCloseFinished() override;

 private:
  void SetWhoIsStarting();
  void SwitchTurnAndContinueBattle();
  eng::Routine ContinueBattle();
  eng::Routine Delay();
  void ResizeBattleButtons(float scale);
  bool FightUnderWay() const;

  EnemyPopupUI* _UI = nullptr;
  CombatView* _view = nullptr;
  EnemySkills* _enemySkills = nullptr;
  eng::Node* _skullContainer = nullptr;
  eng::Button* _scrollsPopupButton = nullptr;
  eng::Button* _attackButton = nullptr;
  eng::Button* _defenseButton = nullptr;
  eng::Button* _potionsButton = nullptr;
  eng::Button* _tonicsButton = nullptr;
  eng::Button* _debuffInfoButton = nullptr;
  eng::Button* _enemyInfoPanelButton = nullptr;
  eng::Button* _passTurnButton = nullptr;

  int _coinsLoot = 0;
  EnemyTile* _tile = nullptr;
  bool _deathAnimPlayed = false;
  int _shieldCooldown = 0;
  int _preparedAttackValue = 0;
  int _enemySkipTurnsInCombat = 0;
  bool _scrollCastPending = false;
  // The running turn's routine has prepared it (see ContinueBattle).
  bool _turnReady = false;
  bool _openingDone = false;
  bool _closing = false;

  std::vector<eng::Subscription> _connections;
};
