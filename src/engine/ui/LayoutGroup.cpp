/*
 * Lines up a node's children in a row or column inside its padding. LinearLayout::Apply first
 * measures the children to find the total length, then walks them again, and Place writes each
 * position and size into the child's RectTransform. Inactive and destroyed children take up no
 * room.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

namespace eng {

std::vector<Node*> LayoutGroup::LayoutChildren() const {
    std::vector<Node*> out;
    out.reserve(ChildCount());
    for (const auto& child : Children())
        if (child->ActiveSelf() && !child->IsDestroyed()) out.push_back(child.get());
    return out;
}

eng::Rect LayoutGroup::Inner() const {
    const Vec2 size = Size();
    // Padding larger than the node gives an empty area and not a negative one: width 100 with 60
    // on both sides yields 0, not -20.
    return eng::Rect{padding_.left, padding_.top, std::max(0.0f, size.x - padding_.left - padding_.right),
                std::max(0.0f, size.y - padding_.top - padding_.bottom)};
}

void LayoutGroup::Place(Node& child, eng::Rect area, bool setWidth, bool setHeight) {
    RectTransform& rt = child.Rect();
    // Take the size the child has now (in case its anchors stretched it) before re-anchoring.
    const Vec2 current = child.Size();
    if (!setWidth) area.width = current.x;
    if (!setHeight) area.height = current.y;
    rt.anchorMin = Vec2{0.0f, 0.0f};
    rt.anchorMax = Vec2{0.0f, 0.0f};
    rt.sizeDelta = Vec2{area.width, area.height};
    // The position refers to the pivot, not the corner: x = 10, width 100 and pivot 0.5 give 60.
    rt.anchoredPosition = Vec2{area.x + rt.pivot.x * area.width, area.y + rt.pivot.y * area.height};
}

Vec2 LayoutGroup::AlignmentFractions() const {
    // Relies on the enum listing three columns per row: value 5 is column 2, row 1, giving (1.0,
    // 0.5).
    const int i = static_cast<int>(alignment_);
    return Vec2{static_cast<float>(i % 3) * 0.5f, static_cast<float>(i / 3) * 0.5f};
}

void LinearLayout::Apply() {
    std::vector<Node*> children = LayoutChildren();
    if (children.empty()) return;
    if (reverse_) std::reverse(children.begin(), children.end());
    const eng::Rect inner = Inner();
    const Vec2 align = AlignmentFractions();
    const float room = horizontal_ ? inner.width : inner.height;
    const float across = horizontal_ ? inner.height : inner.width;
    const bool controlAlong = horizontal_ ? controlWidth_ : controlHeight_;
    const bool controlAcross = horizontal_ ? controlHeight_ : controlWidth_;
    const auto n = static_cast<float>(children.size());
    // Equal split after the gaps: room 320, spacing 10 and three children give (320 - 20) / 3 =
    // 100.
    const float share = std::max(0.0f, (room - spacing_ * (n - 1.0f)) / n);

    std::vector<float> along;
    float total = 0.0f;
    for (Node* c : children) {
        const Vec2 s = c->Size();
        along.push_back(controlAlong ? share : (horizontal_ ? s.x : s.y));
        total += along.back();
    }
    total += spacing_ * (n - 1.0f);
    // Alignment shares out the spare room: 320 minus a total of 170, centred, starts 75 in. When
    // children overflow, the spare room is negative and centring spills over both ends.
    float pos = (horizontal_ ? inner.x : inner.y) + (room - total) * (horizontal_ ? align.x : align.y);
    for (size_t i = 0; i < children.size(); ++i) {
        Node& c = *children[i];
        const Vec2 s = c.Size();
        const float size = controlAcross ? across : (horizontal_ ? s.y : s.x);
        const float offset = (horizontal_ ? inner.y : inner.x) + (across - size) * (horizontal_ ? align.y : align.x);
        const eng::Rect area = horizontal_ ? eng::Rect{pos, offset, along[i], size} : eng::Rect{offset, pos, size, along[i]};
        // Place expects width and height flags, so along and across swap for a column.
        Place(c, area, horizontal_ ? controlAlong : controlAcross, horizontal_ ? controlAcross : controlAlong);
        pos += along[i] + spacing_;
    }
}

}  // namespace eng
