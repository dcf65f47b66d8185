#pragma once

#include <string>
#include <vector>

#include "engine/scene/Node.h"

namespace eng {

// Where a group puts its content inside its padded rectangle.
enum class ChildAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

struct Padding {
    float left = 0.0f, right = 0.0f, top = 0.0f, bottom = 0.0f;
};

// Base of the layout groups: arranges the active children inside the node's
// rectangle. Arranging sets each child's anchors to the group's top-left corner
// and its anchoredPosition (and its size where the group controls it); the
// child's pivot, scale and rotation are left alone, so tweens on them still work.
// Apply() runs before every draw and every hit test; call it yourself when you
// read children's canvas positions right after building them.
class LayoutGroup : public Node {
public:
    explicit LayoutGroup(std::string name) : Node(std::move(name)) {}

    Padding& GetPadding() { return padding_; }
    void SetPadding(Padding padding) { padding_ = padding; }
    ChildAlignment GetChildAlignment() const { return alignment_; }
    void SetChildAlignment(ChildAlignment alignment) { alignment_ = alignment; }

    virtual void Apply() = 0;

protected:
    // Children taking part: active and not destroyed, in order.
    std::vector<Node*> LayoutChildren() const;
    // The area inside the padding, top-left origin (x, y are the padding).
    eng::Rect Inner() const;
    // Puts a child's rectangle at (x, y, width, height) measured from the group's top-left.
    static void Place(Node& child, eng::Rect area, bool setWidth, bool setHeight);
    // Fractions 0, 0.5, 1 for the alignment on each axis.
    Vec2 AlignmentFractions() const;

private:
    Padding padding_{};
    ChildAlignment alignment_ = ChildAlignment::UpperLeft;
};

// Children side by side along one axis: shared code of HorizontalLayout and VerticalLayout.
class LinearLayout : public LayoutGroup {
public:
    float Spacing() const { return spacing_; }
    void SetSpacing(float spacing) { spacing_ = spacing; }
    // Control size: the group sets the children's size on that axis. Along the
    // layout axis a controlled size is an equal share of the room; across it, the full room.
    void SetControlChildSize(bool width, bool height) { controlWidth_ = width; controlHeight_ = height; }
    bool ControlsWidth() const { return controlWidth_; }
    bool ControlsHeight() const { return controlHeight_; }
    // Last child first.
    void SetReverseArrangement(bool reverse) { reverse_ = reverse; }

    void Apply() override;

protected:
    LinearLayout(std::string name, bool horizontal) : LayoutGroup(std::move(name)), horizontal_(horizontal) {}

private:
    bool horizontal_;
    float spacing_ = 0.0f;
    bool controlWidth_ = false;
    bool controlHeight_ = false;
    bool reverse_ = false;
};

}  // namespace eng
