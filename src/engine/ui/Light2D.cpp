#include "engine/ui/Light2D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/ui/Renderer.h"

namespace eng {

namespace {
constexpr int kSegments = 40;
constexpr float kShadowTint = 0.12f;
}  // namespace

Light2D::Light2D(std::string name) : Node(std::move(name)) {}

void Light2D::SetVignette(float vignette) {
    vignette_ = std::clamp(vignette, 0.0f, 1.0f);
}

void Light2D::SetRadius(float radius, float innerFraction) {
    radius_ = std::max(0.0f, radius);
    inner_ = std::clamp(innerFraction, 0.0f, 1.0f);
}

float Light2D::DarknessAt(float distance) const {
    return DarknessIn(LocalRect(), distance);
}

float Light2D::DarknessIn(const eng::Rect& area, float distance) const {
    const float outer = radius_ > 0.0f ? radius_ : 0.5f * std::sqrt(area.width * area.width + area.height * area.height);
    const float lit = std::min(intensity_, 1.0f);
    const float centre = 1.0f - lit;
    const float rim = 1.0f - lit * (1.0f - vignette_);
    const float inner = outer * inner_;
    if (distance <= inner || outer <= inner) return distance <= inner ? centre : rim;
    const float t = std::clamp((distance - inner) / (outer - inner), 0.0f, 1.0f);
    return centre + (rim - centre) * t;
}

void Light2D::Draw(const DrawContext& ctx) {
    const eng::Rect area = ctx.localRect;
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    const float lit = std::min(intensity_, 1.0f);
    const float centreAlpha = (1.0f - lit) * ctx.opacity;
    const float rimAlpha = (1.0f - lit * (1.0f - vignette_)) * ctx.opacity;
    if (centreAlpha <= 0.002f && rimAlpha <= 0.002f) return;
    const Color shadow{color_.r * kShadowTint, color_.g * kShadowTint, color_.b * kShadowTint, 1.0f};
    if (std::fabs(centreAlpha - rimAlpha) < 0.002f) {
        ctx.renderer.FillRect(ctx.transform, area, shadow.WithAlpha(centreAlpha));
        return;
    }
    const float outer = radius_ > 0.0f ? radius_ : 0.5f * std::sqrt(area.width * area.width + area.height * area.height);
    const float inner = outer * inner_;

    // Rings: centre, edge of the fully lit disc, edge of the light, and the rectangle's
    // border. The corners get rays of their own so the outer band reaches into them.
    std::vector<float> angles;
    for (int i = 0; i < kSegments; ++i) angles.push_back(static_cast<float>(i) * 2.0f * std::numbers::pi_v<float> / kSegments);
    for (const Vec2 corner : {Vec2{area.Left(), area.Top()}, Vec2{area.Right(), area.Top()},
                              Vec2{area.Right(), area.Bottom()}, Vec2{area.Left(), area.Bottom()}}) {
        float a = std::atan2(corner.y, corner.x);
        if (a < 0.0f) a += 2.0f * std::numbers::pi_v<float>;
        angles.push_back(a);
    }
    std::sort(angles.begin(), angles.end());

    std::vector<Vertex> verts;
    std::vector<int> idx;
    verts.push_back({ctx.transform.Apply(Vec2{0.0f, 0.0f}), shadow.WithAlpha(centreAlpha), Vec2{}});
    for (const float a : angles) {
        const Vec2 dir{std::cos(a), std::sin(a)};
        // Distance along dir from the pivot (local origin) to the rectangle's border.
        float border = std::numeric_limits<float>::max();
        if (dir.x > 1e-6f) border = std::min(border, area.Right() / dir.x);
        if (dir.x < -1e-6f) border = std::min(border, area.Left() / dir.x);
        if (dir.y > 1e-6f) border = std::min(border, area.Bottom() / dir.y);
        if (dir.y < -1e-6f) border = std::min(border, area.Top() / dir.y);
        border = std::max(0.0f, border);
        const float r1 = std::min(inner, border);
        const float r2 = std::min(outer, border);
        const float a1 = DarknessIn(area, r1) * ctx.opacity;
        const float a2 = DarknessIn(area, r2) * ctx.opacity;
        verts.push_back({ctx.transform.Apply(dir * r1), shadow.WithAlpha(a1), Vec2{}});
        verts.push_back({ctx.transform.Apply(dir * r2), shadow.WithAlpha(a2), Vec2{}});
        verts.push_back({ctx.transform.Apply(dir * border), shadow.WithAlpha(a2), Vec2{}});
    }
    const int n = static_cast<int>(angles.size());
    for (int i = 0; i < n; ++i) {
        const int a = 1 + i * 3;
        const int b = 1 + ((i + 1) % n) * 3;
        const int tris[15] = {0, a, b,                              // lit disc
                              a, a + 1, b + 1, a, b + 1, b,         // gradient
                              a + 1, a + 2, b + 2, a + 1, b + 2, b + 1};  // darkness to the border
        idx.insert(idx.end(), std::begin(tris), std::end(tris));
    }
    ctx.renderer.DrawTriangles(nullptr, verts, idx);
}

}  // namespace eng
