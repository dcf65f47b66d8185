/*
 * Connects dungeon code to services that may or may not exist at the time of the call. The display
 * and board are read from their singleton slots on each call, while the scrolls service comes from
 * a maker stored here beforehand. Pictures, colours and talents use the live service first and
 * fall back to a local cache, the default palette or the saved data. The two saving helpers turn
 * exceptions into log entries, so a failed write does not unwind into the caller.
 */
#include "dungeon/DungeonLinks.h"

#include <exception>

#include "dungeon/DungeonBoardLink.h"
#include "dungeon/DungeonDisplayLink.h"
#include "engine/core/Log.h"
#include "engine/scene/SingletonSlot.h"
#include "ui/ImagesManager.h"
#include "state/Persistent.h"
#include "state/TalentsManager.h"
#include "ui/GameColors.h"

namespace dungeon_links {

namespace {
std::function<DungeonScrollsLink*()>& ScrollsMaker() {
  // Created on the first call, so a maker can be stored even while other files' globals are still
  // being initialised.
  static std::function<DungeonScrollsLink*()> maker;
  return maker;
}
}  // namespace

DungeonDisplayLink* Display() { return eng::SingletonSlot<DungeonDisplayLink>::Get(); }
DungeonBoardLink* Board() { return eng::SingletonSlot<DungeonBoardLink>::Get(); }

DungeonScrollsLink* Scrolls() {
  // Calling an empty std::function throws, so the maker is tested before it is run.
  if (ScrollsMaker()) return ScrollsMaker()();
  eng::Log::Error("DungeonLinks - no scrolls service in this build");
  return nullptr;
}

void SetScrollsMaker(std::function<DungeonScrollsLink*()> maker) { ScrollsMaker() = std::move(maker); }

void PlayClip(AudioEngine::Clips clip) { AudioEngine::Play(clip); }

std::shared_ptr<eng::Texture> GetTexture(const std::string& fileName, const std::string& folder) {
  if (fileName.empty()) return nullptr;
  const auto where = folder.empty() ? std::nullopt : std::optional<std::string_view>(folder);
  // The run's texture cache lives with the game-state service; a scene started
  // without it (tools) gets a cache of its own.
  if (Persistent* persistent = Persistent::Instance()) return persistent->ImagesManager().GetTexture(fileName, where);
  // Built the first time a picture is wanted without the game-state service, then kept until the
  // program ends.
  static ImagesManager images;
  return images.GetTexture(fileName, where);
}

eng::Color BombTileTextColor() {
  GameColors* colors = GameColors::Instance();
  return colors != nullptr ? colors->BombTileTextColor() : GameColors::DefaultPalette().bombTileTextColor;
}

eng::Color ToxicGasTileTextColor() {
  GameColors* colors = GameColors::Instance();
  return colors != nullptr ? colors->ToxicGasTileTextColor() : GameColors::DefaultPalette().toxicGasTileTextColor;
}

bool TalentActive(int index) {
  if (TalentsManager* talents = TalentsManager::Instance()) return talents->IsTalentActive(index);
  // With neither a talents service nor save data, a talent counts as inactive.
  Persistent* persistent = Persistent::Instance();
  return persistent != nullptr && TalentsManager::IsTalentActiveIn(persistent->Data().D_Town, index);
}

void SaveGame() {
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return;
  try {
    persistent->SavePlayerData();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string("Saving failed: ") + e.what());
  }
}

void Saving(const char* what, const std::function<void()>& change) {
  // Whatever the change did before it threw is not rolled back. An empty function also ends up in
  // the log, as its bad_function_call is a std::exception.
  try {
    change();
  } catch (const std::exception& e) {
    eng::Log::Error(std::string(what) + ": saving failed: " + e.what());
  }
}

}  // namespace dungeon_links
