#pragma once

#include "engine/scene/Math.h"

namespace eng {

class Renderer;

// What a node needs to draw itself: its local space (origin at the pivot, as in
// Node::LocalRect) mapped to the canvas, and the opacity it inherits.
struct DrawContext {
    Renderer& renderer;
    Transform2D transform;
    float opacity = 1.0f;  // node opacity times every ancestor's (groups included)
    Rect localRect{};      // the node's LocalRect(), already worked out by the walk
};

// Nodes that put pixels on screen (Image, Label, ParticleSystem, Light2D and any
// game node that draws itself) implement this next to deriving from Node. The
// scene drawer calls Draw for the node before its children, so children appear
// on top, later siblings above earlier ones.
class Drawable {
public:
    virtual ~Drawable() = default;
    virtual void Draw(const DrawContext& context) = 0;
    // An extra scale about the pivot for this node and its children, for drawing only
    // (a pressed button's shrink): layout, hit tests and tweens never see it.
    virtual float DrawScale() const { return 1.0f; }
};

}  // namespace eng
