/*
 * Turns a dungeon argument from the command line into a started descent. Parse splits the text at
 * the first colon, matches the type against the enum's own names and checks the depth.
 * StartFromCommandLine then needs a Persistent instance, selects the dungeon and enters it. Both
 * report failure as text: Parse through its error pointer, StartFromCommandLine through its return
 * value.
 */
#include "dungeon/DungeonEntry.h"

#include <cctype>
#include <charconv>

#include "dungeon/DungeonLinks.h"
#include "engine/core/Log.h"
#include "state/Persistent.h"

namespace {
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // tolower is undefined for negative char values, hence the casts; the size check above keeps
    // b[i] in range.
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

std::string KnownNames() {
  std::string names;
  for (const auto& [value, name] : EnumEntriesOf<Dungeons::DungeonType>()) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}
}  // namespace

std::optional<DungeonEntry::Request> DungeonEntry::Parse(std::string_view arg, std::string* error) {
  auto fail = [error](std::string why) -> std::optional<Request> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  const std::size_t colon = arg.find(':');
  // Without a colon, substr takes the whole text and the depth keeps its default of 1.
  const std::string_view typeText = arg.substr(0, colon);
  Request request;
  bool found = false;
  for (const auto& [value, name] : EnumEntriesOf<Dungeons::DungeonType>()) {
    if (SameLetters(typeText, name)) {
      request.dungeon = value;
      found = true;
    }
  }
  if (!found) return fail("unknown dungeon '" + std::string(typeText) + "' (expected one of " + KnownNames() + ")");
  if (colon != std::string_view::npos) {
    const std::string_view depthText = arg.substr(colon + 1);
    int depth = 0;
    auto [ptr, ec] = std::from_chars(depthText.data(), depthText.data() + depthText.size(), depth);
    // from_chars stops at the first character it can't use, so the ptr test rejects "7x"; "1000"
    // parses but exceeds kMaxDepth.
    if (depthText.empty() || ec != std::errc{} || ptr != depthText.data() + depthText.size() || depth < 1 ||
        depth > kMaxDepth) {
      return fail("bad depth '" + std::string(depthText) + "' (expected a whole number from 1 to " +
                  std::to_string(kMaxDepth) + ")");
    }
    request.depth = depth;
  }
  return request;
}

std::string DungeonEntry::StartFromCommandLine(std::string_view arg) {
  std::string error;
  const auto request = Parse(arg, &error);
  if (!request) return error;
  Persistent* persistent = Persistent::Instance();
  if (persistent == nullptr) return "the game state is not ready";

  persistent->SelectDungeonType(request->dungeon);
  TheDungeonData& dungeon = persistent->CurrentDungeonData();
  // Entering starts at the portal depth; borrow it for the requested depth and
  // give the player's own portal back afterwards.
  const int savedPortal = dungeon.D_PortalDepth;
  // With the portal at 12 and a request for 3, the field holds 3 during EnterDungeon and 12 again
  // below.
  dungeon.D_PortalDepth = request->depth;
  dungeon_links::Saving("Entering the dungeon",
                        [persistent] { persistent->EnterDungeon(Persistent::Scenes::Dungeon, std::nullopt); });
  if (dungeon.D_PortalDepth != savedPortal) {
    dungeon.D_PortalDepth = savedPortal;
    // Saves again so that the borrowed depth does not stay in the save.
    dungeon_links::SaveGame();
  }
  eng::Log::Info("Starting " + std::string(EnumName(request->dungeon)) + " at depth " +
                 std::to_string(persistent->CurrentDepth()));
  return {};
}
