#include "engine/ui/TextureStore.h"

#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace eng {

TextureStore& TextureStore::Instance() {
    static TextureStore store;
    return store;
}

std::optional<std::string> TextureStore::Resolve(std::string_view relativePath) const {
    if (relativePath.empty()) return std::nullopt;
    std::filesystem::path rel{std::string(relativePath)};
    if (rel.is_absolute()) return std::nullopt;
    for (const auto& part : rel)
        if (part == "..") return std::nullopt;
    if (!rel.has_extension()) rel += ".png";
    return (std::filesystem::path(App::AssetsFolder()) / rel).string();
}

std::shared_ptr<Texture> TextureStore::Load(std::string_view relativePath) {
    const auto path = Resolve(relativePath);
    if (!path) {
        const std::string key = "?" + std::string(relativePath);
        if (cache_.emplace(key, nullptr).second)
            Log::Error("Texture path refused (must be relative, inside the assets folder): '" +
                       std::string(relativePath) + "'");
        return nullptr;
    }
    return LoadFile(*path);
}

std::shared_ptr<Texture> TextureStore::LoadFile(const std::string& absolutePath) {
    if (const auto it = cache_.find(absolutePath); it != cache_.end()) return it->second;
    std::shared_ptr<Texture> texture;
    if (!decoder_) {
        Log::Error("Texture '" + absolutePath + "' not loaded: no image decoder (no platform started)");
    } else {
        std::string error;
        if (auto decoded = decoder_(absolutePath, &error)) {
            texture = std::make_shared<Texture>(decoded->width, decoded->height, std::move(decoded->rgba),
                                                std::filesystem::path(absolutePath).stem().string());
        } else {
            Log::Error("Texture '" + absolutePath + "' could not be loaded: " + error);
        }
    }
    // Without a decoder the failure is not remembered: a platform may start later.
    if (texture || decoder_) cache_[absolutePath] = texture;
    return texture;
}

bool TextureStore::Exists(std::string_view relativePath) const {
    const auto path = Resolve(relativePath);
    std::error_code ec;
    return path && std::filesystem::is_regular_file(*path, ec);
}

std::shared_ptr<Texture> TextureStore::White() {
    if (!white_) white_ = Texture::Solid(1, 1, 0xFFFFFFFFu, "white");
    return white_;
}

size_t TextureStore::ReleaseUnused() {
    size_t dropped = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second && it->second.use_count() == 1) {
            it = cache_.erase(it);
            ++dropped;
        } else {
            ++it;
        }
    }
    return dropped;
}

void TextureStore::Clear() {
    cache_.clear();
}

}  // namespace eng
