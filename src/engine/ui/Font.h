#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/ui/Texture.h"

namespace eng {

// A typeface at any size (its metrics and its rasteriser; FontMetrics names the same type). Sizes and metrics are in canvas units (the 1080 x 1920
// canvas); the backend opens the face once per whole size it is asked for.
class Font {
public:
    explicit Font(std::string path) : path_(std::move(path)) {}
    virtual ~Font() = default;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Path() const { return path_; }

    // Advance width of a UTF-8 text on one line.
    virtual float Width(std::string_view utf8, float size) = 0;
    // Distance between baselines of two lines.
    virtual float LineHeight(float size) = 0;
    virtual float Ascent(float size) = 0;

    // The text drawn white (alpha = coverage) at pixelSize, one line, LineHeight tall.
    // Rasterised pictures are cached, so drawing a label that did not change costs
    // no text shaping. Returns nullptr for empty text or when rasterising failed.
    std::shared_ptr<Texture> Raster(std::string_view utf8, int pixelSize);

    size_t CachedRasterCount() const { return lru_.size(); }
    void ClearRasterCache();
    // Cache limits; the oldest pictures go first.
    // A screen's labels take a few hundred kilobytes; text that scales adds a raster
    // per size while it moves. Enough for several screens, not a session's worth.
    static constexpr size_t kMaxCachedRasters = 512;
    static constexpr size_t kMaxCachedBytes = 12u * 1024u * 1024u;

protected:
    virtual std::shared_ptr<Texture> Rasterize(std::string_view utf8, int pixelSize) = 0;

private:
    struct Entry {
        std::string key;
        std::shared_ptr<Texture> texture;
    };
    std::string path_;
    std::list<Entry> lru_;  // front = most recently used
    std::unordered_map<std::string, std::list<Entry>::iterator> index_;
    size_t bytes_ = 0;
};

using FontMetrics = Font;

// Fonts by path, shared. A relative path is under the assets folder; an empty path
// means the default font. A font that cannot be opened logs one error and falls
// back to the default font; when even that fails Get returns nullptr and labels
// simply draw no text.
class FontStore {
public:
    // Opens a font file (absolute path); nullptr and *error on failure.
    using Loader = std::function<std::shared_ptr<Font>(const std::string& path, std::string* error)>;

    static FontStore& Instance();

    std::shared_ptr<Font> Get(std::string_view path);
    std::shared_ptr<Font> Default();

    // The default font: an explicit choice, else assets/fonts/Body.ttf, else the
    // system's DejaVu Sans.
    void SetDefaultFont(std::string path);
    std::string DefaultFontPath() const;
    static constexpr const char* kSystemFallback = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    void SetLoader(Loader loader);
    bool HasLoader() const { return static_cast<bool>(loader_); }
    void Clear();

private:
    FontStore() = default;
    std::shared_ptr<Font> Open(const std::string& absolutePath);

    Loader loader_;
    std::string defaultPath_;
    std::unordered_map<std::string, std::shared_ptr<Font>> fonts_;  // nullptr = failed before
};

}  // namespace eng
