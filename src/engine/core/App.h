#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace eng {

// The application as the game sees it: its private data folder, version,
// store page, quitting, frame rate and where its assets lie.
class App {
public:
    // The data folder; until one is set, the default one (created on first use).
    static std::string DataFolder();
    // Creates the folder (and its parents); false, logged, and unchanged when it cannot.
    static bool SetDataFolder(const std::filesystem::path& path);
    // $XDG_DATA_HOME/grimhollow, else ~/.local/share/grimhollow, else ./grimhollow-data.
    static std::string DefaultDataFolder();

    static std::string Version();

    // Opens an http(s) address in the desktop's browser (xdg-open, started with
    // an argument vector, never through a shell). Other schemes and addresses
    // with control characters are refused. False when refused or not started.
    static bool OpenUrl(std::string_view url);
    // Tests replace the opener; an empty function restores xdg-open.
    static void SetUrlOpener(std::function<bool(const std::string&)> opener);

    static void Quit();
    static bool QuitRequested();
    static void ClearQuit();

    static void SetTargetFrameRate(int framesPerSecond);  // 0 or less: unpaced
    static int TargetFrameRate();

    // Defaults to the repository's assets folder of this build.
    static std::string AssetsFolder();
    static void SetAssetsFolder(const std::filesystem::path& path);
};

}  // namespace eng
