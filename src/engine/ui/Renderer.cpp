#include "engine/ui/Renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"

namespace eng {

std::array<Vec2, 4> TransformedCorners(const Transform2D& t, const Rect& r) {
    return {t.Apply(Vec2{r.x, r.y}), t.Apply(Vec2{r.x + r.width, r.y}),
            t.Apply(Vec2{r.x + r.width, r.y + r.height}), t.Apply(Vec2{r.x, r.y + r.height})};
}

void Renderer::FillRect(const Rect& rect, Color color) {
    DrawQuad(nullptr, UvRect{}, TransformedCorners(Transform2D{}, rect), color);
}

void Renderer::FillRect(const Transform2D& transform, const Rect& localRect, Color color) {
    DrawQuad(nullptr, UvRect{}, TransformedCorners(transform, localRect), color);
}

void Renderer::OutlineRect(const Rect& r, Color color, float t) {
    if (t <= 0.0f) return;
    t = std::min({t, r.width * 0.5f, r.height * 0.5f});
    FillRect(Rect{r.x, r.y, r.width, t}, color);
    FillRect(Rect{r.x, r.y + r.height - t, r.width, t}, color);
    FillRect(Rect{r.x, r.y + t, t, r.height - 2.0f * t}, color);
    FillRect(Rect{r.x + r.width - t, r.y + t, t, r.height - 2.0f * t}, color);
}

void Renderer::DrawTexture(const Texture& texture, const Rect& dest, Color tint) {
    DrawQuad(&texture, UvRect{}, TransformedCorners(Transform2D{}, dest), tint);
}

void Renderer::DrawTexture(const Texture& texture, const UvRect& source, const Transform2D& transform,
                           const Rect& localRect, Color tint) {
    DrawQuad(&texture, source, TransformedCorners(transform, localRect), tint);
}

void Renderer::DrawText(Font& font, const TextLayout& layout, const Transform2D& transform, float opacity) {
    // Rasterise at the size the text ends up on the target, the node's own scale
    // included, so a number that bumps or a banner that grows is sharp on every frame
    // instead of a stretched small copy. Each whole pixel size is one cached raster,
    // so a bump costs a handful of rasters once; a scale within 1 % of 1 is taken as 1
    // so that float noise in a settled layout does not make new ones.
    const float det = std::fabs(transform.Determinant());
    if (PixelsPerUnit() <= 0.0f || opacity <= 0.0f || det < 1e-8f) return;
    float nodeScale = std::sqrt(det);
    if (std::fabs(nodeScale - 1.0f) < 0.01f) nodeScale = 1.0f;
    const float scale = PixelsPerUnit() * nodeScale;
    for (const TextLayout::Line& line : layout.lines) {
        for (const TextLayout::Run& run : line.runs) {
            if (run.text.empty() || run.color.a <= 0.0f) continue;
            const int pixelSize = std::max(1, static_cast<int>(std::lround(run.size * scale)));
            const auto texture = font.Raster(run.text, pixelSize);
            if (!texture) continue;
            // The raster has the face's whole line height; put its ascent on the line's baseline.
            const float unitsPerPixel = run.size / static_cast<float>(pixelSize);
            const float top = line.top + line.baseline - font.Ascent(run.size);
            const Rect local{run.x, top, static_cast<float>(texture->Width()) * unitsPerPixel,
                             static_cast<float>(texture->Height()) * unitsPerPixel};
            Color tint = run.color;
            tint.a *= opacity;
            DrawQuad(texture.get(), UvRect{}, TransformedCorners(transform, local), tint);
            ++stats_.textRuns;
        }
    }
}

}  // namespace eng
