/*
 * Reads text assets by their path relative to the assets folder, either at once or in the
 * background. A background read passes through two threads: the worker reads the file, then
 * MainThread receives the callback together with the text. A refused path and a failed read both
 * end as nullopt.
 */
#include "engine/core/AssetStore.h"

#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Files.h"
#include "engine/core/JobWorker.h"
#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace eng {
namespace {

// Resolves a relative asset path; nullopt for paths that leave the assets folder.
std::optional<std::filesystem::path> Resolve(std::string_view relativePath) {
    const std::filesystem::path rel(relativePath);
    if (relativePath.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    // Normalising is purely textual: "a/../b.txt" becomes "b.txt" and is accepted, "a/../../b.txt"
    // becomes "../b.txt" and is refused.
    for (const auto& part : rel.lexically_normal()) {
        if (part == "..") return std::nullopt;
    }
    return std::filesystem::path(App::AssetsFolder()) / rel;
}

JobWorker& TheWorker() {
    static JobWorker worker;
    return worker;
}

}  // namespace

std::optional<std::string> AssetStore::ReadText(std::string_view relativePath) {
    auto path = Resolve(relativePath);
    std::optional<std::string> text;
    if (path) text = Files::ReadAll(*path);
    if (!text) Log::Error("AssetStore: cannot read the asset \"" + std::string(relativePath) + "\"");
    return text;
}

void AssetStore::LoadTextAsync(std::string_view relativePath, TextCallback callback) {
    // The path is resolved in the caller's thread, so a later SetAssetsFolder does not affect this
    // load. The name is copied because the view may be gone when the job runs.
    TheWorker().Add([path = Resolve(relativePath), relative = std::string(relativePath),
                     callback = std::move(callback)]() mutable {
        std::optional<std::string> text;
        if (path) text = Files::ReadAll(*path);
        MainThread::Post([relative = std::move(relative), callback = std::move(callback),
                          text = std::move(text)]() mutable {
            if (!text) Log::Error("AssetStore: cannot read the asset \"" + relative + "\"");
            if (callback) callback(std::move(text));
        });
    });
}

bool AssetStore::Exists(std::string_view relativePath) {
    auto path = Resolve(relativePath);
    return path && Files::Exists(*path);
}

void AssetStore::WaitIdle() { TheWorker().WaitIdle(); }

}  // namespace eng
