#pragma once
// The memory quest: face-down cards dealt in pairs, two turned at a time, pairs
// removed against a countdown. Every face is a scroll kind and each pair found
// before the end pays one scroll of its kind. Won with at least one pair when
// the time runs out, or at once when every pair to find is found.

#include <string>
#include <vector>

#include "data/Identifiers.h"
#include "engine/scene/Routine.h"
#include "minigames/CardsMatchRules.h"
#include "minigames/MinigamePopup.h"

namespace eng {
class Button;
class Image;
class Label;
class Node;
}  // namespace eng

class CardsMatchPopup : public MinigamePopup {
 public:
  static constexpr const auto& kFaces = CardsMatchRules::kFaces;
  // The shipped layout: a 4 x 4 grid whose eight pairs all have to be found to end early.
  static constexpr int kDefaultSlots = 16;
  static constexpr int kDefaultGameGuesses = 8;
  static constexpr int kColumns = 4;
  static constexpr float kTurnSeconds = 0.3f;
  static constexpr float kCompareSeconds = 0.3f;
  static constexpr float kResultSeconds = 0.2f;
  static constexpr float kPanelGrowSeconds = 0.2f;
  static constexpr float kRewardGrowSeconds = 0.3f;
  static constexpr float kPairFadeSeconds = 0.25f;
  static constexpr float kEndDelaySeconds = 0.5f;
  static constexpr const char* kRulesText = "Find the matching pairs before the time runs out. Every pair is a scroll for you!";
  static constexpr const char* kRewardsTitle = "Scrolls found";
  static constexpr const char* kNoPairText = "No pair found";

  // `slots`: card slots (even, 2 to 16); `gameGuesses`: pairs whose finding ends the game at once.
  explicit CardsMatchPopup(int slots = kDefaultSlots, int gameGuesses = kDefaultGameGuesses);
  ~CardsMatchPopup() override;

  // Registers the dialog as the template of PopupsTypes::CardsMatchPopup.
  static void RegisterTemplate();

  void Init() override;

  // A press on a card slot (its index is read from the slot's name).
  void PickupAPuzzle(eng::Button* slot);

  const std::vector<eng::Button*>& CardButtons() const { return _cardButtonsList; }
  const CardsMatchRules& Rules() const { return _rules; }
  const std::vector<ScrollDataIdentifier>& GameCards() const { return _rules.GameCards(); }
  const std::vector<std::string>& MatchIds() const { return _rules.MatchIds(); }
  int CountGuesses() const { return _rules.CountGuesses(); }
  int CountCorrectGuesses() const { return _rules.CountCorrectGuesses(); }
  int GameGuesses() const { return _rules.GameGuesses(); }
  // Whether a slot shows its face (false: the card back).
  bool ShowsFace(int slot) const;
  eng::Label* TimerLabel() const { return _timerLabel; }
  eng::Node* ResultContainer() const { return _resultContainer; }
  eng::Node* GameContainer() const { return _gameContainer; }
  eng::Node* RewardRow() const { return _rewardHorLayout; }
  eng::Node* SpiralImage() const { return _spiralImage; }
  bool TimerRunning() const;

  static std::string FaceTexture(ScrollDataIdentifier face);

 protected:
  void Update(float dt) override;
  void OnPlayButtonPressed() override;
  void OnGameEnd(bool won) override;

 private:
  void TurnCard(int slot);
  eng::Routine ShowFaceLater(int slot);
  eng::Routine SecondCardAndCompare(int slot);
  eng::Routine CheckIfTheCardsMatch();
  void CheckIfTheGameIsFinished();
  eng::Routine StartQuestTimer();
  void ShowBack(int slot);
  void ShowReward(const std::string& scrollId);

  eng::Node* _spiralImage = nullptr;
  float _spiralImageRotationSpeed = -7.5f;
  eng::Node* _gameField = nullptr;
  eng::Node* _resultContainer = nullptr;
  eng::Node* _gameContainer = nullptr;
  eng::Label* _timerLabel = nullptr;
  eng::Label* _rulesLabel = nullptr;
  eng::Label* _resultTitle = nullptr;
  eng::Node* _rewardHorLayout = nullptr;
  eng::Image* _rewardToClone = nullptr;
  std::vector<eng::Button*> _cardButtonsList;
  std::vector<bool> _faceShown;
  CardsMatchRules _rules;
  bool _noMoreTryLeft = false;
  int _timer = 20;
  std::vector<eng::Subscription> _cardConnections;
};
