#pragma once

#include <cstdint>
#include <vector>

namespace eng {

// A rectangle of target pixels, [x0, x1) x [y0, y1).
struct PixelBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    int64_t Area() const { return Empty() ? 0 : static_cast<int64_t>(x1 - x0) * (y1 - y0); }
    bool operator==(const PixelBox&) const = default;

    static PixelBox Intersect(const PixelBox& a, const PixelBox& b);
    // The smallest box holding both (an empty one adds nothing).
    static PixelBox Union(const PixelBox& a, const PixelBox& b);
    // Appends the parts of a outside b: at most four disjoint boxes, none when b covers a.
    static void Subtract(const PixelBox& a, const PixelBox& b, std::vector<PixelBox>& out);
};

}  // namespace eng
