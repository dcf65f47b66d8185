#pragma once

#include "engine/scene/Math.h"

namespace eng {

class Node;
class Renderer;

// Draws node trees: depth first, a node before its children, children in order.
// Inactive or destroyed nodes and their subtrees are skipped, so are subtrees whose
// opacity has reached 0. Layout groups arrange their children on the way down.
class SceneDrawer {
public:
    // The current scene's root, then the persistent root above it.
    static void DrawScene(Renderer& renderer);
    static void Draw(Renderer& renderer, Node& root);

    // Lets every active layout group in the tree arrange its children (parents first),
    // so positions are right before hit tests and reads of CanvasRect().
    static void ApplyLayouts(Node& root);
    static void ApplySceneLayouts();
};

}  // namespace eng
