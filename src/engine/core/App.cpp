/*
 * Keeps the process-wide application state behind static functions. Folders and the URL opener sit
 * in one AppState guarded by its mutex, while the quit flag and frame rate are separate atomics
 * that are read without a lock. The data folder is settled on first use unless SetDataFolder came
 * earlier. An address passes Acceptable before it reaches the installed opener or, without one,
 * xdg-open.
 */
#include "engine/core/App.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

#include "engine/core/Log.h"

extern char** environ;

namespace eng {
namespace {

struct AppState {
    std::mutex mutex;
    std::string dataFolder;
    std::string assetsFolder = GH_SOURCE_ASSETS;
    std::function<bool(const std::string&)> opener;
};

// Built on the first call, so code running during static initialisation can use it too.
AppState& S() {
    static AppState state;
    return state;
}

std::atomic<bool> quitRequested{false};
std::atomic<int> targetFrameRate{60};

bool SpawnXdgOpen(const std::string& url) {
    std::string program = "xdg-open";
    // posix_spawnp takes non-const char pointers, hence the writable copies.
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // The error comes back as the return value. Zero means only that the process started; the exit
    // status of xdg-open is collected but not looked at.
    const int rc = ::posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ);
    if (rc != 0) {
        Log::Error("App: cannot start xdg-open for " + url);
        return false;
    }
    // Reap the opener when it is done so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        ::waitpid(pid, &status, 0);
    }).detach();
    return true;
}

bool Acceptable(std::string_view url) {
    const bool scheme = url.starts_with("https://") || url.starts_with("http://");
    if (!scheme || url.size() > 2048) return false;
    // Unsigned, so UTF-8 bytes pass: 0xC3 is 195 here, but as a signed char it would be -61 and be
    // refused as below 0x20.
    for (unsigned char c : url) {
        if (c <= 0x20 || c == 0x7f) return false;  // no spaces or control characters
    }
    return true;
}

}  // namespace

std::string App::DefaultDataFolder() {
    // A relative XDG_DATA_HOME is ignored and HOME is tried next.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') {
        return (std::filesystem::path(xdg) / "grimhollow").string();
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return (std::filesystem::path(home) / ".local" / "share" / "grimhollow").string();
    }
    return (std::filesystem::current_path() / "grimhollow-data").string();
}

std::string App::DataFolder() {
    {
        AppState& s = S();
        std::lock_guard lock(s.mutex);
        if (!s.dataFolder.empty()) return s.dataFolder;
    }
    // The lock is released by now because SetDataFolder takes the same non-recursive mutex. If the
    // folder cannot be created, the result is an empty string and the next call tries again.
    SetDataFolder(DefaultDataFolder());
    AppState& s = S();
    std::lock_guard lock(s.mutex);
    return s.dataFolder;
}

bool App::SetDataFolder(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // This check decides, not the error from creating: a folder that already exists is fine, a
    // plain file of that name is not.
    if (!std::filesystem::is_directory(path, ec)) {
        Log::Error("App: cannot create the data folder " + path.string());
        return false;
    }
    AppState& s = S();
    std::lock_guard lock(s.mutex);
    s.dataFolder = path.string();
    while (s.dataFolder.size() > 1 && s.dataFolder.back() == '/') s.dataFolder.pop_back();
    return true;
}

std::string App::Version() { return GH_VERSION; }

bool App::OpenUrl(std::string_view url) {
    if (!Acceptable(url)) {
        Log::Error("App: refusing to open \"" + std::string(url) + "\"");
        return false;
    }
    std::function<bool(const std::string&)> opener;
    {
        AppState& s = S();
        std::lock_guard lock(s.mutex);
        // Copied out so that the opener runs without the mutex and may itself call App.
        opener = s.opener;
    }
    const std::string address(url);
    Log::Info("App: opening " + address);
    return opener ? opener(address) : SpawnXdgOpen(address);
}

void App::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    AppState& s = S();
    std::lock_guard lock(s.mutex);
    s.opener = std::move(opener);
}

void App::Quit() { quitRequested.store(true); }
bool App::QuitRequested() { return quitRequested.load(); }
void App::ClearQuit() { quitRequested.store(false); }

void App::SetTargetFrameRate(int framesPerSecond) { targetFrameRate.store(framesPerSecond); }
int App::TargetFrameRate() { return targetFrameRate.load(); }

std::string App::AssetsFolder() {
    AppState& s = S();
    std::lock_guard lock(s.mutex);
    return s.assetsFolder;
}

void App::SetAssetsFolder(const std::filesystem::path& path) {
    AppState& s = S();
    std::lock_guard lock(s.mutex);
    s.assetsFolder = path.string();
}

}  // namespace eng
