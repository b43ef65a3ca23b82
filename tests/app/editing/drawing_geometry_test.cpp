// The drawing layer's arithmetic as tables: the record each type makes, the
// size rule of new objects, resize steps and their keyboard mapping, the
// anchors of the handles and the tool numbering of the Draw menu and the
// drawing toolbar.

#include "app/editing/drawing_geometry.h"
#include "app/editing/drawing_tool_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace relaywright {
namespace {

// Gives the fields values that all differ, so a record that takes one attribute in place of
// another fails the comparison. For example, textIndex 6 and fontIndex 4 could not be swapped
// unnoticed.
DrawingObjectAttributes sampleAttributes()
{
    DrawingObjectAttributes a;
    a.penStyle = 2;
    a.penWidth = 3;
    a.cornerSize = 70;
    a.lineColor = 0x112233;
    a.fillColor = 0x445566;
    a.textColor = 0x778899;
    a.fontIndex = 4;
    a.fontSize = 12;
    a.styleBits = 0x31;
    a.textHeight = 17;
    a.textIndex = 6;
    return a;
}

TEST(DrawingGeometry, EachTypeFillsItsOwnFields)
{
    const DrawingObjectAttributes a = sampleAttributes();
    const gdi::POINT p1{10, 20}, p2{30, 40}, p3{50, 60}, p4{70, 80};
    struct Row {
        int32_t type;
        rw::DRAWINGOBJECT expected; // only the fields after the corners
    };
    // The corners stay zero in the expected record because they are the same for these rows and
    // are compared separately against p1 and p2.
    const auto fields = [](int32_t type, std::array<int32_t, 4> params, int32_t style, int32_t width, int32_t fore,
                           int32_t fill) {
        rw::DRAWINGOBJECT o{};
        o.ObjectType = type;
        o.Param1 = params[0];
        o.Param2 = params[1];
        o.Param3 = params[2];
        o.Param4 = params[3];
        o.LineStyle = style;
        o.LineWidth = width;
        o.ForeColor = fore;
        o.FillColor = fill;
        return o;
    };
    // Types 7 and 21 take their parameters from p3 and p4, the others from the attributes. Type
    // -10 must come out as a stored type of 10, with the text index 6 in FillColor and with the
    // style bits, the text height and the width left at 0.
    const Row rows[] = {
        {2, fields(2, {0, 0, 0, 6}, 2, 3, 0x112233, 0x445566)},
        {4, fields(4, {0, 0, 0, 6}, 2, 3, 0x112233, 0x445566)},
        {17, fields(17, {0, 0, 0, 6}, 2, 3, 0x112233, 0x445566)},
        {9, fields(9, {70, 0, 0, 0}, 2, 3, 0x112233, 0x445566)},
        {19, fields(19, {70, 0, 0, 0}, 2, 3, 0x112233, 0x445566)},
        {10, fields(10, {4, 12, 0x31, 6}, 17, 3, 0x778899, 0)},
        {7, fields(7, {50, 60, 70, 80}, 0, 0, 0x112233, 0x445566)},
        {21, fields(21, {50, 60, 70, 80}, 0, 0, 0x112233, 0x445566)},
        {-10, fields(10, {4, 12, 0, 0}, 0, 0, 0x778899, 6)},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type);
        rw::DRAWINGOBJECT o{};
        // Handle and Status start out nonzero so that the zeros expected below prove the call
        // overwrites a reused record and does not merely leave it alone.
        o.Handle = 99;
        o.Status = 1;
        EXPECT_EQ(SetDrawingObjectGeometry(o, row.type, 6, 3, a, p1, p2, p3, p4), 0);
        EXPECT_EQ(o.Flags, 6);
        EXPECT_EQ(o.GroupNumber, 3);
        EXPECT_EQ(o.Status, 0);
        EXPECT_EQ(o.Handle, 0);
        EXPECT_EQ(o.ObjectType, row.expected.ObjectType);
        EXPECT_EQ((std::array{o.X1, o.Y1, o.X2, o.Y2}), (std::array{10, 20, 30, 40}));
        EXPECT_EQ((std::array{o.Param1, o.Param2, o.Param3, o.Param4}),
                  (std::array{row.expected.Param1, row.expected.Param2, row.expected.Param3, row.expected.Param4}));
        EXPECT_EQ(o.LineStyle, row.expected.LineStyle);
        EXPECT_EQ(o.LineWidth, row.expected.LineWidth);
        EXPECT_EQ(o.ForeColor, row.expected.ForeColor);
        EXPECT_EQ(o.FillColor, row.expected.FillColor);
    }
    // Type 1 takes one point. p2 is passed as (30, 40), yet X2 and Y2 must stay 0.
    rw::DRAWINGOBJECT point{};
    SetDrawingObjectGeometry(point, 1, 0, 0, a, p1, p2, p3, p4);
    EXPECT_EQ((std::array{point.X1, point.Y1, point.X2, point.Y2}), (std::array{10, 20, 0, 0}));
    EXPECT_EQ(point.ForeColor, 0x112233);
}

// Makes a record, reads its attributes back with attributesOf and makes a second record from them.
// Both start zeroed, so the byte comparison also catches a field that attributesOf loses or that
// lands in the wrong place.
TEST(DrawingGeometry, AttributesOfAnObjectBuildItAgain)
{
    const DrawingObjectAttributes a = sampleAttributes();
    for (int32_t type : {2, 3, 6, 8, 10, 16, 20}) {
        SCOPED_TRACE(type);
        rw::DRAWINGOBJECT first{}, second{};
        SetDrawingObjectGeometry(first, type, 2, 0, a, {1, 2}, {3, 4}, {1, 2}, {3, 4});
        SetDrawingObjectGeometry(second, type, 2, 0, attributesOf(first), {1, 2}, {3, 4}, {1, 2}, {3, 4});
        EXPECT_EQ(std::memcmp(&first, &second, sizeof first), 0);
    }
}

TEST(DrawingGeometry, ALineIsNeverTooSmallOtherShapesNeedWidthAndHeight)
{
    struct Row {
        int32_t tool;
        gdi::POINT a, b;
        bool large;
    };
    // Type 3 from (5,5) to (9,5) is 4 wide but has no height, so it is refused, while one pixel
    // each way is enough for type 10. The type 17 row runs 9 to the left, which shows that the
    // direction of the drag does not matter.
    const Row rows[] = {
        {2, {5, 5}, {5, 5}, true},   {2, {5, 5}, {9, 5}, true},  {3, {5, 5}, {5, 5}, false},
        {3, {5, 5}, {9, 5}, false},  {5, {5, 5}, {5, 9}, false}, {10, {5, 5}, {6, 6}, true},
        {17, {5, 5}, {-4, 9}, true},
    };
    for (const Row& row : rows) EXPECT_EQ(IsNewDrawingObjectLargeEnough(row.tool, row.a, row.b), row.large) << row.tool;
}

TEST(DrawingGeometry, ResizeStepsByKindAndDirection)
{
    // The horizontal and vertical steps differ, so a change that uses the wrong axis shows up in
    // the table.
    const DrawingStep s{5, 7};
    struct Row {
        int32_t type, direction;
        CornerChanges changes;
    };
    // The changes are in the order x1, y1, x2, y2. Type 17 in direction 3 adds 5 and 7 to the
    // second corner, which grows both sides at once, while type 3 in direction 4 moves just the
    // right side by 5. Directions 0 and 9 lie outside the range and change nothing.
    const Row rows[] = {
        {2, 1, {0, -7, 0, 0}},  {2, 4, {5, 0, 0, 0}},  {2, 5, {0, 0, 0, 7}},   {2, 8, {0, 0, -5, 0}},
        {17, 1, {-5, -7, 0, 0}}, {17, 3, {0, 0, 5, 7}}, {17, 6, {0, 7, -5, 0}}, {17, 8, {5, 0, 0, -7}},
        {3, 2, {0, 0, 0, 7}},   {3, 4, {0, 0, 5, 0}},  {3, 7, {5, 0, 0, 0}},   {3, 8, {0, 0, -5, 0}},
        {3, 0, {0, 0, 0, 0}},   {3, 9, {0, 0, 0, 0}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(resizeStepChanges(row.type, row.direction, s), row.changes) << row.type << " " << row.direction;
}

TEST(DrawingGeometry, ShiftWithAnArrowFollowsTheSecondPointOrTheLowerRightCorner)
{
    struct Row {
        int32_t type;
        std::array<int32_t, 4> byArrow; // up, down, left, right
    };
    // Types 17 and 20 have two answers for four arrows: up and left give 7, down and right give 3.
    // That keeps width and height changing together, which one side moved alone would not.
    const Row rows[] = {{2, {6, 5, 8, 7}}, {17, {7, 3, 7, 3}}, {20, {7, 3, 7, 3}}, {3, {6, 2, 8, 4}}, {10, {6, 2, 8, 4}}};
    for (const Row& row : rows)
        for (int32_t arrow = 1; arrow <= 4; ++arrow)
            EXPECT_EQ(keyboardResizeDirection(row.type, arrow), row.byArrow[static_cast<size_t>(arrow - 1)])
                << row.type << " " << arrow;
    // An arrow number above 4 has no direction and gives 0, which resizeStepChanges in turn
    // answers with no change.
    EXPECT_EQ(keyboardResizeDirection(3, 5), 0);
    // Shift+Right: a line's second point moves right, a circle's lower right corner grows.
    EXPECT_EQ(resizeStepChanges(2, keyboardResizeDirection(2, 4), {5, 5}), (CornerChanges{0, 0, 5, 0}));
    EXPECT_EQ(resizeStepChanges(17, keyboardResizeDirection(17, 4), {5, 5}), (CornerChanges{0, 0, 5, 5}));
}

TEST(DrawingGeometry, EachHandleHoldsTheOppositePoint)
{
    rw::DRAWINGOBJECT o{};
    o.X1 = 10;
    o.Y1 = 20;
    o.X2 = 110;
    o.Y2 = 220;
    struct Row {
        int32_t handle;
        gdi::POINT anchor, moving;
        bool fixedX, fixedY;
    };
    // Handles 1 to 4 move a corner against the one diagonally opposite. Handles 5 to 8 reuse the
    // point pairs of handles 1 and 3 and mark one axis as fixed, so a side moves along the other
    // axis alone. Handle 5, for instance, has the points of handle 1 with x fixed.
    const Row rows[] = {
        {1, {110, 220}, {10, 20}, false, false}, {2, {10, 220}, {110, 20}, false, false},
        {3, {10, 20}, {110, 220}, false, false}, {4, {110, 20}, {10, 220}, false, false},
        {5, {110, 220}, {10, 20}, true, false},  {6, {10, 20}, {110, 220}, false, true},
        {7, {10, 20}, {110, 220}, true, false},  {8, {110, 220}, {10, 20}, false, true},
    };
    for (const Row& row : rows) {
        const HandleDrag d = handleDragOf(row.handle, o);
        EXPECT_EQ((std::array{d.anchor.x, d.anchor.y, d.moving.x, d.moving.y}),
                  (std::array{row.anchor.x, row.anchor.y, row.moving.x, row.moving.y}))
            << row.handle;
        EXPECT_EQ(d.fixedX, row.fixedX) << row.handle;
        EXPECT_EQ(d.fixedY, row.fixedY) << row.handle;
    }
}

TEST(DrawingGeometry, DrawMenuCodesAndToolbarItemsNameTheSameTools)
{
    // The position in this array is the Draw menu code, and the toolbar item is that code plus
    // one. Code 2 gives tool 5, which sits at toolbar item 3. Reordering either the menu or the
    // toolbar breaks this shared numbering.
    const std::array<int32_t, 8> tools{2, 17, 5, 15, 3, 19, 8, 10};
    for (int32_t code = 0; code < 8; ++code) {
        const int32_t tool = tools[static_cast<size_t>(code)];
        EXPECT_EQ(DrawingToolFromDrawCode(code), tool);
        EXPECT_EQ(DrawingToolFromToolbarItem(code + 1), tool);
        EXPECT_EQ(ToolbarItemFromDrawingTool(tool), code + 1);
    }
    // Numbers outside the range give 0, which callers can tell from a tool because no entry of the
    // table above is 0.
    EXPECT_EQ(DrawingToolFromDrawCode(8), 0);
    EXPECT_EQ(DrawingToolFromToolbarItem(0), 0);
    EXPECT_EQ(DrawingToolFromToolbarItem(10), 0);
    // These tool numbers have no toolbar item of their own, so the reverse lookup gives 0 for
    // them.
    for (int32_t filled : {4, 6, 9, 16, 18, 20}) EXPECT_EQ(ToolbarItemFromDrawingTool(filled), 0) << filled;
}

} // namespace
} // namespace relaywright
