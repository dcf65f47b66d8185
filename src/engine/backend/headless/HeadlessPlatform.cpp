/*
 * Draws frames into a memory surface through SDL's software renderer and lets callers read the
 * pixels or save them as PNG. Create builds the surface, the SDL renderer and the SdlRenderer
 * wrapper in that order. A frame runs from BeginFrame through drawing on GetRenderer to EndFrame,
 * which presents only when something changed. Events wait in a queue that Inject and Resize fill
 * and PollEvent empties. If setup fails, surface_ and renderer_ are both null and drawing goes to
 * a renderer that does nothing.
 */
#include "engine/backend/headless/HeadlessPlatform.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlServices.h"
#include "engine/core/Log.h"
#include "engine/ui/TextureStore.h"

namespace eng {
namespace {

// Stands in when the surface could not be made, so callers never get a null renderer.
class NullRenderer final : public Renderer {
public:
    float PixelsPerUnit() const override { return 0.5f; }
    void DrawTriangles(const Texture*, std::span<const Vertex>, std::span<const int>) override {}
    void DrawQuad(const Texture*, const UvRect&, const std::array<Vec2, 4>&, Color) override {}
    void PushClip(const Rect&) override {}
    void PopClip() override {}
};

NullRenderer& Null() {
    static NullRenderer r;
    return r;
}

}  // namespace

HeadlessPlatform::HeadlessPlatform() : HeadlessPlatform(Options{}) {}

HeadlessPlatform::HeadlessPlatform(Options options)
    : width_(std::max(1, options.width)), height_(std::max(1, options.height)) {
    InstallSdlServices();
    Create();
}

HeadlessPlatform::~HeadlessPlatform() {
    Destroy();
    TextureStore::Instance().SetDisplayScale(0.0f);
}

void HeadlessPlatform::Create() {
    // ARGB8888: the layout SDL's software blitters are fastest at (pictures are
    // converted to it once, at upload).
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        Log::Error(std::string("Headless: cannot create the off-screen surface: ") + SDL_GetError());
        return;
    }
    sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!sdlRenderer_) {
        Log::Error(std::string("Headless: cannot create the software renderer: ") + SDL_GetError());
        // surface_ must not stay set without a renderer: SaveScreenshot checks only surface_
        // before it uses renderer_.
        SDL_FreeSurface(surface_);
        surface_ = nullptr;
        return;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, width_, height_);
    renderer_->SetSoftwareTarget(surface_);
    TextureStore::Instance().SetDisplayScale(renderer_->PixelsPerUnit());
}

void HeadlessPlatform::Destroy() {
    // The wrapper uses sdlRenderer_, which in turn draws into surface_, so each goes before what
    // it depends on.
    renderer_.reset();
    if (sdlRenderer_) SDL_DestroyRenderer(sdlRenderer_);
    sdlRenderer_ = nullptr;
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
}

// The size changes at once and the old picture is lost, while the event waits for PollEvent. It
// carries the clamped size: Resize(0, 50) reports 1 x 50. References obtained from GetRenderer end
// here, as the renderer is rebuilt.
void HeadlessPlatform::Resize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    Destroy();
    Create();
    PlatformEvent e;
    e.type = PlatformEvent::Type::Resize;
    e.width = width_;
    e.height = height_;
    events_.push_back(e);
}

bool HeadlessPlatform::PollEvent(PlatformEvent& event) {
    if (events_.empty()) return false;
    event = std::move(events_.front());
    events_.pop_front();
    // An injected minimise works like a window's: frames stop drawing until shown.
    if (event.type == PlatformEvent::Type::Hidden) visible_ = false;
    if (event.type == PlatformEvent::Type::Shown) visible_ = true;
    return true;
}

Renderer& HeadlessPlatform::GetRenderer() {
    if (renderer_) return *renderer_;
    return Null();
}

void HeadlessPlatform::BeginFrame(Color canvas) {
    if (renderer_) renderer_->Clear(canvas);
}

bool HeadlessPlatform::EndFrame() {
    // The software renderer queues its work; presenting runs it into the surface. A
    // frame that is the same as the last leaves the surface as it is.
    if (!renderer_ || !renderer_->Flush()) return false;
    SDL_RenderPresent(sdlRenderer_);
    return true;
}

bool HeadlessPlatform::SaveScreenshot(const std::string& path, std::string* error) {
    if (!surface_) {
        if (error) *error = "no off-screen surface";
        Log::Error("Screenshot '" + path + "' not written: no off-screen surface");
        return false;
    }
    // The result is ignored because an unchanged frame still has a picture to save.
    renderer_->Flush();
    SDL_RenderFlush(sdlRenderer_);  // run any drawing still queued
    if (IMG_SavePNG(surface_, path.c_str()) != 0) {
        const std::string reason = IMG_GetError();
        if (error) *error = reason;
        Log::Error("Screenshot '" + path + "' not written: " + reason);
        return false;
    }
    return true;
}

std::vector<uint32_t> HeadlessPlatform::ReadPixels() const {
    std::vector<uint32_t> out;
    if (!surface_) return out;
    // PixelAt reads surface memory directly and flushes nothing, so SDL's queued commands have to
    // run first.
    SDL_RenderFlush(sdlRenderer_);
    out.reserve(static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h));
    for (int y = 0; y < surface_->h; ++y)
        for (int x = 0; x < surface_->w; ++x) out.push_back(PixelAt(x, y));
    return out;
}

uint32_t HeadlessPlatform::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return 0;
    // pitch is the row length in bytes and can exceed w * 4 through padding.
    const auto* row = static_cast<const uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * static_cast<size_t>(surface_->pitch);
    uint32_t argb = 0;
    std::memcpy(&argb, row + static_cast<size_t>(x) * 4u, sizeof argb);
    // Moves alpha from the top byte to the bottom: 0xFF112233 becomes 0x112233FF.
    return (argb << 8) | (argb >> 24);
}

}  // namespace eng
