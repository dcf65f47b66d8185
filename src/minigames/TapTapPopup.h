#pragma once
// The reflex quest: a grid of cells keeps changing between nothing, a skull, a
// coin, a nugget and a gem; for a fixed time every tap on a treasure adds its
// value and a tap on a skull wipes out the total. What is collected when the
// time is up is paid in coins. The game always ends as won.

#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "minigames/MinigamePopup.h"
#include "minigames/TapTapCellHost.h"
#include "minigames/TapTapRules.h"

namespace eng {
class Image;
class Label;
class Node;
}  // namespace eng
class TapTapTile;

class TapTapPopup : public MinigamePopup, public TapTapCellHost {
 public:
  using ETapTileType = TapTapRules::ETapTileType;

  static constexpr int kColumns = 4;
  static constexpr int kRows = 4;
  static constexpr float kGridGrowSeconds = 0.2f;
  static constexpr float kEndDelaySeconds = 0.5f;
  static constexpr float kEndPanelGrowSeconds = 0.3f;
  static constexpr const char* kRulesFormat = "You have {0} seconds to tap on as many treasures as possible.";
  static constexpr const char* kSkullHint = "A skull takes everything!";
  static constexpr const char* kEndTitle = "Coins collected";

  TapTapPopup();
  ~TapTapPopup() override;

  // Registers the dialog as the template of PopupsTypes::TapTapPopup.
  static void RegisterTemplate();

  void Init() override;

  static ETapTileType TypeForDraw(int draw) { return TapTapRules::TypeForDraw(draw); }
  const std::string& SpriteFor(ETapTileType type) const override;
  const std::string& NoneSprite() const { return _noneSprite; }
  const std::string& SkullSprite() const { return _skullSprite; }
  const std::string& CoinSprite() const { return _coinSprite; }
  const std::string& NuggetSprite() const { return _nuggetSprite; }
  const std::string& GemSprite() const { return _gemSprite; }

  // Counts a tapped cell's type into the total.
  void AddCoins(ETapTileType type) override;

  bool TimeIsUp() const override { return _timeIsUp; }
  int CollectedCoins() const { return _rules.CollectedCoins(); }
  const std::vector<TapTapTile*>& Tiles() const { return _tiles; }
  eng::Label* TimerLabel() const { return _timerLabel; }
  eng::Label* TopDescriptionLabel() const { return _topDescriptionLabel; }
  eng::Label* CoinValueLabel() const { return _coinValueLabel; }
  eng::Label* NuggetValueLabel() const { return _nuggetValueLabel; }
  eng::Label* GemValueLabel() const { return _gemValueLabel; }
  eng::Label* CollectedCoinsLabel() const { return _collectedCoinsLabel; }
  eng::Label* FinalRewardLabel() const { return _finalRewardLabel; }
  eng::Node* GameContainer() const { return _gameContainer; }
  eng::Node* EndPanel() const { return _endPanel; }

 protected:
  void OnPlayButtonPressed() override;
  void OnGameEnd(bool won) override;

 private:
  eng::Routine StartTimer();
  void ShowCollected();

  eng::Node* _gameContainer = nullptr;
  eng::Label* _topDescriptionLabel = nullptr;
  eng::Label* _coinValueLabel = nullptr;
  eng::Label* _nuggetValueLabel = nullptr;
  eng::Label* _gemValueLabel = nullptr;
  eng::Label* _timerLabel = nullptr;
  eng::Label* _collectedCoinsLabel = nullptr;
  eng::Label* _finalRewardLabel = nullptr;
  eng::Node* _endPanel = nullptr;
  eng::Node* _hint = nullptr;
  std::string _noneSprite;
  std::string _skullSprite;
  std::string _coinSprite;
  std::string _nuggetSprite;
  std::string _gemSprite;
  std::vector<TapTapTile*> _tiles;
  int _timer = 15;
  TapTapRules _rules;
  bool _timeIsUp = false;
};
