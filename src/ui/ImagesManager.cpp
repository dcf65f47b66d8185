#include "ui/ImagesManager.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/ui/TextureStore.h"

namespace {

std::string FolderText(std::optional<std::string_view> folder) {
    return folder ? std::string(*folder) : std::string();
}

}  // namespace

ImagesManager::ImagesManager()
    : ImagesManager([](const std::string& path) { return eng::TextureStore::Instance().Load(path); }) {}

ImagesManager::ImagesManager(Loader loader) : _loader(std::move(loader)) {}

std::string ImagesManager::TexturePath(std::string_view fileName, std::optional<std::string_view> folder) {
    std::string path = "Textures/";
    if (folder) {
        path += *folder;
        path += '/';
    }
    path += fileName;
    return path;
}

std::shared_ptr<eng::Texture> ImagesManager::GetTexture(std::string_view fileName,
                                                        std::optional<std::string_view> folder) {
    const std::string name(fileName);
    const std::string folderText = FolderText(folder);
    eng::Log::Info("ImagesManager - Get texture for " + name + " from Resources folder " + folderText);

    for (Entry& entry : _gameTextures) {
        if (entry.name != name) continue;
        if (auto held = entry.texture.lock()) return held;
        // Let go since: the same file again, from where the name was found first.
        eng::Log::Info("ImagesManager - Loading texture for " + name + " again from " + entry.path);
        std::shared_ptr<eng::Texture> texture = _loader ? _loader(entry.path) : nullptr;
        if (!texture) eng::Log::Error("ImagesManager - Could not find texture " + name + " at " + entry.path);
        entry.texture = texture;
        return texture;
    }

    eng::Log::Info("ImagesManager - Loading texture for " + name + " from Resources folder " + folderText);
    std::string path = TexturePath(fileName, folder);
    std::shared_ptr<eng::Texture> texture = _loader ? _loader(path) : nullptr;
    if (!texture) {
        eng::Log::Error("ImagesManager - Could not find texture " + name + " in Resources folder " + folderText);
        return nullptr;
    }
    _gameTextures.push_back({name, std::move(path), texture});
    return texture;
}
