#include "dungeon/DungeonCellBuilder.h"

#include "dungeon/TileElements.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

eng::Node* DungeonCellBuilder::Build(eng::Node& parent, const std::string& name, std::shared_ptr<eng::Texture> fog,
                                     Tile::CellParts* parts) {
  // The cell itself is the dark backing: drawn under its children, over the
  // whole cell, and no tap target (one node fewer for each of forty cells).
  auto* cell = parent.AddChild<eng::Image>(name);
  cell->SetColor(eng::Color{0.03f, 0.02f, 0.04f, 0.45f});
  cell->SetRaycastTarget(false);

  auto* image = cell->AddChild<eng::Image>("TileImage");
  image->Rect().Stretch();
  image->SetRaycastTarget(false);
  if (fog != nullptr) {
    image->SetTexture(std::move(fog));
  } else {
    image->SetTexture(kFogTexture);
  }

  auto* elements = cell->AddChild<TileElements>();

  auto* button = cell->AddChild<eng::Button>("TileButton");
  button->Rect().Stretch();
  button->SetColor(eng::Color::Clear());
  button->SetPressScale(1.0f);
  // The dimming of a disabled button would show on an invisible target.
  button->SetDisabledTint(eng::Color::Clear());
  if (parts != nullptr) *parts = {cell, image, button, elements};
  return cell;
}

Tile::CellParts DungeonCellBuilder::PartsOf(eng::Node* cell) {
  Tile::CellParts parts;
  parts.cell = cell;
  if (cell == nullptr) return parts;
  parts.image = dynamic_cast<eng::Image*>(cell->FindChild("TileImage"));
  parts.button = dynamic_cast<eng::Button*>(cell->FindChild("TileButton"));
  parts.elements = dynamic_cast<TileElements*>(cell->FindChild("TileElements"));
  return parts;
}

std::string DungeonCellBuilder::FogTextureFor(Dungeons::DungeonType dungeon) {
  if (dungeon == Dungeons::DungeonType::TheVolcano) return kVolcanoFogTexture;
  return "Textures/fog" + std::string(EnumName(dungeon));
}
