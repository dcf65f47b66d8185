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
    // Boxes that nearly coincide (a cell's backing, its picture and its marks) are
    // joined, live from the earlier start: drawing a little more live is always
    // right, and cutting such boxes apart would leave slivers by the hundred.
    PixelBox joined = box;
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < areas_.size(); ++i) {
            const PixelBox& other = areas_[i].box;
            const PixelBox overlap = PixelBox::Intersect(other, joined);
            if (overlap.Empty()) continue;
            const int64_t covered = other.Area() + joined.Area() - overlap.Area();
            if (PixelBox::Union(other, joined).Area() * 4 > covered * 5) continue;
            joined = PixelBox::Union(joined, other);
            from = std::min(from, areas_[i].from);
            areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
            merged = true;
            break;
        }
    }
    // Other overlaps (a wisp drifting over the board) are cut exactly: a part live
    // from an earlier draw keeps its start, a part live from a later one gives way.
    std::vector<PixelBox> rest;
    Outside(joined, from, rest);
    if (rest.empty()) return;
    std::vector<PixelBox> pieces;
    for (size_t i = 0; i < areas_.size();) {
        const Area a = areas_[i];
        if (a.from <= from || PixelBox::Intersect(a.box, joined).Empty()) {
            ++i;
            continue;
        }
        areas_.erase(areas_.begin() + static_cast<std::ptrdiff_t>(i));
        pieces.clear();
        PixelBox::Subtract(a.box, joined, pieces);
        for (const PixelBox& piece : pieces) areas_.push_back(Area{piece, a.from});
    }
    for (const PixelBox& r : rest) areas_.push_back(Area{r, from});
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
