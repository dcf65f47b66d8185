#pragma once
// A plain title and map scene ("MainMenuDungeon"): the game's name and one
// button per dungeon; an available dungeon's button enters it at once.

#include <vector>

#include "dungeon/Dungeons.h"
#include "engine/scene/Node.h"

namespace eng {
class Button;
}
class DungeonDifficultyMarker;

class TitleMap : public eng::Node {
 public:
  TitleMap();
  ~TitleMap() override;
  // The title scene's map, or null outside it (newest one created).
  static TitleMap* Instance();
  // Availability, colours and markers of the five dungeon buttons.
  void RefreshMap();
  // Selects the dungeon and enters it (nothing for a dungeon not yet available).
  void EnterDungeon(Dungeons::DungeonType type);
  eng::Button* DungeonButton(Dungeons::DungeonType type) const;
  // A full-screen catcher over the title that swallows every tap while shown
  // (the scene curtain raises it while it covers the screen).
  void EnableInputBlocker();
  void DisableInputBlocker();
  bool IsInputBlocked() const;
  eng::Node* InputBlocker() const { return _inputBlocker; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::vector<eng::Button*> _buttons;
  std::vector<DungeonDifficultyMarker*> _markers;
  eng::Node* _inputBlocker = nullptr;
  bool _entering = false;
};

// Registers the scene's builder (only when no other title scene is registered).
void RegisterTitleScene();
void BuildTitleScene(eng::Node& root);
