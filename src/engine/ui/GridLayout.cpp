/*
 * Works out a grid's columns and rows from the child count, the constraint and the cell size, then
 * aligns the whole block in the inner rectangle and places the children. The counts come first
 * because the block size, its offset and the mirrored corners depend on them.
 */
#include "engine/ui/GridLayout.h"

#include <algorithm>
#include <cmath>

namespace eng {

void GridLayout::Apply() {
    const std::vector<Node*> children = LayoutChildren();
    const int n = static_cast<int>(children.size());
    if (n == 0) {
        columns_ = rows_ = 0;
        return;
    }
    const eng::Rect inner = Inner();
    int cols = 1;
    int rows = 1;
    if (constraint_ == Constraint::FixedColumnCount) {
        cols = std::min(count_, n);
        // Rounds up: 7 children in 3 columns take (7 + 2) / 3 = 3 rows. SetConstraint keeps the
        // divisor at 1 or more.
        rows = (n + count_ - 1) / count_;
    } else if (constraint_ == Constraint::FixedRowCount) {
        rows = std::min(count_, n);
        cols = (n + count_ - 1) / count_;
    } else if (axis_ == Axis::Horizontal) {
        const float step = cellSize_.x + spacing_.x;
        // The last cell needs no gap after it, so one spacing is added to the width: cells of 100
        // spaced 10 apart in 320 give 330 / 110 = 3 columns. The small addend keeps rounding from
        // losing an exact fit.
        cols = step > 0.0f ? std::max(1, static_cast<int>(std::floor((inner.width + spacing_.x) / step + 1e-4f))) : n;
        cols = std::min(cols, n);
        rows = (n + cols - 1) / cols;
    } else {
        const float step = cellSize_.y + spacing_.y;
        rows = step > 0.0f ? std::max(1, static_cast<int>(std::floor((inner.height + spacing_.y) / step + 1e-4f))) : n;
        rows = std::min(rows, n);
        cols = (n + rows - 1) / rows;
    }
    columns_ = cols;
    rows_ = rows;

    const float width = static_cast<float>(cols) * cellSize_.x + static_cast<float>(cols - 1) * spacing_.x;
    const float height = static_cast<float>(rows) * cellSize_.y + static_cast<float>(rows - 1) * spacing_.y;
    const Vec2 align = AlignmentFractions();
    const float x0 = inner.x + (inner.width - width) * align.x;
    const float y0 = inner.y + (inner.height - height) * align.y;
    const bool fromRight = corner_ == Corner::UpperRight || corner_ == Corner::LowerRight;
    const bool fromBottom = corner_ == Corner::LowerLeft || corner_ == Corner::LowerRight;

    for (int i = 0; i < n; ++i) {
        // Along the start axis the count per line is the other axis's size.
        int col = axis_ == Axis::Horizontal ? i % cols : i / rows;
        int row = axis_ == Axis::Horizontal ? i / cols : i % rows;
        // Mirrors the index: with 3 columns, child 0 lands in column 2.
        if (fromRight) col = cols - 1 - col;
        if (fromBottom) row = rows - 1 - row;
        const eng::Rect area{x0 + static_cast<float>(col) * (cellSize_.x + spacing_.x),
                        y0 + static_cast<float>(row) * (cellSize_.y + spacing_.y), cellSize_.x, cellSize_.y};
        Place(*children[static_cast<size_t>(i)], area, true, true);
    }
}

}  // namespace eng
