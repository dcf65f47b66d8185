#include "app/AssetsLocator.h"

#include <array>
#include <system_error>

namespace {

// What every screen needs at start-up; a folder without these is not the game's.
constexpr std::array<const char*, 7> kRequired = {
    "data/DungeonData.csv", "data/EnemyData.csv", "Textures", "sounds", "music", "fonts/Title.ttf", "fonts/Body.ttf",
};

}  // namespace

std::string AssetsLocator::FirstMissing(const std::filesystem::path& folder) {
  std::error_code ec;
  for (const char* entry : kRequired) {
    if (!std::filesystem::exists(folder / entry, ec)) return entry;
  }
  return {};
}

std::filesystem::path AssetsLocator::Choose(const std::string& requested, const std::filesystem::path& program,
                                            const std::filesystem::path& built) {
  if (!requested.empty()) return requested;
  if (!program.empty()) {
    const auto installed = program.parent_path().parent_path() / "share" / "grimhollow";
    std::error_code ec;
    if (std::filesystem::is_directory(installed, ec)) return installed;
    // A copy unpacked as one folder keeps them right beside the program.
    const auto beside = program.parent_path() / "assets";
    if (std::filesystem::is_directory(beside, ec)) return beside;
    // An installed program (in a bin/ folder) must not wander off to the
    // source tree it was built from: its own folder is the one to report.
    if (program.parent_path().filename() == "bin") return installed;
  }
  return built;
}

std::string AssetsLocator::Locate(const std::string& requested, const std::filesystem::path& program,
                                  const std::filesystem::path& built, std::filesystem::path& folder) {
  folder = Choose(requested, program, built);
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) return "no assets folder at " + folder.string();
  const std::string missing = FirstMissing(folder);
  if (!missing.empty()) return "the assets folder " + folder.string() + " is incomplete: " + missing + " is missing";
  return {};
}

std::filesystem::path AssetsLocator::ProgramPath() {
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::filesystem::path{} : exe;
}
