// One frame with a picture drawn whole into a canvas rectangle, read back: the
// pixels that resampling tests compare.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/backend/headless/HeadlessPlatform.h"

namespace eng {

inline std::vector<uint32_t> DrawnQuad(HeadlessPlatform& platform, const Texture& texture, const Rect& where,
                                       Color tint, Color clear) {
    platform.BeginFrame(clear);
    const std::array<Vec2, 4> corners{Vec2{where.x, where.y}, Vec2{where.x + where.width, where.y},
                                      Vec2{where.x + where.width, where.y + where.height},
                                      Vec2{where.x, where.y + where.height}};
    platform.GetRenderer().DrawQuad(&texture, UvRect{}, corners, tint);
    platform.EndFrame();
    return platform.ReadPixels();
}

}  // namespace eng
