#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace eng {

// Shared with every uploaded texture, so a texture outliving this renderer knows
// its SDL_Textures went with the SDL_Renderer and must not be freed again.
struct SdlRenderer::State {
    bool alive = true;
    int uploads = 0;
    int64_t frame = 0;
};

namespace {

constexpr size_t kMaxCopiesPerTexture = 16;  // a 9-slice frame uses 9
constexpr int kMaxPreparedPixels = 4096 * 4096;
constexpr int64_t kFramesBeforeCopy = 20;

Uint8 ToByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return SDL_Color{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

bool Near(float a, float b) {
    return std::fabs(a - b) < 1e-3f;
}

struct CopyKey {
    int width = 0, height = 0;
    int32_t u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    SDL_Color tint{};
    bool operator==(const CopyKey& o) const {
        return width == o.width && height == o.height && u0 == o.u0 && v0 == o.v0 && u1 == o.u1 && v1 == o.v1 &&
               tint.r == o.tint.r && tint.g == o.tint.g && tint.b == o.tint.b && tint.a == o.tint.a;
    }
};

class DeviceTexture final : public Texture::DeviceData {
public:
    struct Copy {
        CopyKey key;
        SDL_Texture* texture = nullptr;
        int64_t lastFrame = 0;
        bool opaque = false;
    };

    explicit DeviceTexture(std::shared_ptr<SdlRenderer::State> state) : state_(std::move(state)) {}
    ~DeviceTexture() override {
        if (!state_->alive) return;  // gone with the SDL_Renderer
        if (base_) {
            SDL_DestroyTexture(base_);
            --state_->uploads;
        }
        for (Copy& c : copies_) {
            SDL_DestroyTexture(c.texture);
            --state_->uploads;
        }
    }
    const void* Owner() const override { return state_.get(); }

    SDL_Texture* base_ = nullptr;
    std::vector<Copy> copies_;
    // Sizes asked for that have no copy yet: since when, and when last, without a break.
    struct Missed {
        CopyKey key;
        int64_t first = 0;
        int64_t last = 0;
    };
    std::vector<Missed> missed_;

private:
    std::shared_ptr<SdlRenderer::State> state_;
};

SDL_Texture* MakeTexture(SDL_Renderer* renderer, int w, int h, const uint8_t* rgba, bool opaque) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    SDL_UpdateTexture(t, nullptr, rgba, w * 4);
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}

// Resamples part of a picture to w x h and multiplies in the tint: bilinear, with a few
// samples per pixel when shrinking, averaged with their alpha as weight.
//
// Sample positions, clamped neighbours and bilinear fractions depend only on the
// column or only on the row, so they are worked out once per column and once per
// row (this runs over every pixel of full-screen pictures at start-up). The
// arithmetic per sample is the same as doing it all in the inner loop, in the same
// order, so the result is bit for bit what it was.
std::vector<uint8_t> Resample(const Texture& tex, const UvRect& uv, int w, int h, SDL_Color tint, bool* opaque) {
    const int W = tex.Width();
    const int H = tex.Height();
    const uint8_t* src = tex.Pixels().data();
    const float sx0 = uv.u0 * static_cast<float>(W), sx1 = uv.u1 * static_cast<float>(W);
    const float sy0 = uv.v0 * static_cast<float>(H), sy1 = uv.v1 * static_cast<float>(H);
    const float stepX = (sx1 - sx0) / static_cast<float>(w);
    const float stepY = (sy1 - sy0) / static_cast<float>(h);
    const int nx = std::clamp(static_cast<int>(std::ceil(std::fabs(stepX))), 1, 4);
    const int ny = std::clamp(static_cast<int>(std::ceil(std::fabs(stepY))), 1, 4);
    const float tr = tint.r / 255.0f, tg = tint.g / 255.0f, tb = tint.b / 255.0f, ta = tint.a / 255.0f;
    std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
    bool allOpaque = true;

    // One tap: the two neighbouring texels along an axis and the fraction between them.
    struct Tap {
        size_t first = 0, second = 0;  // byte offsets (columns) or row starts (rows)
        float f = 0.0f, g = 0.0f;      // g == 1 - f
    };
    std::vector<Tap> columns(static_cast<size_t>(w) * static_cast<size_t>(nx));
    for (int i = 0; i < w; ++i) {
        for (int si = 0; si < nx; ++si) {
            const float x = sx0 + (static_cast<float>(i) + (static_cast<float>(si) + 0.5f) / static_cast<float>(nx)) * stepX - 0.5f;
            const int x0 = static_cast<int>(std::floor(x));
            Tap& t = columns[static_cast<size_t>(i) * static_cast<size_t>(nx) + static_cast<size_t>(si)];
            t.f = x - static_cast<float>(x0);
            t.g = 1 - t.f;
            t.first = static_cast<size_t>(std::clamp(x0, 0, W - 1)) * 4u;
            t.second = static_cast<size_t>(std::clamp(x0 + 1, 0, W - 1)) * 4u;
        }
    }
    std::vector<Tap> rows(static_cast<size_t>(ny));
    const size_t rowBytes = static_cast<size_t>(W) * 4u;
    const float n = static_cast<float>(nx * ny);

    for (int j = 0; j < h; ++j) {
        for (int sj = 0; sj < ny; ++sj) {
            const float y = sy0 + (static_cast<float>(j) + (static_cast<float>(sj) + 0.5f) / static_cast<float>(ny)) * stepY - 0.5f;
            const int y0 = static_cast<int>(std::floor(y));
            Tap& t = rows[static_cast<size_t>(sj)];
            t.f = y - static_cast<float>(y0);
            t.g = 1 - t.f;
            t.first = static_cast<size_t>(std::clamp(y0, 0, H - 1)) * rowBytes;
            t.second = static_cast<size_t>(std::clamp(y0 + 1, 0, H - 1)) * rowBytes;
        }
        uint8_t* o = &out[static_cast<size_t>(j) * static_cast<size_t>(w) * 4u];
        const Tap* column = columns.data();
        for (int i = 0; i < w; ++i, o += 4, column += nx) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sj = 0; sj < ny; ++sj) {
                const Tap& row = rows[static_cast<size_t>(sj)];
                const uint8_t* top = src + row.first;
                const uint8_t* bottom = src + row.second;
                for (int si = 0; si < nx; ++si) {
                    const Tap& c = column[si];
                    const uint8_t* p[4] = {top + c.first, top + c.second, bottom + c.first, bottom + c.second};
                    const float wgt[4] = {c.g * row.g, c.f * row.g, c.g * row.f, c.f * row.f};
                    for (int k = 0; k < 4; ++k) {
                        const float wa = wgt[k] * static_cast<float>(p[k][3]);
                        r += wa * static_cast<float>(p[k][0]);
                        g += wa * static_cast<float>(p[k][1]);
                        b += wa * static_cast<float>(p[k][2]);
                        a += wa;
                    }
                }
            }
            if (a > 0.0f) {
                o[0] = static_cast<uint8_t>(std::clamp(r / a * tr, 0.0f, 255.0f) + 0.5f);
                o[1] = static_cast<uint8_t>(std::clamp(g / a * tg, 0.0f, 255.0f) + 0.5f);
                o[2] = static_cast<uint8_t>(std::clamp(b / a * tb, 0.0f, 255.0f) + 0.5f);
            } else {
                o[0] = o[1] = o[2] = 0;
            }
            const float alpha = std::clamp(a / n * ta, 0.0f, 255.0f);
            o[3] = static_cast<uint8_t>(alpha + 0.5f);
            if (o[3] != 255) allOpaque = false;
        }
    }
    *opaque = allOpaque;
    return out;
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int targetWidth, int targetHeight)
    : renderer_(renderer), state_(std::make_shared<State>()) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) prepare_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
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
    ++state_->frame;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    const SDL_Color c = ToSdl(canvas);
    const SDL_FRect whole{box_.offsetX, box_.offsetY, kCanvasWidth * box_.scale, kCanvasHeight * box_.scale};
    const bool bars = whole.x >= 0.5f || whole.y >= 0.5f;
    if (!bars && prepare_) {
        // Most screens start with an opaque full-screen picture; on the software
        // renderer clearing first would paint every pixel twice. See FlushClear.
        clearPending_ = true;
        clearColor_ = {c.r, c.g, c.b};
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        ApplyClip();
        return;
    }
    // One pass when the canvas fills the target; bars are black.
    if (bars) SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    else SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
    SDL_RenderClear(renderer_);
    if (bars) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
        SDL_RenderFillRectF(renderer_, &whole);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ApplyClip();
}

void SdlRenderer::FlushClear() {
    if (!clearPending_) return;
    clearPending_ = false;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clearColor_.r, clearColor_.g, clearColor_.b, 255);
    SDL_RenderClear(renderer_);  // the whole target, whatever the clip
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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

static DeviceTexture* DeviceFor(const Texture& texture, const std::shared_ptr<SdlRenderer::State>& state) {
    auto* device = dynamic_cast<DeviceTexture*>(texture.Device());
    if (device && device->Owner() == state.get()) return device;
    auto fresh = std::make_unique<DeviceTexture>(state);
    device = fresh.get();
    texture.SetDevice(std::move(fresh));
    return device;
}

void* SdlRenderer::Upload(const Texture& texture) {
    if (texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
    DeviceTexture* device = DeviceFor(texture, state_);
    if (device->base_) return device->base_;
    device->base_ = MakeTexture(renderer_, texture.Width(), texture.Height(), texture.Pixels().data(), false);
    if (!device->base_) {
        Log::Error(std::string("Renderer: cannot create texture '") + texture.Name() + "': " + SDL_GetError());
        return nullptr;
    }
    ++state_->uploads;
    return device->base_;
}

bool SdlRenderer::DrawPrepared(const Texture& texture, const UvRect& uv, int x, int y, int w, int h, Color tint) {
    if (texture.Width() <= 0 || texture.Height() <= 0) return true;
    DeviceTexture* device = DeviceFor(texture, state_);
    const int64_t frame = state_->frame;
    CopyKey key;
    key.width = w;
    key.height = h;
    key.u0 = static_cast<int32_t>(std::lround(uv.u0 * 65536.0f));
    key.v0 = static_cast<int32_t>(std::lround(uv.v0 * 65536.0f));
    key.u1 = static_cast<int32_t>(std::lround(uv.u1 * 65536.0f));
    key.v1 = static_cast<int32_t>(std::lround(uv.v1 * 65536.0f));
    // Copies carry the colour; alpha is applied when blitting, so fades make no copies.
    const SDL_Color col = ToSdl(tint);
    key.tint = SDL_Color{col.r, col.g, col.b, 255};

    auto blit = [&](DeviceTexture::Copy& c, bool exact) {
        c.lastFrame = frame;
        SDL_SetTextureAlphaMod(c.texture, col.a);
        SDL_SetTextureBlendMode(c.texture, c.opaque && col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        const SDL_Rect dst{x, y, w, h};
        SDL_RenderCopy(renderer_, c.texture, nullptr, &dst);
        (void)exact;
    };
    for (DeviceTexture::Copy& c : device->copies_) {
        if (c.key == key) {
            blit(c, true);
            return true;
        }
    }
    // A size that keeps changing (a scale tween) is stretched from the closest copy
    // in the same colour; a copy of its own is made once it has held for a while.
    std::erase_if(device->missed_, [frame](const auto& m) { return m.last < frame - 1; });
    auto seen = std::find_if(device->missed_.begin(), device->missed_.end(), [&key](const auto& m) { return m.key == key; });
    if (seen == device->missed_.end()) {
        device->missed_.push_back(DeviceTexture::Missed{key, frame, frame});
        seen = device->missed_.end() - 1;
    }
    seen->last = frame;
    if (frame - seen->first < kFramesBeforeCopy) {
        DeviceTexture::Copy* nearest = nullptr;
        int best = 0;
        for (DeviceTexture::Copy& c : device->copies_) {
            CopyKey same = c.key;
            same.width = w;
            same.height = h;
            if (!(same == key)) continue;
            const int d = std::abs(c.key.width - w) + std::abs(c.key.height - h);
            if (!nearest || d < best) {
                nearest = &c;
                best = d;
            }
        }
        if (nearest) {
            blit(*nearest, false);
            return true;
        }
    }
    bool opaque = false;
    const std::vector<uint8_t> pixels = Resample(texture, uv, w, h, key.tint, &opaque);
    SDL_Texture* t = MakeTexture(renderer_, w, h, pixels.data(), opaque);
    if (!t) return false;
    ++state_->uploads;
    if (device->copies_.size() >= kMaxCopiesPerTexture) {
        auto oldest = std::min_element(device->copies_.begin(), device->copies_.end(),
                                       [](const auto& a, const auto& b) { return a.lastFrame < b.lastFrame; });
        SDL_DestroyTexture(oldest->texture);
        --state_->uploads;
        device->copies_.erase(oldest);
    }
    std::erase_if(device->missed_, [&key](const auto& m) { return m.key == key; });
    device->copies_.push_back(DeviceTexture::Copy{key, t, frame, opaque});
    blit(device->copies_.back(), true);
    return true;
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    if (vertices.empty()) return;
    FlushClear();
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

void SdlRenderer::DrawQuad(const Texture* texture, const UvRect& source, const std::array<Vec2, 4>& c,
                           Color tint) {
    if (tint.a <= 0.0f) return;
    const bool axisAligned = Near(c[0].y, c[1].y) && Near(c[1].x, c[2].x) && Near(c[2].y, c[3].y) &&
                             Near(c[3].x, c[0].x) && c[0].x < c[1].x && c[0].y < c[3].y;
    const SDL_Color col = ToSdl(tint);
    if (axisAligned) {
        ++stats_.quads;
        const Vec2 a = box_.ToTarget(c[0]);
        const Vec2 b = box_.ToTarget(c[2]);
        if (clearPending_) {
            const bool covers = clips_.empty() && a.x <= 0.5f && a.y <= 0.5f && b.x >= static_cast<float>(width_) - 0.5f &&
                                b.y >= static_cast<float>(height_) - 0.5f;
            const bool opaque = col.a == 255 && (!texture || texture->IsOpaque());
            if (covers && opaque)
                clearPending_ = false;  // this quad paints every pixel anyway
            else
                FlushClear();
        }
        if (!texture) {
            SDL_SetRenderDrawBlendMode(renderer_, col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(renderer_, col.r, col.g, col.b, col.a);
            const SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
            SDL_RenderFillRectF(renderer_, &dst);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            return;
        }
        if (prepare_) {
            const int x0 = static_cast<int>(std::lround(a.x)), y0 = static_cast<int>(std::lround(a.y));
            const int x1 = static_cast<int>(std::lround(b.x)), y1 = static_cast<int>(std::lround(b.y));
            const int w = x1 - x0, h = y1 - y0;
            if (w <= 0 || h <= 0) return;
            if (static_cast<int64_t>(w) * h <= kMaxPreparedPixels && DrawPrepared(*texture, source, x0, y0, w, h, tint))
                return;
        }
        auto* t = static_cast<SDL_Texture*>(Upload(*texture));
        if (!t) return;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureColorMod(t, col.r, col.g, col.b);
        SDL_SetTextureAlphaMod(t, col.a);
        const SDL_FRect dst{a.x, a.y, b.x - a.x, b.y - a.y};
        if (source.Whole()) {
            SDL_RenderCopyF(renderer_, t, nullptr, &dst);
        } else {
            const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
            const SDL_Rect src{static_cast<int>(std::lround(source.u0 * tw)), static_cast<int>(std::lround(source.v0 * th)),
                               std::max(1, static_cast<int>(std::lround((source.u1 - source.u0) * tw))),
                               std::max(1, static_cast<int>(std::lround((source.v1 - source.v0) * th)))};
            SDL_RenderCopyF(renderer_, t, &src, &dst);
        }
        return;
    }
    FlushClear();
    // Rotated, sheared or flipped: two triangles.
    const Vertex verts[4] = {{c[0], tint, Vec2{source.u0, source.v0}}, {c[1], tint, Vec2{source.u1, source.v0}},
                             {c[2], tint, Vec2{source.u1, source.v1}}, {c[3], tint, Vec2{source.u0, source.v1}}};
    static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, verts, kIndices);
}

}  // namespace eng
