/*
 * Half-open pixel rectangle arithmetic, with Subtract building on Intersect to split the remainder
 * into disjoint boxes.
 */
#include "engine/backend/sdl/PixelBox.h"

#include <algorithm>

namespace eng {

PixelBox PixelBox::Intersect(const PixelBox& a, const PixelBox& b) {
    PixelBox r{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
    // Boxes lying apart give inverted edges; the default box makes every empty result compare
    // equal.
    if (r.Empty()) return PixelBox{};
    return r;
}

PixelBox PixelBox::Union(const PixelBox& a, const PixelBox& b) {
    // Merging a default box's zero corners would stretch the result to the origin.
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return PixelBox{std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

void PixelBox::Subtract(const PixelBox& a, const PixelBox& b, std::vector<PixelBox>& out) {
    if (a.Empty()) return;
    const PixelBox cut = Intersect(a, b);
    if (cut.Empty()) {
        out.push_back(a);
        return;
    }
    // Full-width bands above and below, then the sides of the middle band.
    if (a.y0 < cut.y0) out.push_back(PixelBox{a.x0, a.y0, a.x1, cut.y0});
    if (cut.y1 < a.y1) out.push_back(PixelBox{a.x0, cut.y1, a.x1, a.y1});
    // The sides span only cut's rows, so corners aren't covered twice: 10x10 less its central 2x2
    // gives 40+40+8+8 = 96 pixels.
    if (a.x0 < cut.x0) out.push_back(PixelBox{a.x0, cut.y0, cut.x0, cut.y1});
    if (cut.x1 < a.x1) out.push_back(PixelBox{cut.x1, cut.y0, a.x1, cut.y1});
}

}  // namespace eng
