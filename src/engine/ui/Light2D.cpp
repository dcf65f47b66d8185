/*
 * Draws a light as shadow colour laid over a rectangle: first an even veil for the missing
 * intensity, then a cached picture of the radial vignette stretched over the area. Draw rebuilds
 * that picture when its key differs from the current settings and rectangle, and otherwise reuses
 * it. DarknessAt gives the same curve as a number, so a change to the falloff in one has to be
 * made in the other too.
 */
#include "engine/ui/Light2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/ui/Renderer.h"

namespace eng {

namespace {
constexpr float kShadowTint = 0.12f;
constexpr float kOverlayTexels = 128.0f;
}  // namespace

Light2D::Light2D(std::string name) : Node(std::move(name)) {}

void Light2D::SetVignette(float vignette) {
    vignette_ = std::clamp(vignette, 0.0f, 1.0f);
}

// A negative radius ends as 0, which selects half the rectangle's diagonal.
void Light2D::SetRadius(float radius, float innerFraction) {
    radius_ = std::max(0.0f, radius);
    inner_ = std::clamp(innerFraction, 0.0f, 1.0f);
}

float Light2D::DarknessAt(float distance) const {
    return DarknessIn(LocalRect(), distance);
}

float Light2D::DarknessIn(const eng::Rect& area, float distance) const {
    const float outer = radius_ > 0.0f ? radius_ : 0.5f * std::sqrt(area.width * area.width + area.height * area.height);
    // Intensities above 1 are stored but count as 1 here and in Draw.
    const float lit = std::min(intensity_, 1.0f);
    const float centre = 1.0f - lit;
    const float rim = 1.0f - lit * (1.0f - vignette_);
    const float inner = outer * inner_;
    // With an inner fraction of 1 the ramp has no width, so the edge is a hard step and the
    // division below is skipped.
    if (distance <= inner || outer <= inner) return distance <= inner ? centre : rim;
    const float t = std::clamp((distance - inner) / (outer - inner), 0.0f, 1.0f);
    // Intensity 0.8 and vignette 0.5 give 0.2 at the centre, 0.6 at the rim and 0.4 halfway along
    // the ramp.
    return centre + (rim - centre) * t;
}

void Light2D::Draw(const DrawContext& ctx) {
    const eng::Rect area = ctx.localRect;
    if (area.width <= 0.0f || area.height <= 0.0f || ctx.opacity <= 0.0f) return;
    const float lit = std::min(intensity_, 1.0f);
    const Color shadow{color_.r * kShadowTint, color_.g * kShadowTint, color_.b * kShadowTint, 1.0f};
    // Two layers of the shadow colour: the vignette (0 at the centre, Vignette() at the
    // rim) and an even veil of 1 - intensity. Together they give 1 - I * (1 - v * t),
    // DarknessAt's curve, and a flickering intensity only changes the veil.
    const float veil = (1.0f - lit) * ctx.opacity;
    if (veil > 0.002f) ctx.renderer.FillRect(ctx.transform, area, shadow.WithAlpha(veil));
    // With no light left the veil alone does the darkening, so the vignette is neither built nor
    // drawn.
    if (vignette_ <= 0.002f || lit <= 0.002f) return;
    // The pivot (the light's centre) moves the area in both directions.
    const std::array<float, 10> key{vignette_, radius_, inner_, shadow.r, shadow.g, shadow.b,
                                    area.width, area.height, area.x / area.width, area.y / area.height};
    // Opacity is not in the key: it is applied when the quad is drawn, so a fade reuses the
    // picture.
    if (!overlay_ || key != overlayKey_) {
        // Smooth enough once stretched; small enough to redraw when the rectangle changes.
        const float scale = kOverlayTexels / std::max(area.width, area.height);
        // A 1080 x 1920 area becomes 72 x 128 texels; the minimum of 2 keeps a very thin area from
        // rounding to none.
        const int w = std::max(2, static_cast<int>(std::lround(area.width * scale)));
        const int h = std::max(2, static_cast<int>(std::lround(area.height * scale)));
        const float outer = radius_ > 0.0f ? radius_ : 0.5f * std::sqrt(area.width * area.width + area.height * area.height);
        const float inner = outer * inner_;
        std::vector<uint8_t> px(static_cast<size_t>(w) * static_cast<size_t>(h) * 4u);
        const auto r = static_cast<uint8_t>(std::lround(shadow.r * 255.0f));
        const auto g = static_cast<uint8_t>(std::lround(shadow.g * 255.0f));
        const auto b = static_cast<uint8_t>(std::lround(shadow.b * 255.0f));
        for (int j = 0; j < h; ++j) {
            for (int i = 0; i < w; ++i) {
                // Samples at texel centres in local space, where the pivot is the origin, so d is
                // the distance from the light.
                const float x = area.x + (static_cast<float>(i) + 0.5f) * area.width / static_cast<float>(w);
                const float y = area.y + (static_cast<float>(j) + 0.5f) * area.height / static_cast<float>(h);
                const float d = std::sqrt(x * x + y * y);
                const float t = outer > inner ? std::clamp((d - inner) / (outer - inner), 0.0f, 1.0f) : (d > inner ? 1.0f : 0.0f);
                uint8_t* p = &px[(static_cast<size_t>(j) * static_cast<size_t>(w) + static_cast<size_t>(i)) * 4u];
                p[0] = r;
                p[1] = g;
                p[2] = b;
                p[3] = static_cast<uint8_t>(std::lround(std::clamp(vignette_ * t, 0.0f, 1.0f) * 255.0f));
            }
        }
        overlay_ = std::make_shared<Texture>(w, h, std::move(px), "light");
        overlayKey_ = key;
    }
    // Under the veil the vignette only darkens what light is left.
    ctx.renderer.DrawQuad(overlay_.get(), UvRect{}, TransformedCorners(ctx.transform, area),
                          Color::White().WithAlpha(ctx.opacity));
}

}  // namespace eng
