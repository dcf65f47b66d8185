#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace eng {

// Shared with every uploaded texture, so a texture outliving this renderer knows
// its SDL_Texture went with the SDL_Renderer and must not be freed again.
struct SdlRenderer::State {
    bool alive = true;
    int uploads = 0;
};

namespace {

class DeviceTexture final : public Texture::DeviceData {
public:
    DeviceTexture(SDL_Texture* texture, std::shared_ptr<SdlRenderer::State> state)
        : texture_(texture), state_(std::move(state)) {}
    ~DeviceTexture() override;
    const void* Owner() const override { return state_.get(); }
    SDL_Texture* Get() const { return texture_; }

private:
    SDL_Texture* texture_;
    std::shared_ptr<SdlRenderer::State> state_;
};

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

}  // namespace

// Defined out of line because State is private to SdlRenderer.
DeviceTexture::~DeviceTexture() {
    if (state_->alive) {
        SDL_DestroyTexture(texture_);
        --state_->uploads;
    }
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int targetWidth, int targetHeight)
    : renderer_(renderer), state_(std::make_shared<State>()) {
    SetTargetSize(targetWidth, targetHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    // The SDL_Renderer frees its textures itself when it is destroyed.
    state_->alive = false;
}

int SdlRenderer::UploadedTextureCount() const {
    return state_->uploads;
}

void SdlRenderer::SetTargetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    box_ = Letterbox::Fit(width_, height_, kCanvasWidth, kCanvasHeight);
    clips_.clear();
    ApplyClip();
}

void SdlRenderer::Clear(Color canvas) {
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    const SDL_Color c = ToSdl(canvas);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    const SDL_FRect whole{box_.offsetX, box_.offsetY, kCanvasWidth * box_.scale, kCanvasHeight * box_.scale};
    SDL_RenderFillRectF(renderer_, &whole);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ApplyClip();
}

void SdlRenderer::ApplyClip() {
    // Nothing is drawn into the letterbox bars, whatever pokes out of the canvas.
    Pixels clip{static_cast<int>(std::lround(box_.offsetX)), static_cast<int>(std::lround(box_.offsetY)),
                static_cast<int>(std::lround(box_.offsetX + kCanvasWidth * box_.scale)),
                static_cast<int>(std::lround(box_.offsetY + kCanvasHeight * box_.scale))};
    if (!clips_.empty()) clip = clips_.back();
    const SDL_Rect r{clip.x0, clip.y0, std::max(0, clip.x1 - clip.x0), std::max(0, clip.y1 - clip.y0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlRenderer::PushClip(const Rect& canvasRect) {
    const Vec2 a = box_.ToTarget(Vec2{canvasRect.x, canvasRect.y});
    const Vec2 b = box_.ToTarget(Vec2{canvasRect.x + canvasRect.width, canvasRect.y + canvasRect.height});
    Pixels p{static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
             static_cast<int>(std::ceil(std::max(a.x, b.x))), static_cast<int>(std::ceil(std::max(a.y, b.y)))};
    const Pixels outer = clips_.empty()
                             ? Pixels{static_cast<int>(std::lround(box_.offsetX)), static_cast<int>(std::lround(box_.offsetY)),
                                      static_cast<int>(std::lround(box_.offsetX + kCanvasWidth * box_.scale)),
                                      static_cast<int>(std::lround(box_.offsetY + kCanvasHeight * box_.scale))}
                             : clips_.back();
    p.x0 = std::max(p.x0, outer.x0);
    p.y0 = std::max(p.y0, outer.y0);
    p.x1 = std::max(p.x0, std::min(p.x1, outer.x1));
    p.y1 = std::max(p.y0, std::min(p.y1, outer.y1));
    clips_.push_back(p);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    if (clips_.empty()) {
        Log::Warning("Renderer: PopClip without PushClip");
        return;
    }
    clips_.pop_back();
    ApplyClip();
}

void* SdlRenderer::Upload(const Texture& texture) {
    if (auto* device = dynamic_cast<DeviceTexture*>(texture.Device()); device && device->Owner() == state_.get())
        return device->Get();
    if (texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
    SDL_Texture* t = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.Width(),
                                       texture.Height());
    if (!t) {
        Log::Error(std::string("Renderer: cannot create texture '") + texture.Name() + "': " + SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(t, nullptr, texture.Pixels().data(), texture.Width() * 4);
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    ++state_->uploads;
    texture.SetDevice(std::make_unique<DeviceTexture>(t, state_));
    return t;
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    if (vertices.empty()) return;
    SDL_Texture* t = texture ? static_cast<SDL_Texture*>(Upload(*texture)) : nullptr;
    if (texture && !t) return;
    if (t) {
        SDL_SetTextureColorMod(t, 255, 255, 255);
        SDL_SetTextureAlphaMod(t, 255);
    }
    std::vector<SDL_Vertex> out;
    out.reserve(vertices.size());
    for (const Vertex& v : vertices) {
        const Vec2 p = box_.ToTarget(v.position);
        out.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, ToSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}});
    }
    SDL_RenderGeometry(renderer_, t, out.data(), static_cast<int>(out.size()), indices.empty() ? nullptr : indices.data(),
                       static_cast<int>(indices.size()));
    ++stats_.triangleBatches;
}

void SdlRenderer::DrawQuad(const Texture* texture, const TexelRect& source, const std::array<Vec2, 4>& c,
                           Color tint) {
    if (tint.a <= 0.0f) return;
    ++stats_.quads;
    const bool axisAligned = Near(c[0].y, c[1].y) && Near(c[1].x, c[2].x) && Near(c[2].y, c[3].y) &&
                             Near(c[3].x, c[0].x) && c[0].x < c[1].x && c[0].y < c[3].y;
    const SDL_Color col = ToSdl(tint);
    if (axisAligned) {
        const Vec2 a = box_.ToTarget(c[0]);
        const Vec2 b = box_.ToTarget(c[2]);
        const SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        if (!texture) {
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        auto* t = static_cast<SDL_Texture*>(Upload(*texture));
        if (!t) return;
        SDL_SetTextureColorMod(t, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t, col.a);
        if (source.Empty()) {
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        } else {
            const SDL_Rect src{source.x, source.y, source.width, source.height};
            SDL_RenderCopyF(renderer_, t, &src, &dst);
        }
        return;
    }
    // Rotated, sheared or flipped: two triangles.
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    if (texture && !source.Empty() && texture->Width() > 0 && texture->Height() > 0) {
        u0 = static_cast<float>(source.x) / static_cast<float>(texture->Width());
        v0 = static_cast<float>(source.y) / static_cast<float>(texture->Height());
        u1 = static_cast<float>(source.x + source.width) / static_cast<float>(texture->Width());
        v1 = static_cast<float>(source.y + source.height) / static_cast<float>(texture->Height());
    }
    const Vertex verts[4] = {{c[0], tint, Vec2{u0, v0}}, {c[1], tint, Vec2{u1, v0}},
                             {c[2], tint, Vec2{u1, v1}}, {c[3], tint, Vec2{u0, v1}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    --stats_.quads;  // counted as a triangle batch instead
    DrawTriangles(texture, verts, kIndices);
}

}  // namespace eng
