#pragma once
// The floor's scenery, per dungeon: random decorations behind the board (seen at
// its rim and, dimly, through every opened cell), wall torches that flicker in
// the margins, and a few wisps drifting over the board. Pure presentation: no
// decoration takes a tap or touches the rules.

#include <string>
#include <vector>

#include "dungeon/Dungeons.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"

class BackgroundConstructor;
class FlickeringLight;
class WispsManager;

namespace eng {
class Image;
}

class FloorDecor : public eng::Node {
 public:
  FloorDecor();

  // Dresses the floor for one dungeon: decorations in this node (behind the
  // board), wisps in `wispLayer` (above it). A second call starts over.
  void Dress(Dungeons::DungeonType dungeon, eng::Node& wispLayer);

  static constexpr int kDecorations = 8;
  static constexpr int kWisps = 3;
  static constexpr int kTorches = 4;

  BackgroundConstructor* Constructor() const { return _constructor; }
  const std::vector<FlickeringLight*>& TorchLights() const { return _torchLights; }
  const std::vector<eng::Image*>& Wisps() const { return _wisps; }
  // Canvas points the decorations may take: every cell's centre and the margins.
  static std::vector<eng::Vec2> SpawnPoints();
  // Canvas points the wisps drift between, spread over the board.
  static std::vector<eng::Vec2> WispDestinations();

 protected:
  void Update(float dt) override;

 private:
  void Clear();
  static eng::Routine Drift(eng::Image* wisp, WispsManager* manager);

  eng::Node* _container = nullptr;
  BackgroundConstructor* _constructor = nullptr;
  std::vector<FlickeringLight*> _torchLights;
  std::vector<eng::Image*> _torchGlows;
  std::vector<eng::Image*> _wisps;
  eng::Node* _wispLayer = nullptr;
};
