#pragma once
// One cell of the tap-the-treasures grid: it changes what it shows every
// RotSpeed seconds (its own draw each time) until the game's time is up, and
// reports a tap on itself to the game.

#include "engine/scene/Routine.h"
#include "engine/ui/Button.h"
#include "minigames/TapTapCellHost.h"

namespace eng {
class Image;
}

class TapTapTile : public eng::Button {
 public:
  explicit TapTapTile(std::string name);

  // The cell's change routine; the game starts one per cell, all together.
  eng::Routine StartBouncing(TapTapCellHost* popup);
  // A uniform integer from min to max - 1.
  static int PickRandomInt(int min, int max);
  void OnTileButtonPressed();

  TapTapCellHost::ETapTileType TileType() const { return _tapTileType; }
  // Shows a type (its picture) until the next change.
  void ShowType(TapTapCellHost::ETapTileType type);
  eng::Image* CellImage() const { return _image; }
  eng::Image* Cross() const { return _cross; }

  static constexpr float kCrossFadeSeconds = 0.1f;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  TapTapCellHost::ETapTileType _tapTileType = TapTapCellHost::ETapTileType::None;
  TapTapCellHost* _popup = nullptr;
  eng::Image* _image = nullptr;
  eng::Image* _cross = nullptr;
  eng::Subscription _click;
};
