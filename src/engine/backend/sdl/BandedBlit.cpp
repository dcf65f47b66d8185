#include "engine/backend/sdl/BandedBlit.h"

#include <algorithm>
#include <string>
#include <system_error>
#include <future>
#include <thread>
#include <vector>

#include "engine/core/Log.h"

namespace eng {
namespace {

// Below this many pixels one call is quicker than starting the threads.
constexpr int64_t kMinPixels = 200000;
constexpr int64_t kPixelsPerBand = 100000;
constexpr int kMaxBands = 4;

// Surfaces wrapped around the pixels, one pair a band: a blit keeps its mapping
// in the source surface and a hold on the target in it, so no two threads may
// share either.
struct Band {
    SDL_Surface* source = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Rect dst{};
};

void FreeBands(std::vector<Band>& bands) {
    for (Band& b : bands) {
        if (b.source) SDL_FreeSurface(b.source);
        if (b.target) SDL_FreeSurface(b.target);
    }
}

}  // namespace

bool BlitInBands(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect& dst, const SDL_Rect& clip,
                 SDL_BlendMode blend, SDL_Color mod, SDL_Surface* target) {
    SDL_Rect area{};
    if (!target || !SDL_IntersectRect(&dst, &clip, &area)) return false;
    const SDL_Rect whole{0, 0, target->w, target->h};
    if (!SDL_IntersectRect(&area, &whole, &area)) return false;
    const int64_t pixels = static_cast<int64_t>(area.w) * area.h;
    if (pixels < kMinPixels) return false;
    Uint32 format = 0;
    int access = 0, w = 0, h = 0;
    if (SDL_QueryTexture(texture, &format, &access, &w, &h) != 0 || access != SDL_TEXTUREACCESS_STREAMING ||
        format != target->format->format || w != dst.w || h != dst.h)
        return false;
    // What is queued lands first: the copy goes over it, and the texture's pixels are final.
    if (SDL_RenderFlush(renderer) != 0) return false;
    void* texels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture, nullptr, &texels, &pitch) != 0) return false;
    // Only read: nothing to write back on unlocking, and the software renderer keeps
    // these very pixels.
    SDL_UnlockTexture(texture);

    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    const int count = static_cast<int>(std::clamp<int64_t>(pixels / kPixelsPerBand, 1, std::min<int64_t>(kMaxBands, cores)));
    if (count < 2) return false;
    std::vector<Band> bands(static_cast<size_t>(count));
    const int step = (area.h + count - 1) / count;
    for (int i = 0; i < count; ++i) {
        Band& b = bands[static_cast<size_t>(i)];
        b.source = SDL_CreateRGBSurfaceWithFormatFrom(texels, w, h, 32, pitch, format);
        b.target = SDL_CreateRGBSurfaceWithFormatFrom(target->pixels, target->w, target->h, 32, target->pitch,
                                                      target->format->format);
        if (!b.source || !b.target || SDL_SetSurfaceBlendMode(b.source, blend) != 0 ||
            SDL_SetSurfaceColorMod(b.source, mod.r, mod.g, mod.b) != 0 || SDL_SetSurfaceAlphaMod(b.source, mod.a) != 0) {
            FreeBands(bands);
            return false;
        }
        const int top = area.y + i * step;
        const SDL_Rect rows{area.x, top, area.w, std::max(0, std::min(step, area.y + area.h - top))};
        SDL_SetClipRect(b.target, &rows);
        b.dst = dst;
    }
    auto run = [](Band& b) {
        if (SDL_BlitSurface(b.source, nullptr, b.target, &b.dst) != 0)
            Log::Error(std::string("Renderer: a band of a copy failed: ") + SDL_GetError());
    };
    // Once a band is drawn the copy is done, whatever the others do: a second go
    // would blend those rows twice. A band no thread could be started for is
    // drawn here.
    std::vector<std::future<void>> others;
    std::vector<Band*> here{&bands[0]};
    for (size_t i = 1; i < bands.size(); ++i) {
        try {
            others.push_back(std::async(std::launch::async, run, std::ref(bands[i])));
        } catch (const std::system_error&) {
            here.push_back(&bands[i]);
        }
    }
    for (Band* b : here) run(*b);
    for (auto& f : others) f.get();
    FreeBands(bands);
    return true;
}

}  // namespace eng
