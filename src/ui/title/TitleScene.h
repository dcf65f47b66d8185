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
  // Availability, colours and markers of the five dungeon buttons.
  void RefreshMap();
  // Selects the dungeon and enters it (nothing for a dungeon not yet available).
  void EnterDungeon(Dungeons::DungeonType type);
  eng::Button* DungeonButton(Dungeons::DungeonType type) const;

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::vector<eng::Button*> _buttons;
  std::vector<DungeonDifficultyMarker*> _markers;
  bool _entering = false;
};

// Registers the scene's builder (only when no other title scene is registered).
void RegisterTitleScene();
void BuildTitleScene(eng::Node& root);
