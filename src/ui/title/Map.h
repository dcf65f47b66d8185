#pragma once
// The map of the five dungeons on the title scene: one medallion button per dungeon with its
// looping effect and difficulty marker. Only available dungeons can be picked; picking one makes
// it the current dungeon and opens the town. The effects rest while any dialog is open.

#include <array>

#include "dungeon/Dungeons.h"
#include "engine/core/Event.h"
#include "engine/scene/Node.h"

namespace eng {
class Button;
class Image;
}  // namespace eng
class DungeonDifficultyMarker;
class ParticleFXItem;
class TitleDecor;
class TheDungeonData;

class Map : public eng::Node {
 public:
  static constexpr int kDungeonCount = 5;
  // Opacity of a dungeon the player cannot enter yet.
  static constexpr float kUnavailableOpacity = 0.3f;

  Map();
  ~Map() override;
  // The title scene's map, or null outside it (newest one created).
  static Map* Instance();

  // Availability, colours, markers and effects of the five dungeons.
  void RefreshMap();
  // Stops every effect and clears its particles.
  void StopFXs();
  void SelectManor();
  void SelectCaves();
  void SelectVolcano();
  void SelectPrisons();
  void SelectAbyss();
  // Makes an available dungeon the current one and opens the town; nothing for another.
  void Select(Dungeons::DungeonType type);
  // The town, or straight to the entrance in a build that has no town dialog.
  void OpenTown();

  const TheDungeonData* HuntedHouseData() const;
  const TheDungeonData* CavesData() const;
  const TheDungeonData* VolcanoData() const;
  const TheDungeonData* PrisonsData() const;
  const TheDungeonData* AbyssData() const;

  eng::Button* DungeonButton(Dungeons::DungeonType type) const { return buttons[Index(type)]; }
  ParticleFXItem* DungeonFX(Dungeons::DungeonType type) const { return fxs[Index(type)]; }
  DungeonDifficultyMarker* DifficultyMarker(Dungeons::DungeonType type) const { return markers[Index(type)]; }
  // Whether any of the five effects is emitting.
  bool AnyFXPlaying() const;
  // The map's scenery; it rests and wakes with the effects.
  TitleDecor* Decor() const { return decor; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static std::size_t Index(Dungeons::DungeonType type) { return static_cast<std::size_t>(type); }
  void BuildDungeon(Dungeons::DungeonType type);
  void ListenToDialogs();
  const TheDungeonData* DataOf(Dungeons::DungeonType type) const;

  // In the order of Dungeons::DungeonType: manor, caves, volcano, prisons, abyss.
  std::array<eng::Button*, kDungeonCount> buttons{};
  std::array<ParticleFXItem*, kDungeonCount> fxs{};
  std::array<DungeonDifficultyMarker*, kDungeonCount> markers{};
  std::array<eng::Image*, kDungeonCount> locks{};
  std::array<eng::Node*, kDungeonCount> names{};
  eng::Subscription _popupOpened;
  eng::Subscription _popupClosed;
  bool _listening = false;
  TitleDecor* decor = nullptr;
};
