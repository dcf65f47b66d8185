#include "engine/backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "engine/backend/sdl/BandedBlit.h"
#include "engine/backend/sdl/PictureResample.h"
#include "engine/core/Log.h"
#include "engine/ui/TextureStore.h"

// Over 600 lines is not the aim, but the recorded frame, its comparison with the
// last one and with the kept picture of the still layers, and the prepared copies
// the software path needs all work on the same records and the same SDL renderer,
// and stay together; what works on pixels alone is apart (the live areas'
// bookkeeping in LiveAreas, the resampling of pictures in PictureResample).

namespace eng {

// Shared with every uploaded texture, so a texture outliving this renderer knows
// its SDL_Textures went with the SDL_Renderer and must not be freed again.
struct SdlRenderer::State {
    bool alive = true;
    int uploads = 0;
    int64_t bytes = 0;
    int64_t frame = 0;
    uint64_t nextId = 1;
    // Device textures let go of during a frame: the frame's recorded draws may still
    // name them, so they are destroyed once it has run.
    std::vector<SDL_Texture*> graveyard;

    void Bury(SDL_Texture* t, int w, int h) {
        if (!t) return;
        graveyard.push_back(t);
        --uploads;
        bytes -= static_cast<int64_t>(w) * h * 4;
    }
};

struct SdlRenderer::Frame {
    std::vector<Op> ops;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    uint8_t clear[3] = {0, 0, 0};
    bool bars = false;
    int width = 0, height = 0;
    Pixels canvas;

    void Reset() {
        ops.clear();
        vertices.clear();
        indices.clear();
    }
    bool SameSetting(const Frame& o) const {
        return clear[0] == o.clear[0] && clear[1] == o.clear[1] && clear[2] == o.clear[2] && bars == o.bars &&
               width == o.width && height == o.height && canvas == o.canvas;
    }
};

namespace {

constexpr size_t kMaxCopiesPerTexture = 16;  // a 9-slice frame uses 9
constexpr int kMaxPreparedPixels = 4096 * 4096;
constexpr int64_t kFramesBeforeCopy = 20;
// A picture whose tint is on the move keeps its untinted resample (16 bytes a
// pixel) up to this size; a bigger one is resampled for each tint.
constexpr int64_t kMaxShadedPixels = 512 * 512;
constexpr size_t kMaxRegions = 8;
// Past this share of the target a partial repaint costs about what a whole one does.
constexpr double kMaxPartialShare = 0.6;
// The kept picture of the still layers: made once the frame has held its draws this
// many frames (a cell's bounce has then been seen through), at most this often, and
// made again now and then when something that was still has started to move.
constexpr int64_t kFramesBeforeKeep = 20;
constexpr int64_t kFramesBetweenKeeps = 30;
constexpr int64_t kFramesBeforeRefresh = 120;
// A draw that moved within this many frames counts as moving (a little over a
// cell's whole bounce).
constexpr int64_t kMotionMemory = 65;
// More live areas than this and the bookkeeping outweighs what the picture saves.
constexpr size_t kMaxLiveAreas = 192;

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
        uint64_t id = 0;
        int64_t lastFrame = 0;
        bool opaque = false;
    };

    DeviceTexture(std::shared_ptr<SdlRenderer::State> state, int width, int height)
        : state_(std::move(state)), width_(width), height_(height) {}
    ~DeviceTexture() override {
        if (!state_->alive) return;  // gone with the SDL_Renderer
        state_->Bury(base_, width_, height_);
        for (Copy& c : copies_) state_->Bury(c.texture, c.key.width, c.key.height);
    }
    const void* Owner() const override { return state_.get(); }
    SdlRenderer::State& Shared() { return *state_; }

    SDL_Texture* base_ = nullptr;
    uint64_t baseId_ = 0;
    std::vector<Copy> copies_;
    // Sizes asked for that have no copy yet: since when, and when last, without a break.
    struct Missed {
        CopyKey key;
        int64_t first = 0;
        int64_t last = 0;
    };
    std::vector<Missed> missed_;
    uint64_t pictureId_ = 0;  // names the picture in recorded draws, whichever copy is drawn
    struct Shade {
        CopyKey key;                // its size and part, tint white
        std::vector<float> values;  // per pixel: colour before the tint and coverage
        int64_t lastFrame = 0;
    };
    std::unique_ptr<Shade> shade_;
    // The tint it was last drawn with in each of the last frames it was drawn in:
    // while a tint changes frame after frame (a hit's flash fading) the picture's
    // untinted resample is kept in shade_ and each new tint is laid on it.
    struct TintAsk {
        int64_t frame = INT64_MIN / 2;
        SDL_Color tint{};
    };
    std::array<TintAsk, 3> tintAsks_{};
    bool TintChanging(int64_t frame, SDL_Color tint) const {
        const TintAsk* last = nullptr;
        const TintAsk* before = nullptr;
        for (const TintAsk& a : tintAsks_) {
            if (a.frame == frame - 1) last = &a;
            if (a.frame == frame - 2) before = &a;
        }
        auto same = [](SDL_Color x, SDL_Color y) { return x.r == y.r && x.g == y.g && x.b == y.b; };
        return last && before && !same(last->tint, tint) && !same(before->tint, last->tint);
    }
    void NoteTint(int64_t frame, SDL_Color tint) {
        if (tintAsks_[0].frame == frame) {
            tintAsks_[0].tint = tint;
            return;
        }
        tintAsks_[2] = tintAsks_[1];
        tintAsks_[1] = tintAsks_[0];
        tintAsks_[0] = TintAsk{frame, tint};
    }

private:
    std::shared_ptr<SdlRenderer::State> state_;
    int width_ = 0, height_ = 0;
};

// Pictures are kept as straight RGBA bytes; device textures use ARGB8888, the
// layout SDL's software blitters have their fast paths for. The pixels are written
// straight into the texture where the renderer lets it be locked (the software
// renderer: no second full-size buffer, no extra copy).
template <class Fill>
SDL_Texture* FillTexture(SDL_Renderer* renderer, int w, int h, bool lockable, Fill&& fill) {
    SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                       lockable ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t) return nullptr;
    void* pixels = nullptr;
    int pitch = 0;
    if (lockable && SDL_LockTexture(t, nullptr, &pixels, &pitch) == 0) {
        fill(static_cast<uint32_t*>(pixels), static_cast<size_t>(pitch) / 4u);
        SDL_UnlockTexture(t);
    } else {
        std::vector<uint32_t> argb(static_cast<size_t>(w) * static_cast<size_t>(h));
        fill(argb.data(), static_cast<size_t>(w));
        SDL_UpdateTexture(t, nullptr, argb.data(), w * 4);
    }
    SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
    return t;
}


SDL_Texture* MakeTexture(SDL_Renderer* renderer, int w, int h, const uint8_t* rgba, bool lockable) {
    SDL_Texture* t = FillTexture(renderer, w, h, lockable, [&](uint32_t* dst, size_t pitch) {
        for (int y = 0; y < h; ++y) {
            const uint8_t* p = rgba + static_cast<size_t>(y) * static_cast<size_t>(w) * 4u;
            uint32_t* o = dst + static_cast<size_t>(y) * pitch;
            for (int x = 0; x < w; ++x, p += 4) o[x] = Argb(p[0], p[1], p[2], p[3]);
        }
    });
    if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return t;
}



// Pixels that a float rectangle fills on SDL's software renderer (it truncates the
// corner and the size separately).
SDL_Rect SoftwareFill(float x, float y, float w, float h) {
    return SDL_Rect{static_cast<int>(x), static_cast<int>(y), std::max(static_cast<int>(w), 1),
                    std::max(static_cast<int>(h), 1)};
}

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, int targetWidth, int targetHeight)
    : renderer_(renderer), state_(std::make_shared<State>()), current_(std::make_unique<Frame>()),
      shown_(std::make_unique<Frame>()) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer_, &info) == 0) {
        prepare_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // An accelerated window's back buffer is undefined after presenting, so its
        // frames are kept in a texture of their own.
        useTarget_ = !prepare_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0 && SDL_RenderTargetSupported(renderer_);
    }
    SetTargetSize(targetWidth, targetHeight);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlRenderer::~SdlRenderer() {
    DrainGraveyard();
    DropKept();
    if (target_) SDL_DestroyTexture(target_);
    // The SDL_Renderer frees its other textures itself when it is destroyed.
    state_->alive = false;
}

int SdlRenderer::UploadedTextureCount() const {
    return state_->uploads;
}

int64_t SdlRenderer::UploadedTextureBytes() const {
    return state_->bytes;
}

void SdlRenderer::DrainGraveyard() {
    for (SDL_Texture* t : state_->graveyard) SDL_DestroyTexture(t);
    state_->graveyard.clear();
}

void SdlRenderer::SetTargetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    box_ = Letterbox::Fit(width_, height_, kCanvasWidth, kCanvasHeight);
    clips_.clear();
    valid_ = false;
    DropKept();
    if (target_) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
    }
}

SdlRenderer::Pixels SdlRenderer::Intersect(const Pixels& a, const Pixels& b) {
    return PixelBox::Intersect(a, b);
}

SdlRenderer::Pixels SdlRenderer::Union(const Pixels& a, const Pixels& b) {
    return PixelBox::Union(a, b);
}

SdlRenderer::Pixels SdlRenderer::CanvasPixels() const {
    // Nothing is drawn into the letterbox bars, whatever pokes out of the canvas.
    return Pixels{static_cast<int>(std::lround(box_.offsetX)), static_cast<int>(std::lround(box_.offsetY)),
                  static_cast<int>(std::lround(box_.offsetX + kCanvasWidth * box_.scale)),
                  static_cast<int>(std::lround(box_.offsetY + kCanvasHeight * box_.scale))};
}

void SdlRenderer::Clear(Color canvas) {
    ++state_->frame;
    // A frame recorded but never flushed never reached the target: the target still
    // holds shown_, which stays the reference.
    current_->Reset();
    flushed_ = false;
    DrainGraveyard();
    clips_.clear();
    const SDL_Color c = ToSdl(canvas);
    current_->clear[0] = c.r;
    current_->clear[1] = c.g;
    current_->clear[2] = c.b;
    current_->width = width_;
    current_->height = height_;
    current_->canvas = CanvasPixels();
    current_->bars = !(current_->canvas == TargetPixels());
}

void SdlRenderer::PushClip(const Rect& canvasRect) {
    const Vec2 a = box_.ToTarget(Vec2{canvasRect.x, canvasRect.y});
    const Vec2 b = box_.ToTarget(Vec2{canvasRect.x + canvasRect.width, canvasRect.y + canvasRect.height});
    Pixels p{static_cast<int>(std::floor(std::min(a.x, b.x))), static_cast<int>(std::floor(std::min(a.y, b.y))),
             static_cast<int>(std::ceil(std::max(a.x, b.x))), static_cast<int>(std::ceil(std::max(a.y, b.y)))};
    const Pixels outer = clips_.empty() ? CanvasPixels() : clips_.back();
    p.x0 = std::max(p.x0, outer.x0);
    p.y0 = std::max(p.y0, outer.y0);
    p.x1 = std::max(p.x0, std::min(p.x1, outer.x1));
    p.y1 = std::max(p.y0, std::min(p.y1, outer.y1));
    clips_.push_back(p);
}

void SdlRenderer::PopClip() {
    if (clips_.empty()) {
        Log::Warning("Renderer: PopClip without PushClip");
        return;
    }
    clips_.pop_back();
}

void SdlRenderer::Record(Op op, const float bounds[4]) {
    op.clip = clips_.empty() ? CanvasPixels() : clips_.back();
    Pixels reach;
    if (op.kind == Op::Kind::Fill && prepare_) {
        const SDL_Rect r = SoftwareFill(op.dst[0], op.dst[1], op.dst[2], op.dst[3]);
        reach = Pixels{r.x, r.y, r.x + r.w, r.y + r.h};
    } else if (op.kind == Op::Kind::Copy && op.intDst) {
        reach = Pixels{static_cast<int>(op.dst[0]), static_cast<int>(op.dst[1]), static_cast<int>(op.dst[0] + op.dst[2]),
                       static_cast<int>(op.dst[1] + op.dst[3])};
    } else {
        // Filtering and edge rules may reach a pixel further.
        reach = Pixels{static_cast<int>(std::floor(bounds[0])) - 1, static_cast<int>(std::floor(bounds[1])) - 1,
                       static_cast<int>(std::ceil(bounds[2])) + 1, static_cast<int>(std::ceil(bounds[3])) + 1};
        op.opaque = false;
    }
    op.box = Intersect(reach, op.clip);
    if (op.box.Empty()) return;
    current_->ops.push_back(op);
}

static DeviceTexture* DeviceFor(const Texture& texture, const std::shared_ptr<SdlRenderer::State>& state) {
    auto* device = dynamic_cast<DeviceTexture*>(texture.Device());
    if (device && device->Owner() == state.get()) return device;
    auto fresh = std::make_unique<DeviceTexture>(state, texture.Width(), texture.Height());
    device = fresh.get();
    device->pictureId_ = state->nextId++;
    texture.SetDevice(std::move(fresh));
    return device;
}

void* SdlRenderer::Upload(const Texture& texture) {
    if (texture.Width() <= 0 || texture.Height() <= 0) return nullptr;
    DeviceTexture* device = DeviceFor(texture, state_);
    if (device->base_) return device->base_;
    device->base_ = MakeTexture(renderer_, texture.Width(), texture.Height(), texture.Pixels().data(), prepare_);
    if (!device->base_) {
        Log::Error(std::string("Renderer: cannot create texture '") + texture.Name() + "': " + SDL_GetError());
        return nullptr;
    }
    device->baseId_ = state_->nextId++;
    ++state_->uploads;
    state_->bytes += static_cast<int64_t>(texture.Width()) * texture.Height() * 4;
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

    const bool tintChanging = device->TintChanging(frame, key.tint);
    device->NoteTint(frame, key.tint);
    if (device->shade_ && frame - device->shade_->lastFrame > kFramesBeforeCopy) device->shade_.reset();
    auto blit = [&](DeviceTexture::Copy& c, bool exact) {
        c.lastFrame = frame;
        Op op;
        op.kind = Op::Kind::Copy;
        op.texture = c.texture;
        op.textureId = c.id;
        op.picture = device->pictureId_;
        op.r = op.g = op.b = 255;
        op.a = col.a;
        const bool solid = c.opaque && col.a == 255;
        op.blend = static_cast<uint8_t>(solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        op.exact = exact;
        op.intDst = true;
        op.opaque = solid && exact;
        op.dst[0] = static_cast<float>(x);
        op.dst[1] = static_cast<float>(y);
        op.dst[2] = static_cast<float>(w);
        op.dst[3] = static_cast<float>(h);
        const float bounds[4] = {op.dst[0], op.dst[1], op.dst[0] + op.dst[2], op.dst[1] + op.dst[3]};
        Record(op, bounds);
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
    // A smaller copy of a picture serves only draws of itself whole, 1:1 and
    // untinted; any other is made from the full picture, as it was before the copy.
    std::shared_ptr<Texture> full;
    const bool white = key.tint.r == 255 && key.tint.g == 255 && key.tint.b == 255;
    if (!texture.FullSizeFile().empty() && !(white && uv.Whole() && w == texture.Width() && h == texture.Height()))
        full = TextureStore::Instance().LoadFile(texture.FullSizeFile());
    const Texture& source = full ? *full : texture;
    bool opaque = false;
    SDL_Texture* t = nullptr;
    if (tintChanging && static_cast<int64_t>(w) * h <= kMaxShadedPixels) {
        // The tint changes frame after frame: the picture is resampled once at this
        // size and only tinted again for each new tint.
        CopyKey plain = key;
        plain.tint = SDL_Color{255, 255, 255, 255};
        if (device->shade_ && device->shade_->key == plain) {
            t = FillTexture(renderer_, w, h, true, [&](uint32_t* dst, size_t pitch) {
                opaque = TintShade(device->shade_->values, w, h, key.tint, dst, pitch);
            });
        } else {
            auto shade = std::make_unique<DeviceTexture::Shade>();
            shade->key = plain;
            shade->values.resize(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
            t = FillTexture(renderer_, w, h, true, [&](uint32_t* dst, size_t pitch) {
                Resample(source, uv, w, h, key.tint, dst, pitch, &opaque, shade->values.data());
            });
            device->shade_ = std::move(shade);
        }
        device->shade_->lastFrame = frame;
    } else {
        t = FillTexture(renderer_, w, h, true, [&](uint32_t* dst, size_t pitch) {
            Resample(source, uv, w, h, key.tint, dst, pitch, &opaque);
        });
    }
    if (!t) return false;
    SDL_SetTextureBlendMode(t, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    ++state_->uploads;
    state_->bytes += static_cast<int64_t>(w) * h * 4;
    if (device->copies_.size() >= kMaxCopiesPerTexture) {
        auto oldest = std::min_element(device->copies_.begin(), device->copies_.end(),
                                       [](const auto& a, const auto& b) { return a.lastFrame < b.lastFrame; });
        state_->Bury(oldest->texture, oldest->key.width, oldest->key.height);
        device->copies_.erase(oldest);
    }
    std::erase_if(device->missed_, [&key](const auto& m) { return m.key == key; });
    device->copies_.push_back(DeviceTexture::Copy{key, t, state_->nextId++, frame, opaque});
    blit(device->copies_.back(), true);
    return true;
}

void SdlRenderer::DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                                std::span<const int> indices) {
    if (vertices.empty()) return;
    // Triangles sample a picture anywhere and at any size: a smaller copy of one
    // (a half-size picture) cannot stand in for it there.
    std::shared_ptr<Texture> full;
    if (texture && !texture->FullSizeFile().empty()) full = TextureStore::Instance().LoadFile(texture->FullSizeFile());
    if (full) texture = full.get();
    SDL_Texture* t = texture ? static_cast<SDL_Texture*>(Upload(*texture)) : nullptr;
    if (texture && !t) return;
    Frame& f = *current_;
    Op op;
    op.kind = Op::Kind::Geometry;
    op.texture = t;
    op.textureId = t ? DeviceFor(*texture, state_)->baseId_ : 0;
    op.picture = t ? DeviceFor(*texture, state_)->pictureId_ : 0;
    op.blend = static_cast<uint8_t>(SDL_BLENDMODE_BLEND);
    // SDL's triangle rasteriser works each pixel out from the triangle alone (whole
    // numbers from the edge functions), so a clip only decides which pixels it writes.
    op.exact = true;
    op.firstVertex = static_cast<uint32_t>(f.vertices.size());
    op.vertexCount = static_cast<uint32_t>(vertices.size());
    op.firstIndex = static_cast<uint32_t>(f.indices.size());
    op.indexCount = static_cast<uint32_t>(indices.size());
    float bounds[4] = {1e30f, 1e30f, -1e30f, -1e30f};
    for (const Vertex& v : vertices) {
        const Vec2 p = box_.ToTarget(v.position);
        bounds[0] = std::min(bounds[0], p.x);
        bounds[1] = std::min(bounds[1], p.y);
        bounds[2] = std::max(bounds[2], p.x);
        bounds[3] = std::max(bounds[3], p.y);
        f.vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, ToSdl(v.color), SDL_FPoint{v.uv.x, v.uv.y}});
    }
    f.indices.insert(f.indices.end(), indices.begin(), indices.end());
    const size_t before = f.ops.size();
    Record(op, bounds);
    if (f.ops.size() == before) {  // wholly clipped away
        f.vertices.resize(op.firstVertex);
        f.indices.resize(op.firstIndex);
    }
    ++stats_.triangleBatches;
}

void SdlRenderer::DrawQuad(const Texture* texture, const UvRect& source, const std::array<Vec2, 4>& c,
                           Color tint) {
    if (tint.a <= 0.0f) return;
    const bool axisAligned = Near(c[0].y, c[1].y) && Near(c[1].x, c[2].x) && Near(c[2].y, c[3].y) &&
                             Near(c[3].x, c[0].x) && c[0].x < c[1].x && c[0].y < c[3].y;
    const SDL_Color col = ToSdl(tint);
    if (!axisAligned) {
        // Rotated, sheared or flipped: two triangles.
        const Vertex verts[4] = {{c[0], tint, Vec2{source.u0, source.v0}}, {c[1], tint, Vec2{source.u1, source.v0}},
                                 {c[2], tint, Vec2{source.u1, source.v1}}, {c[3], tint, Vec2{source.u0, source.v1}}};
        static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
        DrawTriangles(texture, verts, kIndices);
        return;
    }
    ++stats_.quads;
    const Vec2 a = box_.ToTarget(c[0]);
    const Vec2 b = box_.ToTarget(c[2]);
    const float bounds[4] = {a.x, a.y, b.x, b.y};
    if (!texture) {
        Op op;
        op.kind = Op::Kind::Fill;
        op.blend = static_cast<uint8_t>(col.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        op.r = col.r;
        op.g = col.g;
        op.b = col.b;
        op.a = col.a;
        op.opaque = col.a == 255;
        op.dst[0] = a.x;
        op.dst[1] = a.y;
        op.dst[2] = b.x - a.x;
        op.dst[3] = b.y - a.y;
        Record(op, bounds);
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
    Op op;
    op.kind = Op::Kind::Copy;
    op.texture = t;
    op.textureId = DeviceFor(*texture, state_)->baseId_;
    op.picture = DeviceFor(*texture, state_)->pictureId_;
    op.blend = static_cast<uint8_t>(SDL_BLENDMODE_BLEND);
    op.r = col.r;
    op.g = col.g;
    op.b = col.b;
    op.a = col.a;
    op.exact = !prepare_;  // a stretched software blit starts its steps where the clip cuts it
    op.dst[0] = a.x;
    op.dst[1] = a.y;
    op.dst[2] = b.x - a.x;
    op.dst[3] = b.y - a.y;
    if (!source.Whole()) {
        const float tw = static_cast<float>(texture->Width()), th = static_cast<float>(texture->Height());
        op.wholeSource = false;
        op.src[0] = static_cast<int>(std::lround(source.u0 * tw));
        op.src[1] = static_cast<int>(std::lround(source.v0 * th));
        op.src[2] = std::max(1, static_cast<int>(std::lround((source.u1 - source.u0) * tw)));
        op.src[3] = std::max(1, static_cast<int>(std::lround((source.v1 - source.v0) * th)));
    }
    Record(op, bounds);
}

bool SdlRenderer::SameOp(const Op& a, const Frame& fa, const Op& b, const Frame& fb) const {
    if (a.kind != b.kind || a.blend != b.blend || a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a ||
        a.exact != b.exact || a.intDst != b.intDst || a.textureId != b.textureId || a.wholeSource != b.wholeSource || !(a.clip == b.clip) ||
        !(a.box == b.box) || std::memcmp(a.dst, b.dst, sizeof a.dst) != 0 || std::memcmp(a.src, b.src, sizeof a.src) != 0)
        return false;
    if (a.kind != Op::Kind::Geometry) return true;
    if (a.vertexCount != b.vertexCount || a.indexCount != b.indexCount) return false;
    return std::memcmp(&fa.vertices[a.firstVertex], &fb.vertices[b.firstVertex], a.vertexCount * sizeof(SDL_Vertex)) == 0 &&
           (a.indexCount == 0 ||
            std::memcmp(&fa.indices[a.firstIndex], &fb.indices[b.firstIndex], a.indexCount * sizeof(int)) == 0);
}

std::vector<SdlRenderer::Pixels> SdlRenderer::Damage() const {
    const Frame& was = *shown_;
    const Frame& now = *current_;
    std::vector<Pixels> boxes;
    const size_t n = was.ops.size(), m = now.ops.size();
    if (n == m) {
        for (size_t i = 0; i < n; ++i) {
            if (SameOp(was.ops[i], was, now.ops[i], now)) continue;
            boxes.push_back(was.ops[i].box);
            boxes.push_back(now.ops[i].box);
        }
    } else {
        // Draws came or went: what matches at both ends is the same, the middle is redrawn.
        size_t p = 0;
        while (p < n && p < m && SameOp(was.ops[p], was, now.ops[p], now)) ++p;
        size_t s = 0;
        while (s < n - p && s < m - p && SameOp(was.ops[n - 1 - s], was, now.ops[m - 1 - s], now)) ++s;
        for (size_t i = p; i < n - s; ++i) boxes.push_back(was.ops[i].box);
        for (size_t i = p; i < m - s; ++i) boxes.push_back(now.ops[i].box);
    }
    return Regions(boxes, now);
}

std::vector<SdlRenderer::Pixels> SdlRenderer::Regions(const std::vector<Pixels>& boxes, const Frame& now) {
    std::vector<Pixels> regions;
    auto add = [&regions](Pixels box) {
        if (box.Empty()) return;
        // Overlapping regions become one, so no pixel is painted twice.
        for (bool merged = true; merged;) {
            merged = false;
            for (size_t i = 0; i < regions.size(); ++i) {
                if (Intersect(regions[i], box).Empty()) continue;
                box = Union(box, regions[i]);
                regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(i));
                merged = true;
                break;
            }
        }
        regions.push_back(box);
    };
    for (const Pixels& b : boxes) add(b);
    for (bool grown = true; grown && !regions.empty();) {
        grown = false;
        // A draw whose pixels depend on where the region cuts it is redrawn whole.
        for (const Op& op : now.ops) {
            if (op.exact) continue;
            for (const Pixels& r : regions) {
                if (Intersect(op.box, r).Empty() || Union(op.box, r) == r) continue;
                add(op.box);
                grown = true;
                break;
            }
        }
        while (regions.size() > kMaxRegions) {
            // Join the two whose joint box wastes the fewest pixels.
            size_t bi = 0, bj = 1;
            int64_t best = INT64_MAX;
            for (size_t i = 0; i < regions.size(); ++i)
                for (size_t j = i + 1; j < regions.size(); ++j) {
                    const int64_t waste = Union(regions[i], regions[j]).Area() - regions[i].Area() - regions[j].Area();
                    if (waste < best) {
                        best = waste;
                        bi = i;
                        bj = j;
                    }
                }
            const Pixels joined = Union(regions[bi], regions[bj]);
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bj));
            regions.erase(regions.begin() + static_cast<std::ptrdiff_t>(bi));
            add(joined);
            grown = true;
        }
    }
    return regions;
}

void SdlRenderer::Run(const Frame& f, const Op& op, const Pixels& region) {
    const Pixels clip = Intersect(op.clip, region);
    if (clip.Empty() || Intersect(op.box, clip).Empty()) return;
    const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    ++report_.draws;
    switch (op.kind) {
        case Op::Kind::Fill: {
            SDL_SetRenderDrawBlendMode(renderer_, static_cast<SDL_BlendMode>(op.blend));
            SDL_SetRenderDrawColor(renderer_, op.r, op.g, op.b, op.a);
            const SDL_FRect dst{op.dst[0], op.dst[1], op.dst[2], op.dst[3]};
            SDL_RenderFillRectF(renderer_, &dst);
            break;
        }
        case Op::Kind::Copy: {
            SDL_SetTextureBlendMode(op.texture, static_cast<SDL_BlendMode>(op.blend));
            SDL_SetTextureColorMod(op.texture, op.r, op.g, op.b);
            SDL_SetTextureAlphaMod(op.texture, op.a);
            const SDL_Rect src{op.src[0], op.src[1], op.src[2], op.src[3]};
            if (op.intDst) {
                const SDL_Rect dst{static_cast<int>(op.dst[0]), static_cast<int>(op.dst[1]), static_cast<int>(op.dst[2]),
                                   static_cast<int>(op.dst[3])};
                // A large blend (a light's shade over the screen) is shared out over
                // several threads where the target's pixels are at hand.
                if (softwareTarget_ && op.blend == SDL_BLENDMODE_BLEND &&
                    BlitInBands(renderer_, op.texture, dst, r, SDL_BLENDMODE_BLEND, SDL_Color{op.r, op.g, op.b, op.a},
                                softwareTarget_))
                    break;
                SDL_RenderCopy(renderer_, op.texture, nullptr, &dst);
            } else {
                const SDL_FRect dst{op.dst[0], op.dst[1], op.dst[2], op.dst[3]};
                SDL_RenderCopyF(renderer_, op.texture, op.wholeSource ? nullptr : &src, &dst);
            }
            break;
        }
        case Op::Kind::Geometry: {
            if (op.texture) {
                SDL_SetTextureColorMod(op.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(op.texture, 255);
                SDL_SetTextureBlendMode(op.texture, SDL_BLENDMODE_BLEND);
            }
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            SDL_RenderGeometry(renderer_, op.texture, &f.vertices[op.firstVertex], static_cast<int>(op.vertexCount),
                               op.indexCount ? &f.indices[op.firstIndex] : nullptr, static_cast<int>(op.indexCount));
            break;
        }
    }
}

void SdlRenderer::Paint(const Frame& f, const Pixels& region, bool wholeTarget, size_t first, size_t end) {
    areas_.push_back(Area{region.x0, region.y0, region.x1, region.y1});
    report_.pixels += region.Area();
    ++report_.regions;
    PaintOps(f, region, wholeTarget, first, end);
}

void SdlRenderer::ClearArea(const Frame& f, const Pixels& region, bool wholeTarget) {
    const SDL_Rect r{region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    if (f.bars) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        if (wholeTarget) SDL_RenderClear(renderer_);
        else SDL_RenderFillRect(renderer_, &r);
        const Pixels inside = Intersect(region, f.canvas);
        if (!inside.Empty()) {
            SDL_SetRenderDrawColor(renderer_, f.clear[0], f.clear[1], f.clear[2], 255);
            const SDL_Rect c{inside.x0, inside.y0, inside.x1 - inside.x0, inside.y1 - inside.y0};
            SDL_RenderFillRect(renderer_, &c);
        }
    } else {
        SDL_SetRenderDrawColor(renderer_, f.clear[0], f.clear[1], f.clear[2], 255);
        if (wholeTarget) SDL_RenderClear(renderer_);
        else SDL_RenderFillRect(renderer_, &r);
    }
}

void SdlRenderer::PaintOps(const Frame& f, const Pixels& region, bool wholeTarget, size_t first, size_t end) {
    end = std::min(end, f.ops.size());
    // The clear is skipped where the first draw paints the whole region opaquely
    // (most screens start with a full-screen picture; painting it twice is waste).
    bool covered = first > 0;
    for (const Op& op : f.ops) {
        if (covered) break;
        if (Intersect(op.box, region).Empty()) continue;
        covered = op.opaque && Union(op.box, region) == op.box;
        break;
    }
    if (!covered) ClearArea(f, region, wholeTarget);
    for (size_t i = first; i < end; ++i) {
        const Op& op = f.ops[i];
        if (Intersect(op.box, region).Empty()) continue;
        Run(f, op, region);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRenderer::PaintKept(const Frame& f, const Pixels& region, const LiveAreas& live) {
    areas_.push_back(Area{region.x0, region.y0, region.x1, region.y1});
    report_.pixels += region.Area();
    ++report_.regions;
    const SDL_Rect r{region.x0, region.y0, region.x1 - region.x0, region.y1 - region.y0};
    SDL_RenderSetClipRect(renderer_, &r);
    SDL_RenderCopy(renderer_, kept_, &r, &r);  // 1:1, opaque
    std::vector<LiveAreas::Area> here;
    for (const LiveAreas::Area& a : live.Areas()) {
        const Pixels c = Intersect(a.box, region);
        if (!c.Empty()) here.push_back(LiveAreas::Area{c, a.from});
    }
    if (here.empty()) return;
    for (const LiveAreas::Area& a : here)
        if (a.from == 0) ClearArea(f, a.box, false);
    for (size_t i = 0; i < f.ops.size(); ++i) {
        const Op& op = f.ops[i];
        const Pixels inRegion = Intersect(op.box, region);
        if (inRegion.Empty()) continue;
        if (!op.exact) {
            // Its pixels depend on where a clip cuts it: it is live on all of its box
            // (LiveFor sees to that) and drawn in one go.
            for (const LiveAreas::Area& a : here) {
                if (a.from > i || Intersect(a.box, inRegion).Empty()) continue;
                Run(f, op, region);
                break;
            }
            continue;
        }
        for (const LiveAreas::Area& a : here) {
            if (a.from > i) continue;
            const Pixels c = Intersect(a.box, inRegion);
            if (!c.Empty()) Run(f, op, c);
        }
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

std::pair<size_t, size_t> SdlRenderer::Align(const Frame& a, const Frame& b) {
    const size_t n = a.ops.size(), m = b.ops.size();
    if (n == m) return {n, 0};
    // Draws came or went: pair off the draws of the same picture from both ends (a
    // cell that moves still draws its picture); whatever pairs differ is found later.
    auto similar = [](const Op& x, const Op& y) {
        return x.kind == y.kind && x.picture == y.picture && x.blend == y.blend;
    };
    size_t p = 0, s = 0;
    while (p < n && p < m && similar(a.ops[p], b.ops[p])) ++p;
    while (s < n - p && s < m - p && similar(a.ops[n - 1 - s], b.ops[m - 1 - s])) ++s;
    return {p, s};
}

void SdlRenderer::TrackMotion() {
    const Frame& now = *current_;
    const int64_t frame = state_->frame;
    if (!valid_ || !now.SameSetting(*shown_) || motion_.size() != shown_->ops.size()) {
        motion_.assign(now.ops.size(), Motion{});
        motionSince_ = frame;
        return;
    }
    const size_t n = shown_->ops.size(), m = now.ops.size();
    const auto [p, s] = Align(*shown_, now);
    std::vector<Motion> next(m);
    auto carry = [&](size_t j, size_t i) {
        next[i] = motion_[j];
        if (SameOp(shown_->ops[j], *shown_, now.ops[i], now)) return;
        Motion& mo = next[i];
        const Pixels both = Union(shown_->ops[j].box, now.ops[i].box);
        // Still for a while, then moving again: only where it goes from now on counts.
        mo.box = frame - mo.last > kMotionMemory ? both : Union(mo.box, both);
        mo.last = frame;
    };
    for (size_t i = 0; i < p; ++i) carry(i, i);
    for (size_t t = 0; t < s; ++t) carry(n - 1 - t, m - 1 - t);
    // Draws that came are new, not moving (a dialog that opens); if they move, the
    // next frames tell.
    motion_ = std::move(next);
}

bool SdlRenderer::LiveFor(const Frame& f, LiveAreas& live, int64_t& stale) const {
    const Frame& k = *keptFrame_;
    live.Clear();
    stale = 0;
    const size_t n = k.ops.size(), m = f.ops.size();
    const auto [p, s] = Align(k, f);
    for (const LiveAreas::Area& a : keptLive_.Areas()) {
        size_t from = a.from;
        if (n != m && from > p) {
            if (from >= n - s) {
                from = from + m - n;
            } else {
                // Live from a draw that is gone: the kept picture there is still the
                // common beginning unless a gone draw before it reached the area.
                bool reached = false;
                for (size_t j = p; j < from && !reached; ++j) reached = !Intersect(k.ops[j].box, a.box).Empty();
                from = reached ? 0 : p;
            }
        }
        live.Add(a.box, static_cast<uint32_t>(from));
    }
    // Where a draw differs from the kept one and the kept picture holds it, the
    // picture is out of date: those pixels are drawn from the start.
    auto differs = [&](size_t j, size_t i) {
        if (SameOp(k.ops[j], k, f.ops[i], f)) return;
        stale += live.LiveFromStart(k.ops[j].box, static_cast<uint32_t>(i));
        stale += live.LiveFromStart(f.ops[i].box, static_cast<uint32_t>(i));
    };
    for (size_t i = 0; i < p; ++i) differs(i, i);
    for (size_t t = 0; t < s; ++t) differs(n - 1 - t, m - 1 - t);
    for (size_t j = p; j < n - s; ++j) stale += live.LiveFromStart(k.ops[j].box, static_cast<uint32_t>(p));
    for (size_t i = p; i < m - s; ++i) stale += live.LiveFromStart(f.ops[i].box, static_cast<uint32_t>(p));
    // A draw that cannot be cut by a clip is drawn whole, so all of it must be live.
    for (size_t i = 0; i < m; ++i)
        if (!f.ops[i].exact) stale += live.LiveFromStart(f.ops[i].box, static_cast<uint32_t>(i));
    return live.Size() <= kMaxLiveAreas &&
           static_cast<double>(stale) <= kMaxPartialShare * static_cast<double>(TargetPixels().Area());
}

bool SdlRenderer::ReadyToKeep(bool haveKept, int64_t stale) const {
    const int64_t frame = state_->frame;
    // What moves is known only once the frame has held its draws for a while.
    if (frame - motionSince_ < kFramesBeforeKeep) return false;
    if (keptAt_ > 0 && frame - keptAt_ < kFramesBetweenKeeps) return false;
    if (!haveKept) return true;
    if (stale * 8 > TargetPixels().Area()) return true;
    // Something that was still when the picture was kept moves now: keep a fresh one
    // now and then rather than drawing it from the start for ever (not for the rim
    // of a cell that bounced further than it was seen to: a fresh picture costs two
    // whole frames).
    return stale * 64 > TargetPixels().Area() && frame - keptAt_ >= kFramesBeforeRefresh;
}

void SdlRenderer::DropKept() {
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ = nullptr;
    keptFrame_.reset();
    keptLive_.Clear();
}

bool SdlRenderer::Keep(const std::vector<Pixels>& regions, bool full) {
    const Frame& f = *current_;
    keptAt_ = state_->frame;
    // Live: what moved lately (over all the places it moved to) and what cannot be cut by a clip.
    LiveAreas live;
    for (size_t i = 0; i < f.ops.size(); ++i) {
        const Op& op = f.ops[i];
        if (!op.exact) live.Add(op.box, static_cast<uint32_t>(i));
        else if (i < motion_.size() && state_->frame - motion_[i].last <= kMotionMemory)
            live.Add(Union(motion_[i].box, op.box), static_cast<uint32_t>(i));
        if (live.Size() > kMaxLiveAreas) {
            return false;
        }
    }
    int64_t moving = 0;
    for (const LiveAreas::Area& a : live.Areas()) moving += a.box.Area();
    if (static_cast<double>(moving) > kMaxPartialShare * static_cast<double>(TargetPixels().Area())) {
        return false;
    }
    if (!kept_) {
        kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width_, height_);
        if (!kept_) return false;
        SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    }
    // The whole frame (the target holds the last one: only where it differs is
    // painted), then on each live area only the draws before its first live one.
    // (A draw that cannot be cut by a clip lies wholly in areas live from it or
    // earlier, so none of these cuts one.)
    if (full || !valid_) {
        PaintOps(f, TargetPixels(), true, 0, SIZE_MAX);
    } else {
        for (const Pixels& r : regions) PaintOps(f, r, false, 0, SIZE_MAX);
    }
    for (const LiveAreas::Area& a : live.Areas())
        if (a.from > 0) PaintOps(f, a.box, false, 0, a.from);
    SDL_RenderSetClipRect(renderer_, nullptr);
    void* pixels = nullptr;
    int pitch = 0;
    bool read = SDL_LockTexture(kept_, nullptr, &pixels, &pitch) == 0;
    if (read) {
        read = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
        SDL_UnlockTexture(kept_);
    }
    std::vector<Pixels> boxes;
    for (const LiveAreas::Area& a : live.Areas())
        if (a.from > 0) boxes.push_back(a.box);
    if (!read) {
        DropKept();
        for (const Pixels& b : boxes) PaintOps(f, b, false, 0, SIZE_MAX);
        return false;
    }
    if (!keptFrame_) keptFrame_ = std::make_unique<Frame>();
    *keptFrame_ = f;
    keptLive_ = std::move(live);
    // The target holds the kept picture now: the live areas get the frame back.
    for (const Pixels& r : Regions(boxes, f)) PaintKept(f, r, keptLive_);
    return true;
}

bool SdlRenderer::BeginTarget() {
    if (!useTarget_) return true;
    if (!target_) {
        target_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width_, height_);
        if (!target_) {
            Log::Warning(std::string("Renderer: no frame texture, every frame is drawn whole: ") + SDL_GetError());
            useTarget_ = false;
            valid_ = false;
            return false;
        }
        SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);
        valid_ = false;
    }
    if (SDL_SetRenderTarget(renderer_, target_) != 0) {
        SDL_DestroyTexture(target_);
        target_ = nullptr;
        useTarget_ = false;
        valid_ = false;
        return false;
    }
    return true;
}

void SdlRenderer::EndTarget() {
    if (!useTarget_ || !target_) return;
    SDL_SetRenderTarget(renderer_, nullptr);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderCopy(renderer_, target_, nullptr, nullptr);
}

void SdlRenderer::RepaintShown() {
    if (!valid_ || !BeginTarget()) return;
    Paint(*shown_, TargetPixels(), true);
    areas_.pop_back();  // the report stays the flush's
    SDL_RenderSetClipRect(renderer_, nullptr);
    EndTarget();
}

bool SdlRenderer::Flush() {
    if (flushed_) return report_.changed;
    flushed_ = true;
    report_ = FlushReport{};
    areas_.clear();
    BeginTarget();
    // Only the software path keeps pictures of the screen (an accelerated one blends
    // cheaply), and only while it repaints in part.
    const bool keepable = prepare_ && !useTarget_ && partial_;
    if (keepable) TrackMotion();
    else if (kept_) DropKept();
    bool full = !valid_ || !partial_ || !current_->SameSetting(*shown_);
    std::vector<Pixels> regions;
    if (!full) {
        regions = Damage();
        int64_t area = 0;
        for (const Pixels& r : regions) area += r.Area();
        if (regions.empty()) {
            // The same frame again: the target already shows it.
            if (useTarget_ && target_) SDL_SetRenderTarget(renderer_, nullptr);
            std::swap(current_, shown_);
            return false;
        }
        full = static_cast<double>(area) > kMaxPartialShare * static_cast<double>(TargetPixels().Area());
    }
    LiveAreas live;
    int64_t stale = 0;
    bool overKept = keepable && kept_ && keptFrame_->SameSetting(*current_) && LiveFor(*current_, live, stale);
    const bool kept = keepable && ReadyToKeep(overKept, stale) && Keep(regions, full);
    overKept = overKept && kept_ != nullptr;
    if (kept) {
        report_.kept = true;
        if (full || !valid_) {
            areas_.assign(1, Area{0, 0, width_, height_});
            report_.full = true;
            report_.regions = 1;
            report_.pixels = TargetPixels().Area();
        } else {
            // The live areas were painted over and restored (counted already); what
            // changed on screen is where the frame differs.
            for (const Pixels& r : regions) {
                areas_.push_back(Area{r.x0, r.y0, r.x1, r.y1});
                ++report_.regions;
                report_.pixels += r.Area();
            }
        }
    } else if (overKept) {
        report_.underKept = true;
        if (full) {
            report_.full = true;
            PaintKept(*current_, TargetPixels(), live);
        } else {
            for (const Pixels& r : regions) PaintKept(*current_, r, live);
        }
    } else if (full) {
        report_.full = true;
        Paint(*current_, TargetPixels(), true);
    } else {
        for (const Pixels& r : regions) Paint(*current_, r, false);
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    EndTarget();
    std::swap(current_, shown_);
    valid_ = true;
    report_.changed = true;
    return true;
}

}  // namespace eng
