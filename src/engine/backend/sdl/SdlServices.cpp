#include "engine/backend/sdl/SdlServices.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <thread>
#include <vector>

#include "engine/audio/SoundStore.h"
#include "engine/backend/openal/SndfileDecoder.h"
#include "engine/core/Log.h"
#include "engine/ui/Font.h"
#include "engine/ui/TextureStore.h"

namespace eng {
namespace {

static_assert(std::endian::native == std::endian::little, "RGB texels are widened as little-endian words");

// Copies any SDL surface into straight RGBA rows. A surface that already is RGBA
// is copied as it is; the rows are appended, never zeroed first (a full-screen
// picture is 8 MB, and start-up pays for every pass over it).
std::optional<TextureStore::Decoded> ToRgba(SDL_Surface* surface, std::string* error) {
    // Nearly every picture ships with a palette. Looking each index up straight into
    // the rows handed on skips a whole RGBA surface that would be made, filled and
    // copied once more (for the full-screen pictures, 8 MB each way). SDL's own
    // conversion gives every index its palette entry, alpha included; a colour key
    // (which turns one index clear) is left to SDL.
    const SDL_Palette* palette = surface->format->palette;
    if (surface->format->format == SDL_PIXELFORMAT_INDEX8 && palette && !SDL_HasColorKey(surface) &&
        !SDL_MUSTLOCK(surface)) {
        uint8_t lut[256][4] = {};
        for (int i = 0; i < palette->ncolors && i < 256; ++i) {
            const SDL_Color c = palette->colors[i];
            lut[i][0] = c.r;
            lut[i][1] = c.g;
            lut[i][2] = c.b;
            lut[i][3] = c.a;
        }
        TextureStore::Decoded out;
        out.width = surface->w;
        out.height = surface->h;
        const size_t rowBytes = static_cast<size_t>(surface->w) * 4u;
        out.rgba.reserve(rowBytes * static_cast<size_t>(surface->h));
        std::vector<uint8_t> line(rowBytes);
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
            uint8_t* o = line.data();
            for (int x = 0; x < surface->w; ++x, o += 4) std::memcpy(o, lut[row[x]], 4);
            out.rgba.insert(out.rgba.end(), line.begin(), line.end());
        }
        return out;
    }
    // Plain RGB pictures (the half-size copies of the backgrounds) are widened to
    // opaque RGBA in the same one pass.
    if (surface->format->format == SDL_PIXELFORMAT_RGB24 && !SDL_HasColorKey(surface) && !SDL_MUSTLOCK(surface)) {
        TextureStore::Decoded out;
        out.width = surface->w;
        out.height = surface->h;
        out.rgba.resize(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h) * 4u);
        uint8_t* o = out.rgba.data();
        for (int y = 0; y < surface->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(surface->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface->pitch);
            // A texel and the next one's first byte read as one little-endian word,
            // that byte then made the alpha: the title's background is widened
            // before the first frame can be drawn. The row's last texel is read
            // byte by byte (its next byte may lie past the pixels).
            int x = 0;
            for (; x + 1 < surface->w; ++x, o += 4, row += 3) {
                uint32_t texel;
                std::memcpy(&texel, row, 4);
                texel |= 0xFF000000u;
                std::memcpy(o, &texel, 4);
            }
            for (; x < surface->w; ++x, o += 4, row += 3) {
                o[0] = row[0];
                o[1] = row[1];
                o[2] = row[2];
                o[3] = 255;
            }
        }
        return out;
    }
    SDL_Surface* rgba = surface->format->format == SDL_PIXELFORMAT_RGBA32
                            ? surface
                            : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        if (error) *error = SDL_GetError();
        return std::nullopt;
    }
    TextureStore::Decoded out;
    out.width = rgba->w;
    out.height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(rgba->w) * 4u;
    out.rgba.reserve(rowBytes * static_cast<size_t>(rgba->h));
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(y) * static_cast<size_t>(rgba->pitch);
        out.rgba.insert(out.rgba.end(), row, row + rowBytes);
    }
    SDL_UnlockSurface(rgba);
    if (rgba != surface) SDL_FreeSurface(rgba);
    return out;
}

// The thread the platform started on; pictures may also be decoded on a worker.
std::thread::id frameThread;

// SDL keeps per-thread state (its error text, at least) that it frees by itself only
// for threads it started; a worker that decoded pictures hands it back when it ends.
struct SdlThreadState {
    SdlThreadState() = default;
    SdlThreadState(const SdlThreadState&) = delete;
    SdlThreadState& operator=(const SdlThreadState&) = delete;
    ~SdlThreadState() { SDL_TLSCleanup(); }
};

std::optional<TextureStore::Decoded> DecodeImage(const std::string& path, std::string* error) {
    if (std::this_thread::get_id() != frameThread) {
        thread_local SdlThreadState state;
        (void)state;
    }
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (!surface) {
        if (error) *error = IMG_GetError();
        return std::nullopt;
    }
    auto out = ToRgba(surface, error);
    SDL_FreeSurface(surface);
    return out;
}

class SdlFont final : public Font {
public:
    SdlFont(std::string path, std::vector<char> data) : Font(std::move(path)), data_(std::move(data)) {}
    ~SdlFont() override {
        for (auto& [size, open] : faces_)
            if (open.face) TTF_CloseFont(open.face);
    }

    bool Usable() { return Face(36) != nullptr; }

    float Width(std::string_view utf8, float size) override {
        if (utf8.empty()) return 0.0f;
        const int px = Px(size);
        TTF_Font* face = Face(px);
        if (!face) return 0.0f;
        scratch_.assign(utf8);
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(face, scratch_.c_str(), &w, &h) != 0) return 0.0f;
        return static_cast<float>(w) * size / static_cast<float>(px);
    }

    float LineHeight(float size) override {
        const int px = Px(size);
        TTF_Font* face = Face(px);
        return face ? static_cast<float>(TTF_FontLineSkip(face)) * size / static_cast<float>(px) : size;
    }

    float Ascent(float size) override {
        const int px = Px(size);
        TTF_Font* face = Face(px);
        return face ? static_cast<float>(TTF_FontAscent(face)) * size / static_cast<float>(px) : size;
    }

protected:
    std::shared_ptr<Texture> Rasterize(std::string_view utf8, int pixelSize) override {
        TTF_Font* face = Face(pixelSize);
        if (!face) return nullptr;
        scratch_.assign(utf8);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(face, scratch_.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return nullptr;  // e.g. nothing but spaces
        std::string error;
        auto decoded = ToRgba(surface, &error);
        SDL_FreeSurface(surface);
        if (!decoded) return nullptr;
        return std::make_shared<Texture>(decoded->width, decoded->height, std::move(decoded->rgba), "text");
    }

private:
    static int Px(float size) { return std::max(1, static_cast<int>(std::lround(size))); }

    TTF_Font* Face(int px) {
        px = std::clamp(px, 1, 2048);
        ++uses_;
        if (const auto it = faces_.find(px); it != faces_.end()) {
            it->second.lastUse = uses_;
            return it->second.face;
        }
        // Text that scales asks for many sizes in passing; the faces not used for
        // longest are closed so that a long session does not keep them all.
        while (faces_.size() >= kMaxFaces) {
            auto oldest = faces_.begin();
            for (auto it = faces_.begin(); it != faces_.end(); ++it)
                if (it->second.lastUse < oldest->second.lastUse) oldest = it;
            if (oldest->second.face) TTF_CloseFont(oldest->second.face);
            faces_.erase(oldest);
        }
        SDL_RWops* rw = SDL_RWFromConstMem(data_.data(), static_cast<int>(data_.size()));
        TTF_Font* face = rw ? TTF_OpenFontRW(rw, 1, px) : nullptr;
        if (!face) Log::Error("Font '" + Path() + "' at size " + std::to_string(px) + ": " + TTF_GetError());
        faces_[px] = OpenFace{face, uses_};
        return face;
    }

    struct OpenFace {
        TTF_Font* face = nullptr;  // nullptr: opening failed (logged once)
        uint64_t lastUse = 0;
    };
    static constexpr size_t kMaxFaces = 48;
    std::vector<char> data_;  // SDL_ttf reads glyphs from here lazily; must outlive the faces
    std::map<int, OpenFace> faces_;
    uint64_t uses_ = 0;
    std::string scratch_;
};

std::shared_ptr<Font> LoadFont(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open file";
        return nullptr;
    }
    std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty()) {
        if (error) *error = "empty file";
        return nullptr;
    }
    auto font = std::make_shared<SdlFont>(path, std::move(data));
    if (!font->Usable()) {
        if (error) *error = std::string("not a usable font: ") + TTF_GetError();
        return nullptr;
    }
    return font;
}

}  // namespace

void InstallSdlServices() {
    static bool initialised = false;
    if (!initialised) {
        frameThread = std::this_thread::get_id();
        // Neither is ever shut down: fonts and pictures live in process-wide stores
        // that are torn down after main returns.
        if (TTF_Init() != 0) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
        if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0)
            Log::Error(std::string("SDL_image could not start PNG support: ") + IMG_GetError());
        initialised = true;
    }
    TextureStore::Instance().SetDecoder(&DecodeImage);
    if (!FontStore::Instance().HasLoader()) FontStore::Instance().SetLoader(&LoadFont);
    // Every device that reads sounds decodes them with libsndfile, which keeps
    // no shared state: background sound loads use it directly.
    SoundStore::Instance().SetDecoder(&SndfileDecoder::Decode);
}

}  // namespace eng
