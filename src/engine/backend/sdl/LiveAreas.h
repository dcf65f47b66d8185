#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/backend/sdl/PixelBox.h"

namespace eng {

// Where a frame has to be drawn live over a kept picture of it: disjoint boxes, each
// with the first draw that runs live there. On such a box the kept picture holds
// only the draws before that one; a pixel in no box is wholly in the kept picture.
class LiveAreas {
public:
    struct Area {
        PixelBox box;
        uint32_t from = 0;
    };

    void Clear() { areas_.clear(); }
    bool Empty() const { return areas_.empty(); }
    std::size_t Size() const { return areas_.size(); }
    const std::vector<Area>& Areas() const { return areas_; }

    // Makes the box live from draw `from` on. An area it nearly coincides with is
    // joined to it (live from the earlier start of the two); with others the parts
    // already live from an earlier draw keep that start.
    void Add(const PixelBox& box, uint32_t from);
    // Unless every part of the box is live from `limit` or earlier, the box becomes
    // live from the first draw (the kept picture is of no use there). Returns the
    // area of the parts that were not.
    int64_t LiveFromStart(const PixelBox& box, uint32_t limit);
    // The area of the parts of the box not live from `limit` or earlier.
    int64_t Uncovered(const PixelBox& box, uint32_t limit) const;

private:
    void Outside(const PixelBox& box, uint32_t limit, std::vector<PixelBox>& rest) const;

    std::vector<Area> areas_;
};

}  // namespace eng
