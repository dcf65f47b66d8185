/*
 * Computes the uniform scale and the centring offsets that fit a canvas into a target.
 */
#include "engine/ui/Letterbox.h"

#include <algorithm>

namespace eng {

Letterbox Letterbox::Fit(int targetWidth, int targetHeight, float canvasWidth, float canvasHeight) {
    Letterbox box;
    if (targetWidth <= 0 || targetHeight <= 0 || canvasWidth <= 0.0f || canvasHeight <= 0.0f) return box;
    box.scale = std::min(static_cast<float>(targetWidth) / canvasWidth, static_cast<float>(targetHeight) / canvasHeight);
    // A 1080 x 2400 target gives scale min(1, 1.25) = 1, offsetX 0 and offsetY 240.
    box.offsetX = (static_cast<float>(targetWidth) - canvasWidth * box.scale) * 0.5f;
    box.offsetY = (static_cast<float>(targetHeight) - canvasHeight * box.scale) * 0.5f;
    return box;
}

}  // namespace eng
