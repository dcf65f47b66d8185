#pragma once
// The quiz quest: a prize is drawn and shown, then one question of the trivia
// table is asked with six answers against a countdown. The right answer wins
// the prize (coins, or potions, tonics or shields within the carrying limits);
// a wrong answer or the end of the time loses it.

#include <array>
#include <string>

#include "engine/scene/Routine.h"
#include "minigames/MinigamePopup.h"
#include "minigames/TriviaPrize.h"

namespace eng {
class Button;
class Image;
class Label;
class Node;
}  // namespace eng
class TreasureDataRecord;
class TriviaDataRecord;

class TriviaPopup : public MinigamePopup {
 public:
  static constexpr int kOptions = 6;
  static constexpr int kTimerSeconds = 15;
  static constexpr float kPanelGrowSeconds = 0.3f;
  static constexpr const char* kIncorrect = "Incorrect";
  static constexpr const char* kTimeIsUp = "Time is up";
  static constexpr const char* kPrizeCaption = "Answer correctly to win";
  static constexpr const char* kQuestionHint = "One question, six answers: pick the right one before the time runs out.";
  static constexpr const char* kCorrectTitle = "Correct!";
  static constexpr const char* kPrizeLost = "The prize is lost.";

  TriviaPopup();
  ~TriviaPopup() override;

  // Registers the dialog as the template of PopupsTypes::TriviaPopup.
  static void RegisterTemplate();

  void Init() override;

  // The answer handlers of the six buttons.
  void CheckIfOptionChosenIsCorrect(int option);

  const TriviaDataRecord* TriviaData() const { return _triviaData; }
  const TriviaPrize& Prize() const { return _prize; }
  const TreasureDataRecord* RewardData() const { return _prize.Kind(); }
  int RewardQuantity() const { return _prize.Quantity(); }
  // The coins the prize pays (0 for an item prize), before the coin talent.
  int RewardCoins() const { return _prize.Coins(); }
  int TimeLeft() const { return _timer; }
  bool TimerRunning() const;

  eng::Label* QuestionLabel() const { return _questionLabel; }
  eng::Label* OptionLabel(int index) const;
  eng::Button* OptionButton(int index) const;
  eng::Label* RewardNameLabel() const { return _rewardNameLabel; }
  eng::Label* RewardNameCorrectLabel() const { return _rewardNameCorrectLabel; }
  eng::Label* WrongTitleLabel() const { return _wrongTitleLabel; }
  eng::Label* TimerLabel() const { return _timerLabel; }
  eng::Image* RewardImage() const { return _rewardImage; }
  eng::Node* OptionsContainer() const { return _optionsContainer; }
  eng::Node* CorrectContainer() const { return _correctContainer; }
  eng::Node* WrongContainer() const { return _wrongContainer; }

  // For tests and the debug tools: the prize and question chosen at the opening,
  // replaced before the start (the lines are shown anew).
  void SetPrize(const TreasureDataRecord* prize, int quantity);
  void SetQuestion(const TriviaDataRecord* question);

 protected:
  void OnPlayButtonPressed() override;
  void OnGameEnd(bool won) override;

 private:
  eng::Routine StartQuestTimer();
  void ShowPrize();
  void ShowQuestion();

  eng::Label* _questionLabel = nullptr;
  std::array<eng::Label*, kOptions> _optionLabels{};
  std::array<eng::Button*, kOptions> _optionButtons{};
  eng::Label* _rewardNameLabel = nullptr;
  eng::Label* _rewardNameCorrectLabel = nullptr;
  eng::Label* _wrongTitleLabel = nullptr;
  eng::Label* _timerLabel = nullptr;
  eng::Label* _prizeCaption = nullptr;
  eng::Label* _questionHint = nullptr;
  eng::Image* _rewardImage = nullptr;
  eng::Image* _rewardCorrectImage = nullptr;
  eng::Node* _optionsContainer = nullptr;
  eng::Node* _correctContainer = nullptr;
  eng::Node* _wrongContainer = nullptr;
  const TriviaDataRecord* _triviaData = nullptr;
  TriviaPrize _prize;
  int _timer = kTimerSeconds;
  bool _timedOut = false;
  std::array<eng::Subscription, kOptions> _optionConnections;
};
