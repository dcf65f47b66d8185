/*
 * Walks a node tree from parent to child and, at each node, arranges its layout, draws it, then
 * clips and visits its children. Draw seeds the walk with the transform and opacity of the root's
 * parent, and DrawNode combines them with each node's own values on the way down. ApplyLayouts
 * makes the same descent with the layout step alone, so positions can be settled without a
 * renderer.
 */
#include "engine/ui/SceneDrawer.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Drawable.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Renderer.h"

namespace eng {
namespace {

// Just under half of one 8-bit alpha step (1/510), so anything skipped would round to nothing in
// such a target. Nested fades get there quickly: 0.04 inside 0.04 gives 0.0016, below 0.00195.
constexpr float kInvisible = 1.0f / 512.0f;

// The walk carries the parent's transform and rectangle down, so each node's
// layout costs O(1) instead of a climb to the root.
void DrawNode(Renderer& renderer, Node& node, const Transform2D& parentWorld, const Rect& parentRect,
              float parentOpacity) {
    if (!node.ActiveSelf() || node.IsDestroyed()) return;
    // Has to come before the loop over the children, which reads the rectangles this sets.
    if (auto* layout = dynamic_cast<LayoutGroup*>(&node)) layout->Apply();
    const float opacity = parentOpacity * node.Opacity();
    if (opacity <= kInvisible) return;
    const Rect local = node.LocalRectIn(parentRect);
    Transform2D world = parentWorld * node.LocalTransformIn(parentRect);
    if (auto* drawable = dynamic_cast<Drawable*>(&node)) {
        // The scale goes into world itself, so the children and the mask's clip below inherit it
        // too.
        if (const float s = drawable->DrawScale(); s != 1.0f) world = world * Transform2D::Scaling(Vec2{s, s});
        const DrawContext context{renderer, world, opacity, local};
        drawable->Draw(context);
    }
    const bool mask = dynamic_cast<RectMask*>(&node) != nullptr;
    if (mask) {
        const auto c = TransformedCorners(world, local);
        float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
        for (const Vec2& p : c) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        // Pushed after the node's own Draw, so a mask clips its children but not itself. No return
        // may be added between here and PopClip.
        renderer.PushClip(Rect{x0, y0, x1 - x0, y1 - y0});
    }
    // By index: a Draw that adds children (a dropdown list, say) must not break the walk.
    for (size_t i = 0; i < node.ChildCount(); ++i) DrawNode(renderer, *node.Child(i), world, local, opacity);
    if (mask) renderer.PopClip();
}

}  // namespace

void SceneDrawer::Draw(Renderer& renderer, Node& root) {
    Transform2D parentWorld = Transform2D::Identity();
    Rect parentRect = root.ParentLocalRect();
    float opacity = 1.0f;
    if (const Node* parent = root.Parent()) {
        // Drawing a subtree on its own: start from where its parent is.
        parentWorld = parent->WorldTransform();
        opacity = parent->WorldOpacity();
    }
    DrawNode(renderer, root, parentWorld, parentRect, opacity);
}

void SceneDrawer::DrawScene(Renderer& renderer) {
    SceneManager& scenes = SceneManager::Instance();
    Draw(renderer, scenes.Root());
    Draw(renderer, scenes.PersistentRoot());
}

// Opacity is not tested here, so fully faded groups are arranged as well.
void SceneDrawer::ApplyLayouts(Node& root) {
    if (!root.ActiveSelf() || root.IsDestroyed()) return;
    if (auto* layout = dynamic_cast<LayoutGroup*>(&root)) layout->Apply();
    for (size_t i = 0; i < root.ChildCount(); ++i) ApplyLayouts(*root.Child(i));
}

void SceneDrawer::ApplySceneLayouts() {
    SceneManager& scenes = SceneManager::Instance();
    ApplyLayouts(scenes.Root());
    ApplyLayouts(scenes.PersistentRoot());
}

}  // namespace eng
