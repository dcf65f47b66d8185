#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Text assets under App::AssetsFolder(). Paths are relative with "/"
// separators; absolute paths and paths that climb out of the folder ("..")
// are refused like missing files.
class AssetStore {
public:
    using TextCallback = std::function<void(std::optional<std::string>)>;

    // Missing or unreadable: logs an error and gives nullopt.
    static std::optional<std::string> ReadText(std::string_view relativePath);
    // Reads on a worker thread; the callback runs on the frame thread through
    // MainThread (errors are logged there too).
    static void LoadTextAsync(std::string_view relativePath, TextCallback callback);
    static bool Exists(std::string_view relativePath);
    // Blocks until the worker has read everything asked so far (results still
    // wait for MainThread::Pump). For tests and orderly shutdown.
    static void WaitIdle();
};

}  // namespace eng
