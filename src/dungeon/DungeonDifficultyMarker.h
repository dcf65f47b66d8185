#pragma once
// A dungeon's difficulty and progress in skulls and crosses: one skull per
// difficulty level, one cross per boss defeat after the first level, and a
// fifth cross once the dungeon's story is complete.

#include <vector>

#include "dungeon/Dungeons.h"
#include "engine/scene/Node.h"

namespace eng {
class Image;
}

class DungeonDifficultyMarker : public eng::Node {
 public:
  DungeonDifficultyMarker();

  // In the dungeon scene the current dungeon is shown whatever the argument.
  void Init(Dungeons::DungeonType dungeonType);

  int Difficulty() const { return _difficulty; }
  const std::vector<eng::Image*>& Skulls() const { return skulls; }
  const std::vector<eng::Image*>& Crosses() const { return crosses; }
  int VisibleSkulls() const;
  int VisibleCrosses() const;

 protected:
  void Awake() override;

 private:
  std::vector<eng::Image*> skulls;
  std::vector<eng::Image*> crosses;
  int _difficulty = 0;
};
