#include "engine/backend/sdl/LiveAreas.h"

#include <algorithm>
#include <cstddef>

namespace eng {

using std::size_t;

void LiveAreas::Outside(const PixelBox& box, uint32_t limit, std::vector<PixelBox>& rest) const {
    rest.clear();
    if (box.Empty()) return;
    rest.push_back(box);
    std::vector<PixelBox> next;
    for (const Area& a : areas_) {
        if (a.from > limit || PixelBox::Intersect(a.box, box).Empty()) continue;
        next.clear();
        for (const PixelBox& r : rest) PixelBox::Subtract(r, a.box, next);
        rest.swap(next);
        if (rest.empty()) return;
    }
}

void LiveAreas::Add(const PixelBox& box, uint32_t from) {
    if (box.Empty()) return;
    // Overlapping areas become one, live from the earlier start of the two: drawing
    // more of a frame live is always right, and cutting boxes into slivers would
    // soon leave thousands of them.
    PixelBox joined = box;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas_.size(); ++i) {
            if (PixelBox::Intersect(areas_[i].box, joined).Empty()) continue;
            joined = PixelBox::Union(joined, areas_[i].box);
            from = std::min(from, areas_[i].from);
            areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    areas_.push_back(Area{joined, from});
}

int64_t LiveAreas::LiveFromStart(const PixelBox& box, uint32_t limit) {
    const int64_t uncovered = Uncovered(box, limit);
    if (uncovered > 0) Add(box, 0);
    return uncovered;
}
int64_t LiveAreas::Uncovered(const PixelBox& box, uint32_t limit) const {
    std::vector<PixelBox> rest;
    Outside(box, limit, rest);
    int64_t area = 0;
    for (const PixelBox& r : rest) area += r.Area();
    return area;
}

}  // namespace eng
