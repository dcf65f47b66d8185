/*
 * Turns text into cached textures and hands out shared fonts by path. A raster request is answered
 * from a recency-ordered list that a hash index points into; a miss calls the backend's Rasterize
 * and then trims the list. The store resolves a path, opens it through the installed loader and
 * remembers the outcome, so a loader has to be set before a font can open.
 */
#include "engine/ui/Font.h"

#include <filesystem>

#include "engine/core/App.h"
#include "engine/core/Log.h"

namespace eng {

std::shared_ptr<Texture> Font::Raster(std::string_view utf8, int pixelSize) {
    if (utf8.empty() || pixelSize <= 0) return nullptr;
    std::string key = std::to_string(pixelSize);
    // The separator ends the number: size 1 with text "2a" and size 12 with text "a" would
    // otherwise share a key.
    key.push_back('\x1f');
    key.append(utf8);
    if (const auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without invalidating its iterator, so the index entry stays
        // right.
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->texture;
    }
    std::shared_ptr<Texture> texture = Rasterize(utf8, pixelSize);
    // Failures are cached too: a text that cannot be drawn is not retried every frame.
    const size_t bytes = texture ? texture->Pixels().size() : 0;
    lru_.push_front(Entry{key, texture});
    index_.emplace(std::move(key), lru_.begin());
    bytes_ += bytes;
    // The newest entry stays even when it alone exceeds the byte limit.
    while (lru_.size() > 1 && (lru_.size() > kMaxCachedRasters || bytes_ > kMaxCachedBytes)) {
        Entry& old = lru_.back();
        if (old.texture) bytes_ -= old.texture->Pixels().size();
        index_.erase(old.key);
        lru_.pop_back();
    }
    return texture;
}

void Font::ClearRasterCache() {
    lru_.clear();
    index_.clear();
    bytes_ = 0;
}

FontStore& FontStore::Instance() {
    static FontStore store;
    return store;
}

void FontStore::SetLoader(Loader loader) {
    loader_ = std::move(loader);
    // Fonts and remembered failures came from the previous loader, so each path is opened anew.
    fonts_.clear();
}

void FontStore::Clear() {
    fonts_.clear();
}

void FontStore::SetDefaultFont(std::string path) {
    defaultPath_ = std::move(path);
}

std::string FontStore::DefaultFontPath() const {
    if (!defaultPath_.empty()) return defaultPath_;
    std::error_code ec;
    const auto bundled = std::filesystem::path(App::AssetsFolder()) / "fonts" / "Body.ttf";
    if (std::filesystem::is_regular_file(bundled, ec)) return bundled.string();
    return kSystemFallback;
}

std::shared_ptr<Font> FontStore::Open(const std::string& absolutePath) {
    if (const auto it = fonts_.find(absolutePath); it != fonts_.end()) return it->second;
    std::shared_ptr<Font> font;
    if (!loader_) {
        Log::Error("Font '" + absolutePath + "' not loaded: no font loader (no platform started)");
        return nullptr;  // not remembered: a platform may start later
    }
    std::string error;
    font = loader_(absolutePath, &error);
    if (!font) Log::Error("Font '" + absolutePath + "' could not be loaded: " + error);
    // A null result is stored too, which keeps a failing path from being retried and logged on
    // every Get.
    fonts_[absolutePath] = font;
    return font;
}

std::shared_ptr<Font> FontStore::Default() {
    return Open(DefaultFontPath());
}

std::shared_ptr<Font> FontStore::Get(std::string_view path) {
    if (path.empty()) return Default();
    std::filesystem::path p{std::string(path)};
    if (p.is_relative()) p = std::filesystem::path(App::AssetsFolder()) / p;
    if (auto font = Open(p.string())) return font;
    return Default();
}

}  // namespace eng
