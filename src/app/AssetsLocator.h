#pragma once

#include <filesystem>
#include <string>

// Finds the game's assets. An installed program keeps them in
// ../share/grimhollow beside its own folder (bin/); a build runs from the
// source tree's assets/. --assets names a folder of its own choosing.
class AssetsLocator {
 public:
  // The first entry a complete assets folder lacks ("fonts/Title.ttf"), or
  // empty when nothing is missing.
  static std::string FirstMissing(const std::filesystem::path& folder);

  // The folder to use: `requested` when not empty; else ../share/grimhollow
  // beside `program` when it is there; else assets/ right beside it; else
  // ../share/grimhollow anyway when the program lies in a bin/ folder
  // (installed); else `built` (a program run from its build folder).
  static std::filesystem::path Choose(const std::string& requested, const std::filesystem::path& program,
                                      const std::filesystem::path& built);

  // Choose and check in one: empty on success, else the one-line reason
  // naming the folder. `folder` receives the choice either way.
  static std::string Locate(const std::string& requested, const std::filesystem::path& program,
                            const std::filesystem::path& built, std::filesystem::path& folder);

  // The running program's own path (empty when the system does not say).
  static std::filesystem::path ProgramPath();
};
