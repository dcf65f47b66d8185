#pragma once
// One lore page of the story book: a dungeon at one difficulty. The lore shows once the
// dungeon's boss has fallen at that difficulty (or the dungeon's story is complete); in the
// title scene an available dungeon's page offers to go there.

#include <array>
#include <string>

#include "dungeon/Dungeons.h"
#include "engine/scene/Node.h"

namespace eng {
class Button;
class Image;
class Label;
}  // namespace eng
class BasePopup;
struct StoryLoreEntry;

class StoryPage : public eng::Node {
 public:
  StoryPage(Dungeons::DungeonType dungeon, int pageDifficulty, const StoryLoreEntry* lore);

  Dungeons::DungeonType DungeonType() const { return _dungeon; }
  int PageDifficulty() const { return _pageDifficulty; }
  // Reads the save data: availability, boss picture, skulls, lore or its seal, the go-to button.
  // The book the page is in, closed when the page's dungeon is picked.
  void Setup(BasePopup* popup);
  // The go-to button: the map's selection for this dungeon, then the book closes.
  void OnDungeonButtonClicked();

  bool LoreUnlocked() const;
  eng::Button* DungeonBtn() const { return _dungeonBtn; }
  eng::Label* DungeonLockedLabel() const { return _dungeonLockedLabel; }
  eng::Node* Lore() const { return _lore; }
  eng::Node* LoreLocked() const { return _loreLocked; }
  eng::Image* BossImage() const { return _bossImage; }
  const std::string& Boss() const { return _Boss; }
  int VisibleSkulls() const;

 protected:
  void Awake() override;

 private:
  Dungeons::DungeonType _dungeon;
  int _pageDifficulty;
  std::string _loreTitle;
  std::string _loreText;
  eng::Button* _dungeonBtn = nullptr;
  eng::Label* _dungeonBtnLabel = nullptr;
  eng::Label* _dungeonLockedLabel = nullptr;
  eng::Image* _bossImage = nullptr;
  eng::Node* _lore = nullptr;
  eng::Node* _loreLocked = nullptr;
  std::array<eng::Image*, 5> _topSkulls{};
  std::array<eng::Image*, 5> _botSkulls{};
  eng::Node* _downArrow = nullptr;
  BasePopup* _popup = nullptr;
  std::string _Boss;
};
