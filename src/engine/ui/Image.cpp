/*
 * Draws a textured or plain rectangle whole, partly filled, or cut into nine slices. Draw settles
 * the tint and the area first, then passes both to the filled or sliced path. Geometry is computed
 * in the node's local units and goes through the context's transform only on its way to the
 * renderer. The fill and slicing setters also switch the type, so calling one replaces the other's
 * mode.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "engine/ui/Renderer.h"
#include "engine/ui/TextureStore.h"

namespace eng {
namespace {

// Maps a local point to its place in `uv` by its fraction of the area; a side without length
// counts as fraction 0 instead of dividing by zero.
Vec2 UvAt(const eng::Rect& area, const UvRect& uv, Vec2 p) {
    const float fx = area.width > 0.0f ? (p.x - area.x) / area.width : 0.0f;
    const float fy = area.height > 0.0f ? (p.y - area.y) / area.height : 0.0f;
    return Vec2{uv.u0 + (uv.u1 - uv.u0) * fx, uv.v0 + (uv.v1 - uv.v0) * fy};
}

void DrawLocalQuad(const DrawContext& ctx, const Texture* texture, const eng::Rect& r, const UvRect& uv, Color tint) {
    ctx.renderer.DrawQuad(texture, uv, TransformedCorners(ctx.transform, r), tint);
}

float Degrees(float radians) {
    return radians * 180.0f / std::numbers::pi_v<float>;
}

float Radians(float degrees) {
    return degrees * std::numbers::pi_v<float> / 180.0f;
}

// Where a ray from the centre of `r` at `degrees` leaves the rectangle.
Vec2 Boundary(const eng::Rect& r, float degrees) {
    const Vec2 c = r.Center();
    const float cs = std::cos(Radians(degrees));
    const float sn = std::sin(Radians(degrees));
    // The ray reaches a vertical side after half the width / |cos| and a horizontal one after half
    // the height / |sin|; the shorter distance is the exit. In a 200 x 100 rectangle at 45 degrees
    // these are about 141 and 71, so it leaves through the bottom. A component near zero is
    // skipped because the ray never meets those sides.
    float t = std::numeric_limits<float>::max();
    if (std::fabs(cs) > 1e-6f) t = std::min(t, r.width * 0.5f / std::fabs(cs));
    if (std::fabs(sn) > 1e-6f) t = std::min(t, r.height * 0.5f / std::fabs(sn));
    return Vec2{c.x + cs * t, c.y + sn * t};
}

}  // namespace

Image::Image(std::string name) : Node(std::move(name)) {}

void Image::SetTexture(std::string_view assetPath) {
    texture_ = TextureStore::Instance().Load(assetPath);
}

void Image::SetFillAmount(float amount) {
    // Clamping alone would let NaN through, so a non-finite amount becomes 0 first.
    fillAmount_ = std::clamp(std::isfinite(amount) ? amount : 0.0f, 0.0f, 1.0f);
    type_ = Type::Filled;
}

void Image::SetFill(FillMethod method, float amount) {
    fillMethod_ = method;
    // Origin and direction are reset with the method, so a different origin or direction has to be
    // set after this call.
    fillOrigin_ = method == FillMethod::Horizontal ? FillOrigin::Left
                  : method == FillMethod::Vertical ? FillOrigin::Bottom
                                                   : FillOrigin::Top;
    fillClockwise_ = true;
    SetFillAmount(amount);
}

void Image::SetSliced(Border border, float sliceScale) {
    border_ = border;
    // Zero, negative and NaN scales fail the comparison and become 1.
    sliceScale_ = sliceScale > 0.0f ? sliceScale : 1.0f;
    type_ = Type::Sliced;
}

void Image::Draw(const DrawContext& ctx) {
    if (!enabled_) return;
    Color tint = DrawColor();
    tint.a *= ctx.opacity;
    if (tint.a <= 0.0f) return;
    eng::Rect area = ctx.localRect;
    if (area.width <= 0.0f || area.height <= 0.0f) return;
    if (preserveAspect_ && texture_ && texture_->Width() > 0 && texture_->Height() > 0 && type_ != Type::Sliced) {
        // Fits the picture inside the area and centres it: a 200 x 100 picture in a 300 x 300 area
        // has aspect 2, so the height becomes 150 and y moves down by 75. Fills are then measured
        // on this smaller area.
        const float aspect = static_cast<float>(texture_->Width()) / static_cast<float>(texture_->Height());
        if (area.width / area.height > aspect) {
            const float w = area.height * aspect;
            area.x += (area.width - w) * 0.5f;
            area.width = w;
        } else {
            const float h = area.width / aspect;
            area.y += (area.height - h) * 0.5f;
            area.height = h;
        }
    }
    // A full fill takes the plain quad below, as does a sliced image without a texture.
    if (type_ == Type::Filled && fillAmount_ < 1.0f) {
        DrawFilled(ctx, area, tint);
    } else if (type_ == Type::Sliced && texture_) {
        DrawSliced(ctx, area, tint);
    } else {
        ctx.renderer.DrawQuad(texture_.get(), UvRect{}, TransformedCorners(ctx.transform, area), tint);
    }
}

void Image::DrawFilled(const DrawContext& ctx, const eng::Rect& area, Color tint) {
    const float amount = fillAmount_;
    if (amount <= 0.0f) return;
    const Texture* tex = texture_.get();
    if (fillMethod_ == FillMethod::Horizontal || fillMethod_ == FillMethod::Vertical) {
        eng::Rect part = area;
        UvRect uv;
        if (fillMethod_ == FillMethod::Horizontal) {
            part.width = area.width * amount;
            if (fillOrigin_ == FillOrigin::Right) {
                // Position and texture edge move together, so the picture is uncovered, not
                // squeezed: at 0.25 of a 200 wide area the part is 50 wide, starts 150 in and
                // samples from u = 0.75.
                part.x = area.x + area.width - part.width;
                uv.u0 = 1.0f - amount;
            } else {
                uv.u1 = amount;
            }
        } else {
            part.height = area.height * amount;
            if (fillOrigin_ == FillOrigin::Top) {
                uv.v1 = amount;
            } else {
                part.y = area.y + area.height - part.height;
                uv.v0 = 1.0f - amount;
            }
        }
        DrawLocalQuad(ctx, tex, part, uv, tint);
        return;
    }

    // Radial: a fan from the centre through the corners the sweep passes.
    float start = -90.0f;  // up, on a y-down screen
    if (fillOrigin_ == FillOrigin::Right) start = 0.0f;
    else if (fillOrigin_ == FillOrigin::Bottom) start = 90.0f;
    else if (fillOrigin_ == FillOrigin::Left) start = 180.0f;
    const float dir = fillClockwise_ ? 1.0f : -1.0f;  // clockwise = growing angle when y is down
    const float sweep = amount * 360.0f;
    const Vec2 c = area.Center();

    struct Corner {
        float rel;
        Vec2 p;
    };
    std::vector<Corner> corners;
    const Vec2 pts[4] = {{area.x, area.y}, {area.Right(), area.y}, {area.Right(), area.Bottom()}, {area.x, area.Bottom()}};
    for (const Vec2& p : pts) {
        // The corner's angle measured from the start in the sweep's direction, wrapped into
        // 0..360. Clockwise from the top of a square, the upper right corner is -45 + 90 = 45, and
        // the upper left is -135 + 90 = -45, which wraps to 315.
        float rel = dir * (Degrees(std::atan2(p.y - c.y, p.x - c.x)) - start);
        rel = std::fmod(rel, 360.0f);
        if (rel < 0.0f) rel += 360.0f;
        // A corner at the start or at the end of the sweep is left out, since the boundary points
        // added to the ring already stand there.
        if (rel > 1e-4f && rel < sweep) corners.push_back({rel, p});
    }
    // The corners were collected in rectangle order; the fan needs them in sweep order or its
    // triangles would overlap.
    std::sort(corners.begin(), corners.end(), [](const Corner& a, const Corner& b) { return a.rel < b.rel; });

    std::vector<Vec2> ring;
    ring.push_back(Boundary(area, start));
    for (const Corner& k : corners) ring.push_back(k.p);
    ring.push_back(Boundary(area, start + dir * sweep));

    const UvRect uv;
    std::vector<Vertex> verts;
    verts.reserve(ring.size() + 1);
    verts.push_back({ctx.transform.Apply(c), tint, UvAt(area, uv, c)});
    for (const Vec2& p : ring) verts.push_back({ctx.transform.Apply(p), tint, UvAt(area, uv, p)});
    std::vector<int> idx;
    // Triangles share vertex 0, the centre. A half fill clockwise from the top has four ring
    // points (top, upper right, lower right, bottom) and so three triangles.
    for (int i = 1; i + 1 < static_cast<int>(verts.size()); ++i) {
        idx.push_back(0);
        idx.push_back(i);
        idx.push_back(i + 1);
    }
    ctx.renderer.DrawTriangles(tex, verts, idx);
}

void Image::DrawSliced(const DrawContext& ctx, const eng::Rect& area, Color tint) {
    const float tw = static_cast<float>(texture_->Width());
    const float th = static_cast<float>(texture_->Height());
    if (tw <= 0.0f || th <= 0.0f) return;
    float l = border_.left * sliceScale_, r = border_.right * sliceScale_;
    float t = border_.top * sliceScale_, b = border_.bottom * sliceScale_;
    // A rectangle smaller than its corners shrinks them evenly instead of overlapping.
    if (l + r > area.width && l + r > 0.0f) {
        // Borders of 40 and 40 in a width of 60 give k = 0.75, so each becomes 30 and the middle
        // column has no width left. Each axis shrinks on its own.
        const float k = area.width / (l + r);
        l *= k;
        r *= k;
    }
    if (t + b > area.height && t + b > 0.0f) {
        const float k = area.height / (t + b);
        t *= k;
        b *= k;
    }
    // Screen cuts use the scaled borders while the texture cuts below use the unscaled ones, so
    // the slice scale resizes the corners without changing which texels they show.
    const float xs[4] = {area.x, area.x + l, area.Right() - r, area.Right()};
    const float ys[4] = {area.y, area.y + t, area.Bottom() - b, area.Bottom()};
    // Texel edges divided once (not 1 - b/w): SDL's software renderer turns axis-aligned
    // textured quads into blits and truncates their texel rectangle, so a coordinate a
    // hair below a texel edge loses a whole texel.
    const float us[4] = {0.0f, border_.left / tw, (tw - border_.right) / tw, 1.0f};
    const float vs[4] = {0.0f, border_.top / th, (th - border_.bottom) / th, 1.0f};
    // Nine quads rather than one mesh: each is a plain blit on renderers that need one.
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            const eng::Rect part{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // Borders of zero, or ones shrunk to fit, leave empty columns or rows that need no
            // quad.
            if (part.width <= 0.0f || part.height <= 0.0f) continue;
            DrawLocalQuad(ctx, texture_.get(), part, UvRect{us[i], vs[j], us[i + 1], vs[j + 1]}, tint);
        }
    }
}

}  // namespace eng
