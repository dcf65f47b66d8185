#pragma once
// A boss has fallen: what the victory opened, back to the map or on to the story book.

#include "ui/popups/BasePopup.h"

namespace eng {
class Image;
class Label;
}
class DungeonDifficultyMarker;

class BossKillPopup : public BasePopup {
 public:
  BossKillPopup();

  // Extra data: the difficulty at which the boss was beaten (an int); without
  // it, the one the game-state service recorded with the defeat.
  void Open(const std::any& extraData) override;
  void OnExitButtonPressed();
  void OnStorybookButtonPressed();

  eng::Label* DefeatedLabel() const { return _defeatedLabel; }
  eng::Label* NextDungeonLabel() const { return _nextDungeonLabel; }
  eng::Label* DifficultyLabel() const { return _difficultyLabel; }
  eng::Button* ExitDungeonButton() const { return _exitDungeonButton; }
  eng::Button* StorybookButton() const { return _storybookButton; }

  static void RegisterTemplate();

 private:
  eng::Label* _defeatedLabel = nullptr;
  eng::Label* _nextDungeonLabel = nullptr;
  eng::Label* _difficultyLabel = nullptr;
  eng::Button* _exitDungeonButton = nullptr;
  eng::Button* _storybookButton = nullptr;
  eng::Image* _bossImage = nullptr;
  DungeonDifficultyMarker* _difficultyMarker = nullptr;
};
