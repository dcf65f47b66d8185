#pragma once
// The few services of other subsystems that the dungeon calls everywhere (sounds,
// pictures), in one place so each call reads the same; and the floor's own
// display, board and scrolls service, which register themselves while they
// live, so the tiles reach them without including them.

#include <functional>
#include <memory>
#include <string>

#include "audio/AudioEngine.h"
#include "engine/scene/Math.h"
#include "engine/ui/Texture.h"

class DungeonBoardLink;
class DungeonDisplayLink;
class DungeonScrollsLink;

namespace dungeon_links {
// The floor's display (DungeonHUD) and board (DungeonEngine); nullptr when there is none.
DungeonDisplayLink* Display();
DungeonBoardLink* Board();
// The scrolls' service, through the maker it leaves (ScrollsManager::Ensure,
// which adds one to a scene built without it); nullptr, logged, when no
// scrolls service was ever registered.
DungeonScrollsLink* Scrolls();
void SetScrollsMaker(std::function<DungeonScrollsLink*()> maker);
void PlayClip(AudioEngine::Clips clip);
// The texture cache's picture "Textures/<folder>/<name>" (no folder: "Textures/<name>");
// nullptr (logged by the cache) when it is missing.
std::shared_ptr<eng::Texture> GetTexture(const std::string& fileName, const std::string& folder);
// The palette's countdown colours (the scene's palette, or the default one).
eng::Color BombTileTextColor();
eng::Color ToxicGasTileTextColor();
// A talent chosen at the wizard (through the scene's talents service when there is one).
bool TalentActive(int index);
// Saves the game; a failed write is logged and play goes on with the previous file.
void SaveGame();
// Runs a change that saves (items, bounties, the portal): a failed write is logged
// and play goes on, the change kept in memory until the next save.
void Saving(const char* what, const std::function<void()>& change);
}  // namespace dungeon_links
