#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/scene/Math.h"

#include "engine/ui/TextLayout.h"
#include "engine/ui/Texture.h"

namespace eng {

class Font;

struct Vertex {
    Vec2 position;  // canvas units
    Color color;    // multiplies the texel
    Vec2 uv;        // 0..1 across the texture
};

// The part of a texture to draw, in fractions of its size (0..1, top-left origin).
struct UvRect {
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    bool Whole() const { return u0 == 0.0f && v0 == 0.0f && u1 == 1.0f && v1 == 1.0f; }
    bool operator==(const UvRect&) const = default;
};

// Drawing in canvas units (1080 x 1920, origin top-left, y down). Backends map the
// canvas into their target (letterboxed window, off-screen surface). Colours are
// straight alpha; every draw blends over what is there. A null texture draws the
// colour alone.
class Renderer {
public:
    static constexpr float kCanvasWidth = 1080.0f;
    static constexpr float kCanvasHeight = 1920.0f;

    virtual ~Renderer() = default;

    // Target pixels per canvas unit; text is rasterised at this scale to stay sharp.
    virtual float PixelsPerUnit() const = 0;

    // Triangles with per-vertex colour and texture coordinates (fills, fans, gradients).
    virtual void DrawTriangles(const Texture* texture, std::span<const Vertex> vertices,
                               std::span<const int> indices) = 0;
    // A textured quadrilateral: corners top-left, top-right, bottom-right, bottom-left
    // of the source part. Axis-aligned quads take the backend's fast path.
    virtual void DrawQuad(const Texture* texture, const UvRect& source, const std::array<Vec2, 4>& corners,
                          Color tint) = 0;
    // Only the part of later draws inside the rectangle shows, intersected with any
    // enclosing clip. Every push needs its pop.
    virtual void PushClip(const Rect& canvasRect) = 0;
    virtual void PopClip() = 0;

    // Helpers built on the primitives.
    void FillRect(const Rect& rect, Color color);
    void FillRect(const Transform2D& transform, const Rect& localRect, Color color);
    void OutlineRect(const Rect& rect, Color color, float thickness);
    void DrawTexture(const Texture& texture, const Rect& dest, Color tint = Color{1.0f, 1.0f, 1.0f, 1.0f});
    void DrawTexture(const Texture& texture, const UvRect& source, const Transform2D& transform,
                     const Rect& localRect, Color tint);
    // Draws a laid-out text; the layout's (0, 0) is mapped by transform. opacity
    // multiplies every run's own alpha.
    void DrawText(Font& font, const TextLayout& layout, const Transform2D& transform, float opacity = 1.0f);

    // Draw statistics since the last ResetStats (for benchmarks and overlays).
    struct Stats {
        int quads = 0;
        int triangleBatches = 0;
        int textRuns = 0;
    };
    const Stats& FrameStats() const { return stats_; }
    void ResetStats() { stats_ = {}; }

protected:
    Stats stats_;
};

// Corners of a local rectangle after a transform, in DrawQuad order.
std::array<Vec2, 4> TransformedCorners(const Transform2D& transform, const Rect& localRect);

}  // namespace eng
