#include "ui/ImagesManager.h"

#include <initializer_list>
#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/TextureStore.h"

namespace {

// A log line in one piece: every request writes up to three of them, so they
// are put together in one buffer that keeps its room between requests, and
// only when the log has a reader (a run without one asks for thousands).
void Say(bool heard, eng::LogLevel level, std::initializer_list<std::string_view> parts) {
    if (!heard) return;
    thread_local std::string line;
    line.clear();
    for (std::string_view part : parts) line += part;
    eng::Log::Write(level, line);
}

void AppendPath(std::string& path, std::string_view fileName, std::optional<std::string_view> folder) {
    path += "Textures/";
    if (folder) {
        path += *folder;
        path += '/';
    }
    path += fileName;
}

}  // namespace

ImagesManager::ImagesManager()
    : ImagesManager([](const std::string& path) { return eng::TextureStore::Instance().Load(path); }) {}

ImagesManager::ImagesManager(Loader loader) : _loader(std::move(loader)) {}

std::string ImagesManager::TexturePath(std::string_view fileName, std::optional<std::string_view> folder) {
    std::string path;
    path.reserve(10 + fileName.size() + (folder ? folder->size() : 0));
    AppendPath(path, fileName, folder);
    return path;
}

std::shared_ptr<eng::Texture> ImagesManager::GetTexture(std::string_view fileName,
                                                        std::optional<std::string_view> folder) {
    const std::string_view folderText = folder ? *folder : std::string_view();
    // Asked once: whether anybody reads the log does not change within a request.
    const bool heard = eng::Log::Heard();
    Say(heard, eng::LogLevel::Info, {"ImagesManager - Get texture for ", fileName, " from Resources folder ", folderText});

    for (Entry& entry : _gameTextures) {
        if (entry.name != fileName) continue;
        if (auto held = entry.texture.lock()) return held;
        // Let go since: the same file again, from where the name was found first.
        Say(heard, eng::LogLevel::Info, {"ImagesManager - Loading texture for ", fileName, " again from ", entry.path});
        std::shared_ptr<eng::Texture> texture = _loader ? _loader(entry.path) : nullptr;
        if (!texture) Say(heard, eng::LogLevel::Error, {"ImagesManager - Could not find texture ", fileName, " at ", entry.path});
        entry.texture = texture;
        return texture;
    }

    Say(heard, eng::LogLevel::Info, {"ImagesManager - Loading texture for ", fileName, " from Resources folder ", folderText});
    // Built in a buffer that keeps its room: a picture that is not there is asked for
    // again and again, and only a found one keeps its path.
    _pathBuffer.clear();
    AppendPath(_pathBuffer, fileName, folder);
    const std::string& path = _pathBuffer;
    std::shared_ptr<eng::Texture> texture = _loader ? _loader(path) : nullptr;
    if (!texture) {
        Say(heard, eng::LogLevel::Error, {"ImagesManager - Could not find texture ", fileName, " in Resources folder ", folderText});
        return nullptr;
    }
    _gameTextures.push_back({std::string(fileName), path, texture});
    return texture;
}
