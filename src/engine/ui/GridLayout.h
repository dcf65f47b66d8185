#pragma once

#include "engine/ui/LayoutGroup.h"

namespace eng {

// Children in cells of one size, filled row by row (or column by column).
//
//   auto* board = hud->AddChild<eng::GridLayout>("Board");
//   board->SetCellSize({190, 190});
//   board->SetSpacing({12, 12});
//   board->SetConstraint(eng::GridLayout::Constraint::FixedColumnCount, 5);
//   board->SetChildAlignment(eng::ChildAlignment::MiddleCenter);
class GridLayout : public LayoutGroup {
public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    // Flexible: as many columns as fit the width.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    explicit GridLayout(std::string name = "GridLayout") : LayoutGroup(std::move(name)) {}

    Vec2 CellSize() const { return cellSize_; }
    void SetCellSize(Vec2 size) { cellSize_ = size; }
    Vec2 Spacing() const { return spacing_; }
    void SetSpacing(Vec2 spacing) { spacing_ = spacing; }
    void SetStartCorner(Corner corner) { corner_ = corner; }
    void SetStartAxis(Axis axis) { axis_ = axis; }
    void SetConstraint(Constraint constraint, int count = 1) {
        constraint_ = constraint;
        count_ = count < 1 ? 1 : count;
    }
    // Columns and rows of the last Apply.
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }

    void Apply() override;

private:
    Vec2 cellSize_{100.0f, 100.0f};
    Vec2 spacing_{0.0f, 0.0f};
    Corner corner_ = Corner::UpperLeft;
    Axis axis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int count_ = 1;
    int columns_ = 0;
    int rows_ = 0;
};

}  // namespace eng
