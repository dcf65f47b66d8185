#pragma once
// The board's cells kept from a closing floor for the next one. Every floor has
// forty cells of the same make (backing, picture, extras, tap target); building
// and freeing them was most of a floor change. A kept cell comes back exactly as
// the template builds it: the look recorded right after it was built is put back
// with the template's pictures, what play added (its tile, shown extras) is
// gone, its effects draw their seeds again in the order a new cell's would, and
// its tap target has no listener. A cell whose tree play changed otherwise is
// not kept (the closing floor frees it) and the next floor builds that one anew.
//
// The pool lives on the persistent root and goes with the game's objects. The
// cells it holds are outside every tree (nothing updates, draws, finds or taps
// them) and hold no picture, so what the texture store lets go between scenes
// is what it would let go without them.

#include <array>
#include <memory>
#include <optional>

#include "dungeon/Tile.h"
#include "engine/scene/Math.h"
#include "engine/scene/Node.h"
#include "engine/ui/Texture.h"

namespace eng {
class Image;
}  // namespace eng

class DungeonCellPool : public eng::Node {
 public:
  static constexpr int kCells = 40;

  // How a cell's own nodes were when it was built.
  class Look {
   public:
    void Take(const Tile::CellParts& parts);
    bool Taken() const { return _taken; }
    // The cell has the children it was built with, runs no routine and no finger
    // is down on its tap target.
    bool Fits(const Tile::CellParts& parts) const;
    void Restore(const Tile::CellParts& parts) const;

   private:
    struct Part {
      eng::RectTransform rect;
      float opacity = 1.0f;
      bool active = true;
      eng::Color color;
      float fillAmount = 1.0f;
      bool enabled = true;
      bool raycastTarget = true;
      bool preserveAspect = false;
    };
    static Part Of(const eng::Node& node, const eng::Image* image);
    static void Put(const Part& part, eng::Node& node, eng::Image* image);

    // The cell, its picture, its extras, the lock and the tap target.
    std::array<Part, 5> _parts{};
    bool _interactable = true;
    bool _taken = false;
  };

  DungeonCellPool();
  ~DungeonCellPool() override;

  // The one there is, or nullptr.
  static DungeonCellPool* Instance();
  // The one there is, made on the persistent root when there is none.
  static DungeonCellPool& Ensure();
  // Off, no cell is kept and every floor builds its own (what kept cells are checked
  // against). On by default.
  static void SetEnabled(bool enabled);
  static bool Enabled();

  // How a cell of board place `index` looks right after the template built it (the
  // same on every floor): what a kept cell of that place is put back to.
  void Record(int index, const Tile::CellParts& parts);
  // Only while the floor's scene closes (SceneManager::SceneClosing): takes the cell of
  // board place `index`, built with `parts`, out of the closing tree. False (the cell
  // left to the teardown) when it cannot serve again.
  bool Keep(int index, const Tile::CellParts& parts);
  // The pictures the template gives a cell, each looked up by the first cell of a
  // build that needs it (the store answers the same for the rest of the build).
  struct Pictures {
    std::shared_ptr<eng::Texture> fog;  // null: the plain fog
    std::optional<std::shared_ptr<eng::Texture>> plainFog;
    std::optional<std::shared_ptr<eng::Texture>> lock;
  };
  // The cell kept for `index`, back as built, put last under `grid` with the fog of
  // `pictures` on its picture; `parts` receives its parts. False when none is kept.
  bool Take(int index, eng::Node& grid, Pictures& pictures, Tile::CellParts& parts);
  int KeptCount() const;

 protected:
  void OnDestroy() override;

 private:
  struct Kept {
    std::unique_ptr<eng::Node> cell;
    Tile::CellParts parts;
  };
  std::array<Kept, kCells> _kept;
  std::array<Look, kCells> _looks;
};
