#pragma once
// The frame shared by the three quests behind a quest cell: the start and close
// buttons, the end buttons shown once a game is over, and the common part of
// that end. A game runs once per dialog: the start button answers once, the end
// comes once (by GameEndEvent or a direct call), and a dialog closed before its
// end stops every routine of the game so nothing is paid.

#include <any>

#include "engine/core/Event.h"
#include "engine/scene/Routine.h"
#include "ui/popups/BasePopup.h"

namespace eng {
class Button;
class Label;
class Node;
}  // namespace eng

class MinigamePopup : public BasePopup {
 public:
  explicit MinigamePopup(std::string name);
  ~MinigamePopup() override;

  void Open(const std::any& extraData) override;
  void Init() override;
  // Stops the game's routines and the ticking first, so a countdown that would
  // end during the closing animation pays nothing. A second call does nothing.
  void CloseAndDestroy() override;

  // Raised with true (won) or false to end the game.
  eng::Event<bool> GameEndEvent;

  // The start button's handler: the first press starts the game, later ones do nothing.
  void PressStart();
  // Ends the game once: later calls, and calls after the dialog started closing, do nothing.
  void EndGame(bool won);

  bool HasStarted() const { return _started; }
  bool HasEnded() const { return _ended; }
  bool IsClosing() const { return _closing; }
  int TimesPlayed() const { return timesPlayed; }

  eng::Button* StartGameButton() const { return startGameButton; }
  eng::Button* CloseButton() const { return closeButton; }
  eng::Node* EndButtonsContainer() const { return endButtonsContainer; }

  static constexpr float kCloseGrowSeconds = 0.3f;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  virtual void OnPlayButtonPressed() {}
  virtual void OnGameEnd(bool won);

  // The ticking of the last seconds (6 s of sound), on this dialog so that it ends with it.
  void StartTicking();
  void StopTicking();
  // Counts `seconds` down to 0 on `label`, one a second, and starts the ticking
  // once kTickingFromSeconds or fewer remain. Awaited by each game's timer.
  eng::Routine CountDown(eng::Label& label, int& seconds);
  static constexpr int kTickingFromSeconds = 5;

  // Builds the frame on `panel`: title, start button, close button and the end buttons.
  void BuildFrame(eng::Node& panel, const std::string& title, float panelHeight);

  eng::Button* startGameButton = nullptr;
  eng::Button* closeButton = nullptr;
  eng::Node* endButtonsContainer = nullptr;

 private:
  int timesPlayed = 0;
  bool _started = false;
  bool _ended = false;
  bool _closing = false;
  bool _ticking = false;
  eng::Subscription _startConnection;
  eng::Subscription _continueConnection;
  eng::Subscription _endConnection;
};
