#pragma once

#include <memory>
#include <vector>

#include "engine/ui/Letterbox.h"
#include "engine/ui/Renderer.h"

struct SDL_Renderer;

namespace eng {

// The Renderer on top of an SDL_Renderer (window or software surface). It does not
// own the SDL_Renderer; its owner calls SetTargetSize whenever the target changes
// and destroys this object before the SDL_Renderer.
class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* renderer, int targetWidth, int targetHeight);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void SetTargetSize(int width, int height);
    const Letterbox& Placement() const { return box_; }

    // Clears the bars black and the canvas to `canvas`, and resets the clip to the canvas.
    // On the software renderer the clear may wait for the first draw (and be skipped
    // when that draw covers the target opaquely); owners call FlushClear before
    // presenting or reading pixels.
    void Clear(Color canvas);
    void FlushClear();

    float PixelsPerUnit() const override { return box_.scale; }
    void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices) override;
    void DrawQuad(const Texture* texture, const UvRect& source, const std::array<Vec2, 4>& corners,
                  Color tint) override;
    void PushClip(const Rect& canvasRect) override;
    void PopClip() override;

    // Device textures are created on first draw; this many exist now.
    int UploadedTextureCount() const;
    // SDL's software renderer is fast only at blitting pictures 1:1 with no colour or
    // alpha change, so on it every drawn size and tint gets a prepared copy (a few
    // kept per texture). True when that is in use.
    bool PreparesCopies() const { return prepare_; }

    struct State;  // shared with uploaded textures

private:
    struct Pixels { int x0, y0, x1, y1; };
    void ApplyClip();
    void* Upload(const Texture& texture);  // SDL_Texture*
    // Blits a prepared copy of the picture into the pixel rectangle; false when none could be made.
    bool DrawPrepared(const Texture& texture, const UvRect& source, int x, int y, int width, int height, Color tint);

    SDL_Renderer* renderer_;
    int width_ = 0;
    int height_ = 0;
    Letterbox box_;
    std::vector<Pixels> clips_;
    std::shared_ptr<State> state_;
    bool prepare_ = false;
    bool clearPending_ = false;
    struct { unsigned char r = 0, g = 0, b = 0; } clearColor_;
};

}  // namespace eng
