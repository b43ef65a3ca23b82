/*
 * Exercises the cell highlight on a diagram of 8 rungs by 6 columns: selecting cells with a rubber
 * band, measuring and walking the marked block, finding its first cell, and drawing bands and
 * markers. The marks live in a global cell table, so tests write them through one engine call,
 * read them back through another and compare sets of (rung, plane, column) addresses. SetUp fixes
 * zoom, symbol size and table size first, because the expected boxes are computed by the engine
 * from them. Tests that loop over cases resize the table before each case, which drops the marks
 * of the previous one.
 */
#include "engine/display/highlight.h"

#include "engine/display/display_frame.h"
#include "engine/model/highlighted_block.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/gdi/rect_ops.h"
#include "shared/le_codec.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <set>
#include <tuple>
#include <vector>

using namespace rw16;
using namespace display_test;

namespace {

using Address = std::tuple<int32_t, int32_t, int32_t>;
using Addresses = std::set<Address>;

// Rungs and columns count from 1, so these are also the last valid numbers; planes are 0 and 1.
constexpr int16_t kRungs = 8;
constexpr int16_t kColumns = 6;

// Uses zoom 1, the same zoom SetUp gives both windows, so these boxes can be compared with what
// the rubber band calls find.
gdi::RECT boxOf(int32_t r, int32_t p, int32_t c)
{
    int32_t box[4];
    GETSYMBOLBOXXY(1.0f, r, p, c, box, 0, 0);
    return {box[0], box[1], box[2], box[3]};
}

// Visits 8 x 2 x 6 = 96 addresses in ascending rung, then plane, then column.
void forEveryCell(const std::function<void(int32_t, int32_t, int32_t)>& visit)
{
    for (int32_t r = 1; r <= kRungs; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= kColumns; ++c) visit(r, p, c);
}

// Any nonzero highlight value counts as marked. The result is a set, so comparisons do not depend
// on the order of the scan.
Addresses markedCells()
{
    Addresses marked;
    forEveryCell([&](int32_t r, int32_t p, int32_t c) {
        if (GETLADINDEXHIGHLIGHT(r, p, c) != 0) marked.insert({r, p, c});
    });
    return marked;
}

// Adds marks and clears none, so a caller that needs exactly these cells resizes the table first.
void mark(const Addresses& cells)
{
    for (const auto& [r, p, c] : cells) SETLADINDEXHIGHLIGHT(r, p, c, 1);
}

// Records which cells the engine's walk over the area reaches, without their order, for comparison
// with the cells that were marked.
Addresses walkedCells(const rw::HighlightedArea& area)
{
    Addresses walked;
    forEachBlockCell(area, [&](CellAddress a, PackedCell&) { walked.insert({a.rung, a.plane, a.column}); });
    return walked;
}

class Highlight : public DisplayStateTest {
protected:
    void SetUp() override
    {
        clearTextStyles();
        setReferenceSymbolSize(31, 30, 20);
        setDiagramSize(kRungs, kColumns);
        SIZELADINDEXARRAY(kRungs, kColumns);
        SETSCREENZOOMVALUE(0, 1.0f);
        SETSCREENZOOMVALUE(1, 1.0f);
        SETDISPLAYSTRUCTURE(2, 0);
    }
    // The cell table, the overlays and the outline drawer are global and outlive the fixture, so
    // they are reset before the base class tears down.
    void TearDown() override
    {
        SIZELADINDEXARRAY(0, 0);
        setUpHighlightOverlays();
        // One test installs a lambda that captures its own locals by reference; it must not stay
        // installed once that test has returned.
        setObjectOutlineDrawer(nullptr);
        DisplayStateTest::TearDown();
    }
};

} // namespace

TEST_F(Highlight, RubberBandMarksTheCellsWhoseSymbolBoxesItOverlaps)
{
    const gdi::RECT b22 = boxOf(2, 0, 2);
    const gdi::RECT b33 = boxOf(3, 1, 3);
    // The vertical line stub just above the plane-0 box of (2, 2) touches no box.
    const int32_t stubX = (b22.left + b22.right) / 2, stubY = b22.top - 3;
    // Guards the first band: if a change of geometry moved a box over the stub point, the case
    // would no longer test empty space, so the test stops here.
    forEveryCell([&](int32_t r, int32_t p, int32_t c) {
        const gdi::RECT b = boxOf(r, p, c);
        ASSERT_FALSE(stubX >= b.left && stubX <= b.right && stubY >= b.top && stubY <= b.bottom);
    });
    const std::vector<std::array<int32_t, 4>> bands{
        {stubX, stubY, stubX + 1, stubY + 1},                    // stub area only
        {b22.left + 3, b22.top + 3, b22.left + 9, b22.top + 9}, // inside one box
        {b33.right + 5, b33.bottom + 40, b22.left + 3, b22.top + 3}, // corners in either order
        {0, 0, 5000, 5000},                                     // the whole diagram
        {9000, 9000, 9100, 9100}};                              // outside the diagram
    for (const auto& band : bands) {
        // Drops the marks set for the previous band; the count below is followed by a check that
        // no cell is marked yet.
        SIZELADINDEXARRAY(kRungs, kColumns);
        // The third band runs from right-bottom to left-top. The expected rectangle is ordered
        // here, while the engine gets the corners as given and has to order them itself.
        const gdi::RECT r{std::min(band[0], band[2]), std::min(band[1], band[3]), std::max(band[0], band[2]),
                          std::max(band[1], band[3])};
        // The expected set is found by brute force over all cells, independently of how the engine
        // searches.
        Addresses overlapped;
        forEveryCell([&](int32_t rr, int32_t p, int32_t c) {
            const gdi::RECT b = boxOf(rr, p, c);
            gdi::RECT out{};
            if (gdi::IntersectRect(&out, &r, &b)) overlapped.insert({rr, p, c});
        });
        const int32_t p1[2] = {band[0], band[1]}, p2[2] = {band[2], band[3]};
        // Counting must not mark anything, which the next check confirms; the marking call below
        // has to return the same number.
        EXPECT_EQ(GETTOTALCELLSINRUBBERBAND(0, p1, p2), static_cast<int32_t>(overlapped.size()));
        EXPECT_TRUE(markedCells().empty());

        rw::HighlightedArea area{};
        // Four fields start at 5 to show what the call resets. With cells found, both hidden flags
        // and the first fill value become 0, so their sum is 0; with none they stay at 5 + 5 + 5 =
        // 15. The second fill value keeps its 5 either way.
        area.HiddenInWindow[0] = area.HiddenInWindow[1] = area.FillRect[0][0] = area.FillRect[0][1] = 5;
        EXPECT_EQ(SETCELLSINRUBBERBAND(0, area, p1, p2), static_cast<int32_t>(overlapped.size()));
        EXPECT_EQ(markedCells(), overlapped);
        const bool any = !overlapped.empty();
        EXPECT_EQ(area.Present, any ? 1 : 0);
        EXPECT_EQ(area.HiddenInWindow[0] + area.HiddenInWindow[1] + area.FillRect[0][0], any ? 0 : 15);
        EXPECT_EQ(area.FillRect[0][1], 5);
    }
    EXPECT_EQ(bands.size(), 5u);
}

TEST_F(Highlight, BlockMeasuresAndTheWalkCoverTheMarkedCells)
{
    struct Case {
        const char* name;
        Addresses cells;
        std::array<int32_t, 9> values; // first rung, column, plane, shift, columns, rungs, cells 0, cells 1, rows
    };
    Addresses both, plane0Only;
    for (int32_t r = 2; r <= 4; ++r)
        for (int32_t c = 2; c <= 3; ++c) {
            both.insert({r, 0, c});
            both.insert({r, 1, c});
            plane0Only.insert({r, 0, c});
        }
    // In the third case plane 0 holds columns 2 to 3 and plane 1 holds columns 1 to 2. The first
    // column is therefore 1, the shift between the row starts is 1, and the span is columns 1 to
    // 3, which makes 3. Rows count marked plane rows: three rungs with both planes give 6, with
    // plane 0 alone 3.
    const Case cases[] = {
        {"three rungs, both planes", both, {2, 2, 0, 0, 2, 3, 2, 2, 6}},
        {"three rungs, plane 0", plane0Only, {2, 2, 0, 0, 2, 3, 2, 0, 3}},
        {"plane-1 row starts left", {{2, 0, 2}, {2, 0, 3}, {2, 1, 1}, {2, 1, 2}}, {2, 1, 0, 1, 3, 1, 2, 2, 2}},
        {"first cell on plane 1", {{2, 1, 2}, {2, 1, 3}, {3, 0, 3}, {3, 0, 4}}, {2, 2, 1, 1, 3, 2, 2, 2, 2}},
    };
    for (const Case& c : cases) {
        SIZELADINDEXARRAY(kRungs, kColumns);
        mark(c.cells);
        rw::HighlightedArea area{};
        // Measuring must leave this flag as it is; the odd value 7 would reveal a write.
        area.Present = 7;
        GETHIGHLIGHTEDAREASIZE(0, area);
        const std::array<int32_t, 9> values{area.FirstRung,      area.FirstColumn,  area.FirstPlane,
                                            area.ColumnShift,    area.ColumnsSpanned, area.RungsSpanned,
                                            area.Plane0Cells,    area.Plane1Cells,  area.Rows};
        EXPECT_EQ(values, c.values) << c.name;
        EXPECT_EQ(area.Present, 7) << c.name;
        // The walk must give back the staggered cells themselves, not the full rectangle that
        // encloses them.
        EXPECT_EQ(walkedCells(area), c.cells) << c.name;
    }

    SIZELADINDEXARRAY(kRungs, kColumns);
    rw::HighlightedArea area{};
    // Stale measures must be cleared when no cell is marked: 9 and 9 both have to become 0.
    area.FirstRung = area.Rows = 9;
    GETHIGHLIGHTEDAREASIZE(0, area);
    EXPECT_EQ(area.FirstRung + area.Rows, 0);
}

TEST_F(Highlight, UpperLeftHonoursTheSelectionGroupAndResetClearsEverything)
{
    // Two marked cells in different groups: (2, 1, 1) in group 1 and (3, 0, 4) in group 2. The
    // same struct is reused with only the group changed.
    rw::LADINDEX cell{};
    cell.Highlight = 1;
    cell.SelectionGroup = 1;
    cell.LTLine = 0x23;
    SETLADINDEX(2, 1, 1, cell);
    cell.SelectionGroup = 2;
    SETLADINDEX(3, 0, 4, cell);
    int32_t r = -1, p = -1, c = -1;
    GETHIGHLIGHTEDAREAUPPERLEFT(2, r, p, c);
    EXPECT_EQ(Address(r, p, c), Address(3, 0, 4));
    // Group 0 accepts a cell of either group, so the earlier cell wins even though it belongs to
    // group 1.
    GETHIGHLIGHTEDAREAUPPERLEFT(0, r, p, c);
    EXPECT_EQ(Address(r, p, c), Address(2, 1, 1));
    // When no cell belongs to the group, the outputs are left untouched, so callers must
    // initialise them to recognise a miss.
    r = p = c = -1;
    GETHIGHLIGHTEDAREAUPPERLEFT(5, r, p, c);
    EXPECT_EQ(Address(r, p, c), Address(-1, -1, -1));

    int32_t present = 1;
    RESETALLHIGHLIGHTEDCELLS(present);
    EXPECT_EQ(present, 0);
    EXPECT_TRUE(markedCells().empty());
    // Resetting also clears bit 1 of the line value and keeps the other bits: 0x23 becomes 0x21.
    EXPECT_EQ(GETLADINDEXLTLINE(2, 1, 1), 0x21);
}

TEST_F(Highlight, UpperLeftIsTheFirstMarkedCellByRungThenPlaneThenColumn)
{
    struct Case {
        const char* name;
        Addresses cells;
        Address first;
    };
    // Rung outranks plane and plane outranks column, so (4, 0, 5) comes before (4, 1, 1) despite
    // its later column. This is also the order of the Address tuple.
    const std::vector<Case> cases{
        {"an earlier rung in a later column", {{3, 0, 1}, {2, 1, kColumns}}, {2, 1, kColumns}},
        {"the vertical plane of a later column", {{4, 1, 1}, {4, 0, 5}}, {4, 0, 5}},
        {"the earlier column on one rung and plane", {{5, 1, 4}, {5, 1, 2}, {6, 0, 1}}, {5, 1, 2}},
        {"the last cell of the table", {{kRungs, 1, kColumns}}, {kRungs, 1, kColumns}},
        {"the first cell", {{1, 0, 1}, {1, 0, 2}, {kRungs, 0, 1}}, {1, 0, 1}},
    };
    for (const Case& c : cases) {
        SIZELADINDEXARRAY(kRungs, kColumns);
        mark(c.cells);
        int32_t r = -1, p = -1, col = -1;
        GETHIGHLIGHTEDAREAUPPERLEFT(0, r, p, col);
        EXPECT_EQ(Address(r, p, col), c.first) << c.name;
    }
}

TEST_F(Highlight, BoundingRectangleOfFourCells)
{
    // The fourth cell repeats the first. A duplicate cannot change a minimum or maximum, so three
    // boxes are enough for the expected result.
    const int32_t cells[4][3] = {{2, 0, 2}, {3, 1, 3}, {2, 1, 1}, {2, 0, 2}};
    int32_t topLeft[2], bottomRight[2];
    GETCELLSBOUNDINGRECT(0, cells[0], cells[1], cells[2], cells[3], topLeft, bottomRight);
    const gdi::RECT a = boxOf(2, 0, 2), b = boxOf(3, 1, 3), c = boxOf(2, 1, 1);
    EXPECT_EQ(topLeft[0], std::min({a.left, b.left, c.left}));
    EXPECT_EQ(topLeft[1], std::min({a.top, b.top, c.top}));
    EXPECT_EQ(bottomRight[0], std::max({a.right, b.right, c.right}));
    EXPECT_EQ(bottomRight[1], std::max({a.bottom, b.bottom, c.bottom}));
}

TEST_F(Highlight, OverlayValuesAndMembershipTests)
{
    // The mode keeps only its sign, 5 giving 1 and -2 giving -1, and the nonzero flag 7 becomes 1.
    // With a negative mode the other values are dropped: erase and last are 0 although 1 and 4
    // were passed.
    SETHIGHLIGHTCONNECTINGLINEVALUES(5, 7, 1, 2, 1, 3, 0, 4, 0);
    EXPECT_EQ(connectingLineHighlight().mode, 1);
    EXPECT_EQ(connectingLineHighlight().erase, 1);
    EXPECT_EQ(connectingLineHighlight().last, 4);
    SETHIGHLIGHTCONNECTINGLINEVALUES(-2, 1, 1, 2, 1, 3, 0, 4, 0);
    EXPECT_EQ(connectingLineHighlight().mode, -1);
    EXPECT_EQ(connectingLineHighlight().erase + connectingLineHighlight().last, 0);

    // The column comes from values[4] and the plane from values[5].
    const int32_t values[6] = {-1, 3, 4, 5, 6, 1};
    SETASSIGNMENTMODEVALUES(values);
    EXPECT_EQ(assignmentModeValues().column, 6);
    EXPECT_EQ(assignmentModeValues().plane, 1);

    SETGLBHIGHLIGHTGROUPPTR(2, -7);
    // Only the low eight bits of a type are kept: 260 = 256 + 4 reads back as 4. The pointer
    // beside it keeps its negative value.
    SETGLBHIGHLIGHTGROUPTYPES(2, 260);
    SETGLBHIGHLIGHTGROUPPTR(3, 9); // no entry 3
    EXPECT_EQ(GETGLBHIGHLIGHTGROUPPTR(2), -7);
    EXPECT_EQ(GETGLBHIGHLIGHTGROUPTYPES(2), 4);
    EXPECT_EQ(GETGLBHIGHLIGHTGROUPPTR(3), 0);

    struct Case {
        std::array<int32_t, 5> args;
        int32_t result;
    };
    // The first and third arguments must agree in magnitude: -4 matches 4, but 3 does not match 2.
    // The second must also suit the fourth: 1 goes with 10, 2 with 5, 3 with 2, and 4 with 16 when
    // the fifth is 69 but not when it is 68.
    for (const Case& c : {Case{{-4, 1, 4, 10, 0}, 1}, Case{{4, 2, 4, 10, 0}, 0}, Case{{4, 1, 4, 5, 0}, 0},
                          Case{{4, 2, -4, 5, 0}, 1}, Case{{3, 3, 3, 2, 0}, 1}, Case{{3, 3, 2, 2, 0}, 0},
                          Case{{1, 4, 1, 16, 69}, 1}, Case{{1, 4, 1, 16, 68}, 0}, Case{{1, 5, 1, 2, 0}, 0}})
        EXPECT_EQ(ISCELLHIGHLIGHTED(c.args[0], c.args[1], c.args[2], c.args[3], c.args[4]), c.result)
            << c.args[0] << " " << c.args[1];

    // A valid parent is reported as -1, whereas ISCELLHIGHLIGHTED above reports a match as 1.
    for (const auto& [type, cls] : {std::pair{19, 0}, {14, 0}, {2, 0}, {5, 0}, {16, 69}})
        EXPECT_EQ(ISASSIGNMENTMODEVALIDPARENT(type, cls), -1) << type;
}

TEST_F(Highlight, RubberBandOfADrawingToolIsLimitedTo2000Pixels)
{
    std::vector<int32_t> seen;
    int32_t seenColour = 0, seenCorner = 0;
    setObjectOutlineDrawer([&](int32_t, int32_t, int32_t, int32_t, int32_t corner, int32_t colour,
                               const int32_t* points, float) {
        // The six values are three x, y pairs, copied while the call is running so they can be
        // checked afterwards.
        seen.assign(points, points + 6);
        seenColour = colour;
        seenCorner = corner;
    });
    std::array<uint8_t, 256> scheme{};
    // Colours are four-byte little-endian entries, so entry 21 starts at byte 84. The drawer must
    // receive exactly this colour.
    rw::le::storeI32(scheme.data() + 4 * 21, 0x123456);
    SETDLLSCHEMEINFO(0, scheme.data());

    // The band runs -3000 across and 2500 down. Each axis is cut to 2000 on its own, keeping its
    // direction: 3500 - 2000 = 1500 and 100 + 2000 = 2100. The result is written back into p2.
    const int32_t p1[2] = {3500, 100};
    int32_t p2[2] = {500, 2600};
    DRAWRUBBERBAND(0, 5, 0, 1, p1, p2, 1.5f);
    EXPECT_EQ(p2[0], 1500);
    EXPECT_EQ(p2[1], 2100);
    EXPECT_EQ(seen, (std::vector<int32_t>{3500, 100, 1500, 2100, -1, -1}));
    EXPECT_EQ(seenColour, 0x123456);
    EXPECT_EQ(seenCorner, 105);

    // Needs its own end point, because the call above has already changed p2.
    int32_t rect2[2] = {500, 2600};
    DRAWRUBBERBAND(0, 3, 0, 1, p1, rect2, 1.0f);
    EXPECT_EQ(rect2[0], 500); // a rectangle tool is not limited
}

TEST_F(Highlight, BandAndMarkerAreDrawnAndTheMarkerInvertsTwiceBack)
{
    gdi_test::MemoryCanvas canvas(120, 90);
    const int32_t p1[2] = {10, 10};
    int32_t p2[2] = {50, 40};
    DRAWRUBBERBAND(canvas.dc, 0, gdi::PS_SOLID, 1, p1, p2, 1.0f);
    // Both corners belong to the band, and the white pixel checked next shows that only the
    // outline is drawn.
    EXPECT_EQ(canvas.inked(), QRect(QPoint(10, 10), QPoint(50, 40)));
    EXPECT_EQ(canvas.at(30, 25), gdi_test::kWhite);

    // The marker on the window's back buffer: fill and frame by the scroll.
    canvas.fill(gdi_test::kWhite);
    SETDLLPICTUREBOXARRAY(0, canvas.dc, 0, 120, 90);
    SETDLLBITMAPARRAY(0, rw::DisplayBitmap{canvas.bitmap, canvas.dc, canvas.previousBitmap});
    rw::HighlightedArea area{};
    area.Present = 1;
    // The scroll of (10, 5) is subtracted, so the fill lands on (20, 15) to (70, 55) and the frame
    // on (16, 11) to (74, 59). The frame's ink reaches one pixel further on each side, which gives
    // the inked area (15, 10) to (75, 60).
    const std::array<int32_t, 4> fill{30, 20, 80, 60}, frame{26, 16, 84, 64};
    std::copy(fill.begin(), fill.end(), area.FillRect[0]);
    std::copy(frame.begin(), frame.end(), area.FrameRect[0]);
    DRAWCELLHIGHLIGHTRECTANGLE(0, area, 10, 5);
    DRAWCELLHIGHLIGHTFRAME(0, area, 10, 5);
    EXPECT_EQ(canvas.at(40, 35), gdi_test::kBlack);  // inside the fill
    EXPECT_EQ(canvas.at(16, 11), gdi_test::kBlack);  // on the frame
    EXPECT_EQ(canvas.at(12, 30), gdi_test::kWhite);  // left of both
    EXPECT_EQ(canvas.inked(), QRect(QPoint(15, 10), QPoint(75, 60)));

    // The full repaint paints the same marker; twice restores the picture.
    const int32_t client[4] = {0, 0, 120, 90};
    // DISPLAYDRAW takes the area as plain 32-bit values, so the struct is copied in byte by byte.
    // The array must be at least as large as the struct, and index 10 falls on the hidden flag of
    // window 0.
    std::array<int32_t, 38> values{};
    std::memcpy(values.data(), &area, sizeof area);
    const QImage before = canvas.image();
    // The marker is already on the canvas and is drawn by inversion, so painting it again erases
    // it and a third time brings it back.
    DISPLAYDRAW(canvas.dc, 0, 1, 1, 1, 1, 0, client, 10, 5, values.data(), 0, 0, 0);
    EXPECT_EQ(canvas.inked(), QRect());
    DISPLAYDRAW(canvas.dc, 0, 1, 1, 1, 1, 0, client, 10, 5, values.data(), 0, 0, 0);
    EXPECT_EQ(canvas.image(), before);
    values[10] = 1; // hidden in window 0
    DISPLAYDRAW(canvas.dc, 0, 1, 1, 1, 1, 0, client, 10, 5, values.data(), 0, 0, 0);
    EXPECT_EQ(canvas.image(), before);
    gdi::SelectClipRgn(canvas.dc, 0);
}
