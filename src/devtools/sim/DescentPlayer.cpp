#include "devtools/sim/DescentPlayer.h"

#include <algorithm>

#include "combat/EnemyPopup.h"
#include "combat/EnemySkills.h"
#include "data/Identifiers.h"
#include "devtools/sim/PlayInvariants.h"
#include "dungeon/DungeonEngine.h"
#include "dungeon/DungeonHUD.h"
#include "dungeon/EnemyTile.h"
#include "dungeon/EntranceTile.h"
#include "dungeon/ExitTile.h"
#include "dungeon/QuestTile.h"
#include "dungeon/ScrollTile.h"
#include "dungeon/Tile.h"
#include "dungeon/TreasureTile.h"
#include "data/TriviaDataRecord.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "minigames/CardsMatchPopup.h"
#include "minigames/TapTapPopup.h"
#include "minigames/TapTapTile.h"
#include "minigames/TriviaPopup.h"
#include "scrolls/ScrollsManager.h"
#include "scrolls/ScrollsPopup.h"
#include "state/Persistent.h"
#include "ui/popups/BossKillPopup.h"
#include "ui/popups/DeathPopup.h"
#include "ui/popups/DepthEventPopup.h"
#include "ui/popups/ExitPopup.h"
#include "ui/popups/MessagePopup.h"
#include "ui/popups/PopupsManager.h"
#include "ui/popups/PortalPopup.h"

namespace {

// A floor on which the player finds nothing to do for this many decisions is a
// fault of the game or of the player model: it is reported, never waited out.
constexpr int kIdleLimit = 400;
// A whole descent never lasts this long in game time.
constexpr float kDescentSecondsLimit = 4.0f * 3600.0f;
// A fight that has gone on this many of the player's turns is going nowhere (a
// draining enemy healing what the sword takes): the player walks away from it.
constexpr int kHopelessFightTurns = 120;
// Dialogs open with an animation; a player waits for it before pressing.
constexpr float kDialogSettleSeconds = 0.3f;

bool InDungeonScene() { return eng::SceneManager::Instance().CurrentName() == std::string_view("Dungeon"); }

ScrollDataIdentifier Kind(int kind) { return static_cast<ScrollDataIdentifier>(kind); }

// The cell classes that hold loot. They are siblings: the first that matches settles it.
enum CellKind : int { kNoLoot, kTreasure, kScroll, kQuest };

int ClassifyCell(const Tile& tile) {
  if (dynamic_cast<const TreasureTile*>(&tile) != nullptr) return kTreasure;
  if (dynamic_cast<const ScrollTile*>(&tile) != nullptr) return kScroll;
  if (dynamic_cast<const QuestTile*>(&tile) != nullptr) return kQuest;
  return kNoLoot;
}

// The dialogs the player answers, in the order they are told apart.
enum DialogKind : int {
  kOtherDialog,
  kFightDialog,
  kDeathDialog,
  kBossKillDialog,
  kStairsDialog,
  kPortalDialog,
  kMessageDialog,
  kQuestDialog,
  kScrollsDialog,
};

// The quests' minigames, told apart for the player's way of playing each.
enum QuestKind : int { kOtherQuest, kTriviaQuest, kCardsQuest, kTapsQuest };

int ClassifyQuest(const BasePopup& popup) {
  if (dynamic_cast<const TriviaPopup*>(&popup) != nullptr) return kTriviaQuest;
  if (dynamic_cast<const CardsMatchPopup*>(&popup) != nullptr) return kCardsQuest;
  if (dynamic_cast<const TapTapPopup*>(&popup) != nullptr) return kTapsQuest;
  return kOtherQuest;
}

int ClassifyDialog(const BasePopup& popup) {
  if (dynamic_cast<const EnemyPopup*>(&popup) != nullptr) return kFightDialog;
  if (dynamic_cast<const DeathPopup*>(&popup) != nullptr) return kDeathDialog;
  if (dynamic_cast<const BossKillPopup*>(&popup) != nullptr) return kBossKillDialog;
  if (dynamic_cast<const ExitPopup*>(&popup) != nullptr) return kStairsDialog;
  if (dynamic_cast<const PortalPopup*>(&popup) != nullptr) return kPortalDialog;
  if (dynamic_cast<const MessagePopup*>(&popup) != nullptr) return kMessageDialog;
  if (dynamic_cast<const TriviaPopup*>(&popup) != nullptr || dynamic_cast<const CardsMatchPopup*>(&popup) != nullptr ||
      dynamic_cast<const TapTapPopup*>(&popup) != nullptr) {
    return kQuestDialog;
  }
  if (dynamic_cast<const ScrollsPopup*>(&popup) != nullptr) return kScrollsDialog;
  return kOtherDialog;
}

}  // namespace

DescentPlayer::DescentPlayer(const SimSettings& settings, std::mt19937& rng, PlayInvariants& invariants,
                             std::function<void(float)> advance)
    : _settings(settings), _rng(rng), _invariants(invariants), _advance(std::move(advance)) {}

const char* DescentPlayer::EndName(End end) {
  switch (end) {
    case End::Died: return "died";
    case End::Left: return "left";
    case End::BossKilled: return "boss";
    case End::Stuck: return "stuck";
  }
  return "?";
}

bool DescentPlayer::Chance(double p) { return std::uniform_real_distribution<double>(0.0, 1.0)(_rng) < p; }

int DescentPlayer::BaseLife() const { return Persistent::Instance()->Data().D_Player.D_PlayerBaseLife; }

// Life the player can count on: what is left plus every potion carried.
int DescentPlayer::Reserve() const {
  Persistent* game = Persistent::Instance();
  return game->CurrentPlayerLife() + game->Data().D_Player.D_PlayerPotions * game->PotionPower();
}

bool DescentPlayer::Press(eng::Button* button) {
  if (button == nullptr || !button->IsActiveInHierarchy() || !button->IsInteractable()) return false;
  button->OnTap();
  return true;
}

DescentPlayer::Result DescentPlayer::Play(Dungeons::DungeonType dungeon, bool experienced) {
  Persistent* game = Persistent::Instance();
  _experienced = experienced;
  _result = Result{};
  _done = false;
  _wantExit = _wantPortal = false;
  _floorDepth = 0;
  _result.dungeon = dungeon;
  game->SelectDungeonType(dungeon);
  _result.difficulty = game->GetDungeonDifficulty(dungeon);
  _result.coinsBefore = game->Data().D_Player.D_PlayerCoins;
  const int portal = game->GetDungeonData(dungeon)->D_PortalDepth;
  _result.startDepth = portal > 1 ? portal : 1;
  _result.endDepth = _result.startDepth;
  // The entrance dialog's confirm.
  game->EnterDungeon(Persistent::Scenes::Dungeon);

  bool entered = false;
  while (!_done) {
    _advance(_settings.thinkSeconds);
    _result.gameSeconds += _settings.thinkSeconds;
    if (InDungeonScene()) entered = true;
    if (entered && !InDungeonScene()) {
      _done = true;
      break;
    }
    if (_result.gameSeconds > kDescentSecondsLimit) {
      _result.stall = "ran past " + std::to_string(static_cast<int>(kDescentSecondsLimit)) + " s of game time at depth " +
                      std::to_string(game->CurrentDepth());
      _result.end = End::Stuck;
      game->ExitDungeon();
      for (int i = 0; i < 20 && InDungeonScene(); ++i) _advance(_settings.tickSeconds);
      break;
    }
    if (!InDungeonScene()) continue;
    if (Step()) {
      _idleSteps = 0;
    } else if (++_idleSteps > kIdleLimit) {
      _result.stall = "nothing to do at depth " + std::to_string(game->CurrentDepth());
      _result.end = End::Stuck;
      // Out the way a player would go, so the career can go on.
      game->ExitDungeon();
      _idleSteps = 0;
      _wantExit = false;
    }
  }
  _result.coinsAfter = game->Data().D_Player.D_PlayerCoins;
  return _result;
}

bool DescentPlayer::Step() {
  Persistent* game = Persistent::Instance();
  DungeonEngine* engine = DungeonEngine::Instance();
  DungeonHUD* hud = DungeonHUD::Instance();
  PopupsManager* popups = PopupsManager::Instance();
  if (engine == nullptr || hud == nullptr || popups == nullptr || !engine->IsBuilt()) return false;

  if (game->CurrentDepth() != _floorDepth) {
    _floorDepth = game->CurrentDepth();
    _result.endDepth = _floorDepth;
    _portalTried = false;
    _tappedOnce.clear();
    _avoided.clear();
  }
  _invariants.CheckBoard(*engine);
  _invariants.CheckDescent(*game);

  // A fight counts its turns from its first one: once no fight dialog is open the
  // next is a new fight, even where the reused dialog and a new floor's enemy sit
  // at the addresses the last ones had (a run must not hang on where memory lies).
  const auto& open = popups->OpenPopups();
  if (std::none_of(open.begin(), open.end(),
                   [&](BasePopup* p) { return _dialogKinds.Of(*p, ClassifyDialog) == kFightDialog; })) {
    _fight = nullptr;
    _fightEnemy = nullptr;
  }
  if (!open.empty()) return HandlePopup(open.back());
  if (hud->IsInputBlocked()) return false;
  return BoardMove();
}

bool DescentPlayer::HandlePopup(BasePopup* popup) {
  Persistent* game = Persistent::Instance();
  if (!popup->IsOpen()) return false;
  switch (_dialogKinds.Of(*popup, ClassifyDialog)) {
    case kFightDialog: return Fight(static_cast<EnemyPopup*>(popup));
    case kDeathDialog: {
      auto* death = static_cast<DeathPopup*>(popup);
      _advance(kDialogSettleSeconds);
      if (Press(death->ResurrectButton())) {
        ++_result.secondChances;
        return true;
      }
      _result.end = End::Died;
      _result.endDepth = game->CurrentDepth();
      return Press(death->MainMenuButton());
    }
    case kBossKillDialog: {
      auto* boss = static_cast<BossKillPopup*>(popup);
      _advance(kDialogSettleSeconds);
      _result.end = End::BossKilled;
      _result.endDepth = game->CurrentDepth();
      return Press(boss->ExitDungeonButton());
    }
    case kStairsDialog: {
      auto* stairs = static_cast<ExitPopup*>(popup);
      _advance(kDialogSettleSeconds);
      return Press(stairs->ExitButton());
    }
    case kPortalDialog: {
      auto* portal = static_cast<PortalPopup*>(popup);
      _advance(kDialogSettleSeconds);
      if (_wantPortal && portal->ConfirmationPopup() == nullptr && Press(portal->StoneButton())) return true;
      _wantPortal = false;
      portal->CloseAndDestroy();
      return true;
    }
    case kMessageDialog: {
      auto* message = static_cast<MessagePopup*>(popup);
      _advance(kDialogSettleSeconds);
      if ((_wantExit || _wantPortal) && message->ConfirmButton()->IsActiveInHierarchy()) {
        if (_wantExit) {
          _result.end = End::Left;
          _result.endDepth = game->CurrentDepth();
        }
        _wantPortal = false;
        return Press(message->ConfirmButton());
      }
      // Notices (the first bomb, a blocked exit): read and closed.
      if (!Press(message->CancelButton())) message->CloseAndDestroy();
      return true;
    }
    case kQuestDialog: return PlayQuest(popup);
    case kScrollsDialog: {
      auto* scrolls = static_cast<ScrollsPopup*>(popup);
      // Opened by a cast decision; a cast closes it. One left open is closed.
      if (!scrolls->IsCasting()) scrolls->CloseAndDestroy();
      return true;
    }
    default: break;
  }
  // The depth event's notice and any other dialog: read and closed.
  _advance(kDialogSettleSeconds);
  popup->CloseAndDestroy();
  return true;
}

ScrollsPopup* DescentPlayer::OpenScrollsDialog() {
  const auto& open = PopupsManager::Instance()->OpenPopups();
  if (open.empty() || _dialogKinds.Of(*open.back(), ClassifyDialog) != kScrollsDialog) return nullptr;
  return static_cast<ScrollsPopup*>(open.back());
}

bool DescentPlayer::CastInFight(EnemyPopup* fight, int kind) {
  ScrollsManager* scrolls = ScrollsManager::Instance();
  if (scrolls == nullptr || scrolls->GetScrollCount(Kind(kind)) <= 0) return false;
  if (!Press(fight->ScrollsPopupButton())) return false;
  _advance(kDialogSettleSeconds);
  auto* dialog = OpenScrollsDialog();
  if (dialog == nullptr) return false;
  scrolls->SelectScroll(Kind(kind));
  if (!Press(dialog->CastScrollButton())) {
    dialog->CloseAndDestroy();
    return false;
  }
  return true;
}

bool DescentPlayer::Fight(EnemyPopup* fight) {
  Persistent* game = Persistent::Instance();
  EnemyTile* enemy = fight->GetEnemyTile();
  // Until the turn's routine has run (the enemy's answer prepared), the fight's
  // buttons refuse every action: the fight is moving on by itself.
  if (!fight->PlayerTurnAccepted() || fight->DeathAnimPlayed() || enemy == nullptr || !enemy->IsAlive()) {
    return true;
  }
  // The manager reopens one fight dialog for every enemy: the enemy tells the fights apart.
  if (fight != _fight || enemy != _fightEnemy) {
    _fight = fight;
    _fightEnemy = enemy;
    _fightTurns = 0;
  }
  if (++_fightTurns > kHopelessFightTurns && Press(fight->Xbutton())) {
    ++_result.fled;
    _avoided.push_back(enemy);
    return true;
  }
  const PlayerData& player = game->Data().D_Player;
  const int life = game->CurrentPlayerLife();
  const int base = player.D_PlayerBaseLife;
  const EnemySkills* skills = fight->GetEnemySkills();
  const int defence = game->PlayerBonusedDefense();
  const bool plainHit = skills == nullptr || skills->PreparedSkill() == EnemySkillsDataIdentifier::None;
  // What the coming blow may take, a critical hit counted in.
  const int threat = std::max(1, fight->PreparedAttackValue() * (plainHit ? 2 : 1) - defence);

  if (skills != nullptr && skills->CanRemove() && player.D_PlayerTonics > 0 &&
      (skills->SkillStack() >= 2 || skills->ActiveSkill() == EnemySkillsDataIdentifier::Trapper) &&
      Press(fight->TonicsButton())) {
    return true;
  }
  if (player.D_PlayerPotions > 0 && life < base && (life <= threat + 1 || life * 100 < base * 35) &&
      Press(fight->PotionsButton())) {
    return true;
  }
  // Scrolls: the boss gets everything that hurts or holds it; an ordinary enemy
  // only when the fight is going badly.
  const bool boss = enemy->IsBoss();
  const bool danger = life * 100 < base * 50 && threat * 3 >= life;
  if (boss || danger) {
    for (ScrollDataIdentifier kind : {ScrollDataIdentifier::Ice, ScrollDataIdentifier::Strenght,
                                      ScrollDataIdentifier::Fire, ScrollDataIdentifier::Vampirism,
                                      ScrollDataIdentifier::Gold}) {
      if (!boss && (kind == ScrollDataIdentifier::Gold || kind == ScrollDataIdentifier::Strenght)) continue;
      if (kind == ScrollDataIdentifier::Ice && fight->EnemySkipTurnsInCombat() > 0) continue;
      if (CastInFight(fight, static_cast<int>(kind))) return true;
    }
    if (life * 100 < base * 40 && CastInFight(fight, static_cast<int>(ScrollDataIdentifier::Healing))) return true;
  }
  if (fight->ShieldCooldown() == 0 && threat * 3 >= life && Press(fight->DefenseButton())) return true;
  if (Press(fight->AttackButton())) {
    return true;
  }
  return Press(fight->PassTurnButton());
}

bool DescentPlayer::PlayQuest(BasePopup* popup) {
  auto* quest = static_cast<MinigamePopup*>(popup);
  if (quest->IsClosing()) return true;
  if (!quest->HasStarted()) {
    _advance(kDialogSettleSeconds);
    ++_result.quests;
    _cardsSeen.clear();
    if (!Press(quest->StartGameButton())) quest->PressStart();
    return true;
  }
  if (quest->HasEnded()) {
    _advance(kDialogSettleSeconds);
    if (!Press(quest->CloseButton())) quest->CloseAndDestroy();
    return true;
  }
  const int kind = _questKinds.Of(*popup, ClassifyQuest);
  if (kind == kTriviaQuest) {
    auto* trivia = static_cast<TriviaPopup*>(popup);
    if (!trivia->TimerRunning() || trivia->TriviaData() == nullptr) return true;
    // Reading the question takes a moment.
    _advance(2.0f);
    const auto& options = trivia->TriviaData()->Options();
    const int correct = trivia->TriviaData()->CorrectOptionIndex();
    std::vector<int> right, wrong;
    for (int i = 0; i < TriviaPopup::kOptions; ++i) {
      const eng::Label* label = trivia->OptionLabel(i);
      const bool isRight = label != nullptr && correct >= 0 && correct < static_cast<int>(options.size()) &&
                           label->Text() == options[static_cast<std::size_t>(correct)];
      (isRight ? right : wrong).push_back(i);
    }
    const bool knows = Chance(_settings.questSkill) && !right.empty();
    const std::vector<int>& pool = knows || wrong.empty() ? right : wrong;
    if (pool.empty()) return true;
    trivia->CheckIfOptionChosenIsCorrect(pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(_rng)]);
    return true;
  }
  if (kind == kCardsQuest) {
    auto* cards = static_cast<CardsMatchPopup*>(popup);
    if (!cards->TimerRunning()) return true;
    const auto& deck = cards->GameCards();
    const auto& found = cards->MatchIds();
    // Faces already matched and slots already in mind, looked up per slot: the
    // pair search below asks them for every two open cards.
    std::vector<char> known(deck.size(), 0);
    for (int slot : _cardsSeen) {
      if (slot >= 0 && slot < static_cast<int>(deck.size())) known[static_cast<std::size_t>(slot)] = 1;
    }
    auto open = [&](int slot) {
      const std::string_view face = EnumName(deck[static_cast<std::size_t>(slot)]);
      return std::find(found.begin(), found.end(), face) == found.end();
    };
    std::vector<int> left;
    for (int slot = 0; slot < static_cast<int>(deck.size()); ++slot) {
      if (open(slot) && !cards->ShowsFace(slot)) left.push_back(slot);
    }
    if (left.size() < 2) return true;
    auto seen = [&](int slot) { return known[static_cast<std::size_t>(slot)] != 0; };
    auto remember = [&](int slot) {
      // A face is kept in mind with the player's skill.
      if (!seen(slot) && Chance(_settings.questSkill)) {
        _cardsSeen.push_back(slot);
        known[static_cast<std::size_t>(slot)] = 1;
      }
    };
    auto pick = [&](const std::vector<int>& from) {
      return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(_rng)];
    };
    auto face = [&](int slot) { return deck[static_cast<std::size_t>(slot)]; };
    // The usual way: a pair already known first; else a new card, then its
    // remembered match or another new card.
    int first = -1, second = -1;
    for (int a : left) {
      if (first >= 0) break;
      if (!seen(a)) continue;
      for (int b : left) {
        if (a != b && seen(b) && face(a) == face(b)) {
          first = a;
          second = b;
          break;
        }
      }
    }
    if (first < 0) {
      std::vector<int> unseen;
      for (int slot : left) {
        if (!seen(slot)) unseen.push_back(slot);
      }
      first = pick(unseen.empty() ? left : unseen);
      for (int slot : left) {
        if (slot != first && seen(slot) && face(slot) == face(first)) second = slot;
      }
      if (second < 0) {
        std::vector<int> rest;
        for (int slot : left) {
          if (slot != first && !seen(slot)) rest.push_back(slot);
        }
        if (rest.empty()) {
          for (int slot : left) {
            if (slot != first) rest.push_back(slot);
          }
        }
        second = pick(rest);
      }
    }
    // A deliberate tap on a card takes a human about 0.6 s.
    _advance(0.6f);
    cards->PickupAPuzzle(cards->CardButtons()[static_cast<std::size_t>(first)]);
    _advance(std::max(0.6f, CardsMatchPopup::kTurnSeconds));
    cards->PickupAPuzzle(cards->CardButtons()[static_cast<std::size_t>(second)]);
    remember(first);
    remember(second);
    // Looking at the pair and reaching for the next card.
    _advance(CardsMatchPopup::kCompareSeconds + CardsMatchPopup::kResultSeconds + 0.3f);
    return true;
  }
  if (kind == kTapsQuest) {
    auto* taps = static_cast<TapTapPopup*>(popup);
    if (taps->TimeIsUp()) return true;
    std::vector<TapTapTile*> treasures, skulls;
    for (TapTapTile* tile : taps->Tiles()) {
      const auto type = tile->TileType();
      if (type == TapTapPopup::ETapTileType::Skull) skulls.push_back(tile);
      if (type == TapTapPopup::ETapTileType::Coin || type == TapTapPopup::ETapTileType::Nugget ||
          type == TapTapPopup::ETapTileType::Gem) {
        treasures.push_back(tile);
      }
    }
    // A skilled tapper hits a treasure in time; a clumsy one sometimes a skull.
    if (!skulls.empty() && Chance((1.0 - _settings.questSkill) * 0.08)) {
      skulls.front()->OnTileButtonPressed();
    } else if (!treasures.empty() && Chance(_settings.questSkill)) {
      treasures[std::uniform_int_distribution<std::size_t>(0, treasures.size() - 1)(_rng)]->OnTileButtonPressed();
    }
    return true;
  }
  return true;
}

bool DescentPlayer::CastOnBoard(int kind) {
  ScrollsManager* scrolls = ScrollsManager::Instance();
  DungeonHUD* hud = DungeonHUD::Instance();
  if (scrolls == nullptr || hud == nullptr || scrolls->GetScrollCount(Kind(kind)) <= 0) return false;
  hud->OnScrollsPopupButtonPressed();
  _advance(kDialogSettleSeconds);
  PopupsManager* popups = PopupsManager::Instance();
  auto* dialog = OpenScrollsDialog();
  if (dialog == nullptr) return false;
  scrolls->SelectScroll(Kind(kind));
  if (!scrolls->TargetAvailableCurrentSelectedSpell() || !Press(dialog->CastScrollButton())) {
    dialog->CloseAndDestroy();
    return false;
  }
  // The cast's effect plays before the spell acts and the dialog closes.
  for (int i = 0; i < 40 && !popups->OpenPopups().empty() && dialog->IsCasting(); ++i) _advance(0.1f);
  return true;
}

bool DescentPlayer::TryBoardHeal() {
  Persistent* game = Persistent::Instance();
  const int life = game->CurrentPlayerLife();
  const int base = BaseLife();
  if (life * 100 >= base * 45) return false;
  if (CastOnBoard(static_cast<int>(ScrollDataIdentifier::Healing))) return true;
  if (game->Data().D_Player.D_PlayerPotions <= 0) return false;
  const int before = game->Data().D_Player.D_PlayerPotions;
  DungeonHUD::Instance()->OnPotionButtonPressed();
  return game->Data().D_Player.D_PlayerPotions != before;
}

// A stone set at the deepest depth reached keeps that progress for the next descent.
bool DescentPlayer::TryPortal() {
  Persistent* game = Persistent::Instance();
  if (_portalTried) return false;
  _portalTried = true;
  const TheDungeonData& dungeon = game->CurrentDungeonData();
  const int depth = game->CurrentDepth();
  if (game->Data().D_Player.D_PlayerStones <= 0 || depth < 3 || depth + 1 < dungeon.D_BestDepth ||
      depth >= Dungeons::CurrentBossDepth() || dungeon.D_PortalDepth > 1) {
    return false;
  }
  PopupsManager* popups = PopupsManager::Instance();
  if (popups->OpenPopup(PopupsTypes::PortalPopup) == nullptr) return false;
  _wantPortal = true;
  return true;
}

bool DescentPlayer::LeaveThroughEntrance() {
  DungeonEngine* engine = DungeonEngine::Instance();
  EntranceTile* entrance = engine->Entrance();
  if (entrance == nullptr || !entrance->IsRevealed() || entrance->IsLocked()) return false;
  _wantExit = true;
  entrance->OnTileTapped();
  return true;
}

bool DescentPlayer::TakeStairs() {
  // Until the dungeon's boss has fallen once, its floor's stairs only say so.
  Persistent* game = Persistent::Instance();
  if (!game->CurrentDungeonData().D_BossKilled && game->CurrentDepth() == Dungeons::CurrentBossDepth()) return false;
  for (Tile* tile : DungeonEngine::Instance()->ListOfTiles()) {
    if (tile->TileType() == TileTypes::Exit && tile->IsRevealed() && !tile->IsLocked()) {
      tile->OnTileTapped();
      return true;
    }
  }
  return false;
}

bool DescentPlayer::BoardMove() {
  Persistent* game = Persistent::Instance();
  DungeonEngine* engine = DungeonEngine::Instance();
  if (engine->Entrance() == nullptr || !engine->Entrance()->IsRevealed()) return false;  // the floor is still opening
  if (TryBoardHeal()) return true;
  if (TryPortal()) return true;

  const auto& tiles = engine->ListOfTiles();
  auto once = [&](const Tile* tile) { return std::find(_tappedOnce.begin(), _tappedOnce.end(), tile) != _tappedOnce.end(); };
  // Loot first: a thief takes what lies revealed.
  for (Tile* tile : tiles) {
    if (!tile->IsRevealed() || tile->IsLocked()) continue;
    bool loot = false;
    switch (_cellKinds.Of(*tile, ClassifyCell)) {
      case kTreasure: loot = !static_cast<TreasureTile*>(tile)->Collected(); break;
      case kScroll: loot = !static_cast<ScrollTile*>(tile)->Collected(); break;
      case kQuest: loot = !static_cast<QuestTile*>(tile)->QuestStarted(); break;
      default: break;
    }
    // Most cells hold nothing to take: the list of tapped cells is searched only for loot.
    if (loot && !once(tile)) {
      _tappedOnce.push_back(tile);
      tile->OnTileTapped();
      return true;
    }
  }
  const int base = BaseLife();
  const bool risky = _experienced && Reserve() * 100 < base * 40;
  // Revealed enemies: fought for their loot and bounty, unless the floor turned too risky.
  for (Tile* tile : tiles) {
    // The cell's own state first: most cells are no living enemy in reach.
    if (!tile->IsRevealed() || tile->IsLocked() || !tile->IsAliveEnemy()) continue;
    auto* enemy = dynamic_cast<EnemyTile*>(tile);
    if (enemy == nullptr) continue;
    if (std::find(_avoided.begin(), _avoided.end(), enemy) != _avoided.end()) continue;
    if (risky && !enemy->IsBoss() && LeaveThroughEntrance()) return true;
    ++_result.fights;
    enemy->OnTileTapped();
    return true;
  }
  // Hidden cells that can be opened.
  std::vector<Tile*> open;
  for (Tile* tile : tiles) {
    if (!tile->IsRevealed() && !tile->IsLocked() && tile->TileType() != TileTypes::Wall) open.push_back(tile);
  }
  if (!open.empty()) {
    Tile* pick = open[std::uniform_int_distribution<std::size_t>(0, open.size() - 1)(_rng)];
    pick->OnTileTapped();
    return true;
  }
  // The floor is done: down the stairs, or out when the next floor looks too much.
  if (_experienced && Reserve() * 100 < base * 55 && game->CurrentDepth() + 1 != Dungeons::CurrentBossDepth() &&
      LeaveThroughEntrance()) {
    return true;
  }
  if (TakeStairs()) return true;
  return LeaveThroughEntrance();
}
