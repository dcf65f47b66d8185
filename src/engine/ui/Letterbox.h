#pragma once

#include "engine/scene/Math.h"

namespace eng {

// Where the 1080 x 1920 canvas sits in a target of any size: scaled uniformly to
// fit and centred, with bars on the two sides that are too long.
struct Letterbox {
    float scale = 1.0f;    // target pixels per canvas unit
    float offsetX = 0.0f;  // target pixels left of the canvas
    float offsetY = 0.0f;

    static Letterbox Fit(int targetWidth, int targetHeight, float canvasWidth = 1080.0f, float canvasHeight = 1920.0f);

    Vec2 ToCanvas(Vec2 targetPixel) const { return Vec2{(targetPixel.x - offsetX) / scale, (targetPixel.y - offsetY) / scale}; }
    Vec2 ToTarget(Vec2 canvasPoint) const { return Vec2{canvasPoint.x * scale + offsetX, canvasPoint.y * scale + offsetY}; }
};

}  // namespace eng
