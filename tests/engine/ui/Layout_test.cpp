/*
 * Checks where layout groups put their children. A test sets up a group, applies it and compares
 * the children's canvas rectangles with positions worked out by hand. Settings are often changed
 * on the same group between two passes, so the later expectations also show that a new pass
 * replaces the earlier placement. The last test leaves the applying to the raycast.
 */
#include "UiTestWorld.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/HorizontalLayout.h"
#include "engine/ui/VerticalLayout.h"

namespace eng {
namespace {

using LayoutTest = testing::UiTest;

// Canvas rectangles of the group's children, after the group arranged them.
std::vector<Rect> Arranged(LayoutGroup& group) {
    // Positions are only up to date once the group was applied, so this comes before reading them.
    // The result follows child order, not the order on screen.
    group.Apply();
    std::vector<Rect> out;
    for (const auto& c : group.Children()) out.push_back(c->CanvasRect());
    return out;
}

// Allows a hundredth of a unit for float rounding; the label tells which rectangle failed.
void ExpectRect(const Rect& actual, Rect expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
    EXPECT_NEAR(actual.width, expected.width, 0.01f) << what;
    EXPECT_NEAR(actual.height, expected.height, 0.01f) << what;
}

TEST_F(LayoutTest, HorizontalRowWithPaddingSpacingAndAlignment) {
    auto* row = Put<HorizontalLayout>(Root(), "Row", {100, 200, 1000, 300});
    // The order is left, right, top, bottom, as the inner area worked out below shows.
    row->SetPadding({10, 20, 30, 40});
    row->SetSpacing(5);
    row->SetChildAlignment(ChildAlignment::MiddleCenter);
    for (float w : {100.0f, 200.0f}) {
        Node* c = row->AddChild<Node>("Cell");
        c->Rect().sizeDelta = {w, 50};
        c->Rect().pivot = {0.2f, 0.9f};  // the pivot must not shift the placement
    }
    Node* hidden = row->AddChild<Node>("Hidden");
    // An inactive child takes neither width nor spacing: the content stays 100 + 5 + 200 = 305.
    hidden->SetActive(false);
    const auto r = Arranged(*row);
    // inner: x 110..1080 (970 wide), y 230..460 (230 high); content 305 wide, centred.
    ExpectRect(r[0], {110 + (970 - 305) / 2.0f, 230 + (230 - 50) / 2.0f, 100, 50}, "first");
    // The first cell starts at 442.5, and its width plus spacing puts this one at 547.5.
    ExpectRect(r[1], {110 + (970 - 305) / 2.0f + 105, 230 + 90, 200, 50}, "second");

    row->SetChildAlignment(ChildAlignment::UpperLeft);
    // The group now sets the sizes: both cells get (970 - 5) / 2 = 482.5 across and the full 230
    // down, whatever their own size was.
    row->SetControlChildSize(true, true);
    const auto s = Arranged(*row);
    ExpectRect(s[0], {110, 230, (970 - 5) / 2.0f, 230}, "controlled first");
    ExpectRect(s[1], {110 + (970 - 5) / 2.0f + 5, 230, (970 - 5) / 2.0f, 230}, "controlled second");
}

TEST_F(LayoutTest, VerticalColumnBottomAlignedAndReversed) {
    auto* column = Put<VerticalLayout>(Root(), "Column", {0, 0, 400, 1000});
    column->SetSpacing(10);
    column->SetChildAlignment(ChildAlignment::LowerRight);
    column->SetReverseArrangement(true);
    Node* a = column->AddChild<Node>("A");
    a->Rect().sizeDelta = {100, 100};
    Node* b = column->AddChild<Node>("B");
    b->Rect().sizeDelta = {200, 50};
    column->Apply();
    // The content is 50 + 10 + 100 = 160 high and sits on the bottom edge, so it starts at 840.
    // Right alignment puts the 200-wide B at x = 200.
    ExpectRect(b->CanvasRect(), {200, 1000 - 160, 200, 50}, "B comes first when reversed");
    ExpectRect(a->CanvasRect(), {300, 1000 - 100, 100, 100}, "A ends on the bottom edge");
}

TEST_F(LayoutTest, GridFillsRowsFromTheChosenCorner) {
    auto* board = Put<GridLayout>(Root(), "Board", {0, 0, 1080, 1000});
    board->SetCellSize({200, 100});
    board->SetSpacing({10, 20});
    board->SetConstraint(GridLayout::Constraint::FixedColumnCount, 3);
    for (int i = 0; i < 7; ++i) board->AddChild<Node>("Cell");
    // Seven cells in three columns need three rows, the last holding a single cell. A step is 210
    // across and 120 down, spacing included.
    auto r = Arranged(*board);
    EXPECT_EQ(board->Columns(), 3);
    EXPECT_EQ(board->Rows(), 3);
    ExpectRect(r[0], {0, 0, 200, 100}, "0");
    ExpectRect(r[4], {210, 120, 200, 100}, "4: second row, second column");
    ExpectRect(r[6], {0, 240, 200, 100}, "6: third row");

    board->SetStartCorner(GridLayout::Corner::LowerRight);
    board->SetChildAlignment(ChildAlignment::MiddleCenter);
    r = Arranged(*board);
    // The block is 3 x 200 + 2 x 10 = 620 wide and 3 x 100 + 2 x 20 = 340 high, so centring puts
    // its corner at (230, 330).
    const float x0 = (1080 - 620) / 2.0f;
    const float y0 = (1000 - 340) / 2.0f;
    ExpectRect(r[0], {x0 + 420, y0 + 240, 200, 100}, "lower right first");
    // Rows now count upwards and columns leftwards, so the lone seventh cell keeps the right-hand
    // column.
    ExpectRect(r[6], {x0 + 420, y0, 200, 100}, "last row at the top");

    board->SetStartCorner(GridLayout::Corner::UpperLeft);
    board->SetChildAlignment(ChildAlignment::UpperLeft);
    board->SetStartAxis(GridLayout::Axis::Vertical);
    board->SetConstraint(GridLayout::Constraint::FixedRowCount, 2);
    r = Arranged(*board);
    // Seven cells in two rows round up to four columns.
    EXPECT_EQ(board->Columns(), 4);
    ExpectRect(r[1], {0, 120, 200, 100}, "down the column first");
    ExpectRect(r[2], {210, 0, 200, 100}, "then the next column");

    board->SetStartAxis(GridLayout::Axis::Horizontal);
    board->SetConstraint(GridLayout::Constraint::Flexible);
    Arranged(*board);
    // Five cells need 5 x 200 + 4 x 10 = 1040; a sixth would need 1250.
    EXPECT_EQ(board->Columns(), 5) << "as many 200-wide cells as fit 1080 with 10 between";
}

TEST_F(LayoutTest, LayoutsAreAppliedBeforeHitTests) {
    auto* row = Put<HorizontalLayout>(Root(), "Row", {0, 0, 1080, 200});
    Node* a = row->AddChild<Node>("A");
    a->Rect().sizeDelta = {300, 200};
    auto* b = row->AddChild<Image>("B");
    b->Rect().sizeDelta = {300, 200};
    // Nothing here applies the row, so the raycast has to do it. A takes x 0..300 and B follows at
    // 300..600, with the point in its middle.
    EXPECT_EQ(Input::Raycast({450, 100}), b) << "B was moved next to A before the raycast";
}

}  // namespace
}  // namespace eng
