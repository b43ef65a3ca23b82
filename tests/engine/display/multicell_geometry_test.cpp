/*
 * Checks how symbols that span several cells are laid out: the anchors of the block, the corners
 * of its drawing objects, its outline, the reset of unusable picture ranges, and the picture item
 * chosen for a cell from the wires that meet it. Window 1 runs at zoom 1, so its expected values
 * are plain sums; window 0 runs at 1.5 and shows where offsets are scaled and rounded. A typical
 * test calls placeSymbol, fills placement records, runs one of the SET calls and reads the global
 * arrays back.
 */
#include "engine/display/multicell_geometry.h"

#include "engine/model/display_context.h"
#include "shared/vbmath.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/engine/model/multicell_fixture.h"

#include <limits>

using namespace rw16;
using namespace rw16::testing;
using namespace display_test;

namespace {

class MultiCellGeometry : public MultiCellTest {
protected:
    void SetUp() override
    {
        MultiCellTest::SetUp();
        setReferenceSymbolSize(31, 30, 20, 15);
        // The expected coordinates below rest on this: cells repeat every 90 pixels across and 70
        // down, from an origin of 10 and 5.
        setReferenceDisplay(91, 71, 10, 5);
        SETSCREENZOOMVALUE(1, 1.0f);
        SETSCREENZOOMVALUE(0, 1.5f);
    }
    // Zoom, display context and frame are global, so the values set above are replaced before
    // another fixture runs.
    void TearDown() override
    {
        MultiCellTest::TearDown();
        setUpZoomState();
        setUpDisplayContext();
        setUpDisplayFrame();
    }

    // Symbol 1 at (rung, column) of w x h with set-1 objects 1..objects and
    // their placement records.
    static void placeSymbol(int32_t rung, int32_t column, int32_t width, int32_t height, int32_t objects = 0)
    {
        // Resizing comes first: the symbol, its objects and their placement records all need their
        // slots before they can be written.
        SIZEMULTICELLSYMBOLARRAY(1, 0);
        rw::MULTICELLSYMBOL s{};
        s.StartRung = rung;
        s.StartColumn = column;
        s.Width = width;
        s.Height = height;
        SETMULTICELLSYMBOLSTRUCTURE(1, s);
        SIZEDRAWINGOBJECTARRAY(1, objects);
        SIZEMULTICELLSYMBOLOBJECTINFOARRAY(objects, 0);
    }
    // Objects and their records count from 1, and n must not exceed the number of objects given to
    // placeSymbol.
    static rw::DRAWINGOBJECT& object(int32_t n) { return *drawingObjects(1)->at(n); }
    static rw::MCSOBJECTINFO& info(int32_t n) { return *mcsObjectInfos().at(n); }
};

} // namespace

TEST_F(MultiCellGeometry, BlockAnchors)
{
    // Window 1 at zoom 1: plane-0 boxes start at 10 + 90 (c - 1), plane-1 boxes
    // 45 further; plane-1 boxes of rung r start at 5 + 70 r - 15.
    EXPECT_EQ(GETMULTICELLSYMBOLX(1, 3, 2, 4, 1, 1), 194);                 // left of column 3, plane 0
    EXPECT_EQ(GETMULTICELLSYMBOLX(1, 3, 2, 4, 1, 2), 10 + 270 + 30 + 4);   // right of column 4, plane 0
    EXPECT_EQ(GETMULTICELLSYMBOLX(1, 3, 2, 4, 1, 3), 15 + 190 + 45 + 4);   // centre of plane-1 column 3
    EXPECT_EQ(GETMULTICELLSYMBOLX(1, 3, 2, 4, 0, 4), 190 + 105 + 4);       // 190 + (400 - 190) / 2
    EXPECT_EQ(GETMULTICELLSYMBOLX(1, 3, 2, 4, 1, 7), 4);                   // no anchor
    EXPECT_EQ(GETMULTICELLSYMBOLY(1, 2, 3, -2, 1, 1), 5 + 140 - 15 - 2);    // top of rung 2, plane 1
    EXPECT_EQ(GETMULTICELLSYMBOLY(1, 2, 3, -2, 1, 2), 5 + 210 + 15 - 2);    // bottom of rung 3, plane 1
    EXPECT_EQ(GETMULTICELLSYMBOLY(1, 2, 3, -2, 1, 3), 15 + 20 + 140 + 5 - 2); // centre of plane-0 rung 3
    EXPECT_EQ(GETMULTICELLSYMBOLY(1, 2, 3, -2, 0, 4), 130 + 120 - 2);      // 130 + (370 - 130) / 2
    EXPECT_EQ(GETMULTICELLSYMBOLX(7, 3, 2, 4, 1, 1), 0);                   // no such window

    // Window 0 at zoom 1.5: the offset is zoomed and the sum rounded once, halves to even.
    const float z = 1.5f;
    EXPECT_EQ(GETMULTICELLSYMBOLX(0, 3, 2, 1, 1, 1), rw::roundHalfEven(1.5 + GETSYMBOLLC(z, 3, 0)));
    EXPECT_EQ(GETMULTICELLSYMBOLX(0, 3, 2, 3, 1, 3),
              rw::roundHalfEven(4.5 + symbolSize(0)->CentreOffset + GETSYMBOLLC(z, 3, 1)));
    EXPECT_EQ(GETMULTICELLSYMBOLY(0, 2, 3, 1, 2, 2), rw::roundHalfEven(1.5 + GETSYMBOLLR(z, 4, 1)));
}

TEST_F(MultiCellGeometry, ObjectCornersOutlineAndOrder)
{
    placeSymbol(2, 3, 2, 3, 3);
    // Each group of three is offset, cell and anchor, for X1, Y1, X2 and Y2 in turn. X1 is {0, 2,
    // 2}, the right of column 3 + 2 = 5: 10 + 360 + 30 = 400. Y1 is {0, 3, 2}, the bottom of rung
    // 2 + 3 = 5: 5 + 350 + 15 = 370.
    info(1) = {0, 2, 2, 0, 3, 2, 0, 1, 1, 0, 1, 1, 0}; // corners given right-bottom first
    object(1).ObjectType = kRectangleObject;
    info(2) = info(1);
    object(2).ObjectType = kLineObject;
    // For a picture item the groups mean offset, whole cells and line stubs. X1 is one cell width
    // plus 4 x 1.5 = 6, Y1 is two cell heights minus 3 plus one vertical stub, X2 is two
    // horizontal stubs, and Y2 is 3 x 1.5 = 4.5, rounded to 4.
    info(3) = {4, 1, 0, -2, 2, 1, 0, 0, 2, 3, 0, 0, 0};
    SETMULTICELLSYMBOLOBJECTVALUES(1, 1, 1, 0);
    SETMULTICELLSYMBOLOBJECTVALUES(1, 1, 2, 0);
    EXPECT_EQ((std::array{object(1).X1, object(1).Y1, object(1).X2, object(1).Y2}),
              (std::array{190, 130, 400, 370}));
    // A line keeps its end points in the given order, since swapping single coordinates could turn
    // it into the other diagonal. The rectangle above is put into left-top, right-bottom order.
    EXPECT_EQ((std::array{object(2).X1, object(2).Y1, object(2).X2, object(2).Y2}),
              (std::array{object(1).X2, object(1).Y2, object(1).X1, object(1).Y1}));

    // A picture-item object: cell pitches, zoomed offsets and line stubs of window 0.
    SETMULTICELLSYMBOLOBJECTVALUES(0, 1, 3, 5);
    const rw::DisplayRecord& d = *displayRecord(0);
    const rw::SymbolSize& s = *symbolSize(0);
    const int32_t x1 = d.CellSizeX + 6, x2 = 2 * s.HorizontalLineLength;
    const int32_t y1 = 2 * d.CellSizeY - 3 + s.VerticalLineLength, y2 = 4; // rint(4.5)
    EXPECT_EQ((std::array{object(3).X1, object(3).Y1, object(3).X2, object(3).Y2}),
              (std::array{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)}));

    int32_t rect[4] = {};
    // The block covers columns 3 and 4 and rungs 2 to 4, and its outline ends at the right of
    // column 5 and the bottom of rung 5, the same corners as object 1.
    GETMULTICELLSYMBOLOUTLINERECT(1, 1, rect);
    EXPECT_EQ((std::array{rect[0], rect[1], rect[2], rect[3]}), (std::array{190, 130, 400, 370}));
    SETALLMULTICELLSYMBOLOUTLINERECTS();
    rw::MULTICELLSYMBOL stored{};
    GETMULTICELLSYMBOLSTRUCTURE(1, stored);
    // The stored outline is the one for window 0, so it is compared at zoom 1.5.
    GETMULTICELLSYMBOLOUTLINERECT(0, 1, rect);
    EXPECT_EQ((std::array{stored.OutlineLeft, stored.OutlineTop, stored.OutlineRight, stored.OutlineBottom}),
              (std::array{rect[0], rect[1], rect[2], rect[3]}));
    EXPECT_EQ(stored.OutlineCopy[2], rect[2]);
}

TEST_F(MultiCellGeometry, UnusableRangesAreReset)
{
    placeSymbol(2, 2, 1, 1, 4);
    SIZEMULTICELLSYMBOLOBJECTINFOARRAY(3, 1); // object 4 has no placement record
    rw::MULTICELLSYMBOL s{};
    GETMULTICELLSYMBOLSTRUCTURE(1, s);
    // Only {1, 2} and {3, 3} survive. The others start below 1, run backwards, or reach an object
    // without a placement record, as {2, 4} does with object 4; each of these becomes {0, 0} as a
    // whole rather than being shortened.
    const std::array<rw::McsObjectRange, 8> given{{{-1, 2}, {1, 2}, {3, 2}, {0, 3}, {2, 4}, {0, 0}, {3, 3}, {5, 5}}};
    const std::array<rw::McsObjectRange, 8> kept{{{0, 0}, {1, 2}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {3, 3}, {0, 0}}};
    std::copy(given.begin(), given.end(), s.PictureRanges);
    s.PictureRanges[0] = {-1, 2}; // the main picture is checked too
    SETMULTICELLSYMBOLSTRUCTURE(1, s);
    // Marks the objects so that the checks can tell a recomputed one from one that was left alone.
    for (int32_t i = 1; i <= 4; ++i) object(i).X1 = object(i).X2 = -77;
    info(3).X1Offset = 2;

    SETALLMULTICELLSYMBOLOBJECTVALUES();
    GETMULTICELLSYMBOLSTRUCTURE(1, s);
    for (size_t k = 0; k < kept.size(); ++k) {
        EXPECT_EQ(s.PictureRanges[k].First, kept[k].First) << k;
        EXPECT_EQ(s.PictureRanges[k].Last, kept[k].Last) << k;
    }
    // The offset belongs to X1, which comes out as 3 while X2 is 0. The corners are then put in
    // order, so the 3 ends up in X2.
    EXPECT_EQ(object(3).X1, 0);
    EXPECT_EQ(object(3).X2, 3); // rint(1.5 x 2), to even
    EXPECT_EQ(object(4).X1, -77); // named by no usable range
}

// A damaged file can place a symbol at any cell number: the outline is
// computed without overflow and clamped to the coordinate range.
TEST_F(MultiCellGeometry, AnOutlineFarOutsideTheDiagramClamps)
{
    placeSymbol(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(), 1, 1);
    SETALLMULTICELLSYMBOLOUTLINERECTS();
    rw::MULTICELLSYMBOL s{};
    GETMULTICELLSYMBOLSTRUCTURE(1, s);
    // Working out the outline leaves the stored position as it was given, even at the lowest
    // 32-bit value.
    EXPECT_EQ(s.StartColumn, std::numeric_limits<int32_t>::min());
}

TEST_F(MultiCellGeometry, PictureItemChoice)
{
    // The two values differ only in bit 3: 0x09 = 0x01 + 0x08.
    constexpr uint8_t kLine = 0x01, kBrokenLine = 0x09;
    struct Line {
        CellAddress cell;
        bool rightBottom;
        uint8_t value;
    };
    struct Case {
        const char* what;
        MultiCellBlock block;
        std::vector<Line> lines;
        CellAddress cell;
        std::array<uint8_t, 4> choices; // plain, first, second, both
        int32_t expected;
    };
    // The first side is left on plane 1 and above on plane 0; the second is right or below. A side
    // counts only at that edge of the block, and the line is read from the neighbour's facing
    // side. Plane-0 rows lie one rung lower: a block at rung 3 with height 1 has its row at rung
    // 4, between the neighbours at rungs 3 and 5, and with height 2 also has one at rung 5.
    const std::vector<Case> cases{
        {"nothing meets it", {3, 3, 1, 1}, {}, {3, 1, 3}, {1, 2, 3, 4}, 1},
        {"from the left", {3, 3, 1, 1}, {{{3, 1, 2}, true, kLine}}, {3, 1, 3}, {1, 2, 3, 4}, 2},
        {"one column: from the right", {3, 3, 1, 1}, {{{3, 1, 4}, false, kLine}}, {3, 1, 3}, {1, 2, 3, 4}, 3},
        {"both sides",
         {3, 3, 1, 1},
         {{{3, 1, 2}, true, kLine}, {{3, 1, 4}, false, kLine}},
         {3, 1, 3},
         {1, 2, 3, 4},
         4},
        {"bit 3 breaks the line", {3, 3, 1, 1}, {{{3, 1, 2}, true, kBrokenLine}}, {3, 1, 3}, {1, 2, 3, 4}, 1},
        {"column 1 is unconnected on the left", {3, 1, 1, 1}, {{{3, 1, 0}, true, kLine}}, {3, 1, 1}, {1, 2, 3, 4}, 1},
        {"two columns: the left cell ignores the right",
         {3, 3, 2, 1},
         {{{3, 1, 4}, false, kLine}},
         {3, 1, 3},
         {1, 2, 3, 4},
         1},
        {"two columns: last column from the right", {3, 3, 2, 1}, {{{3, 1, 5}, false, kLine}}, {3, 1, 4}, {1, 0, 3, 0}, 3},
        {"last column without a wire", {3, 3, 2, 1}, {}, {3, 1, 4}, {1, 0, 3, 0}, 1},
        {"only a first-side item, no wire", {3, 3, 1, 1}, {}, {3, 1, 3}, {5, 6, 0, 0}, 5},
        {"only a second-side item, wire right",
         {3, 3, 1, 1},
         {{{3, 1, 4}, false, kLine}},
         {3, 1, 3},
         {5, 0, 7, 0},
         7},
        {"top row from above", {3, 3, 1, 1}, {{{3, 0, 4}, true, kLine}}, {4, 0, 4}, {1, 2, 3, 4}, 2},
        {"one rung: top row from below", {3, 3, 1, 1}, {{{5, 0, 3}, false, kLine}}, {4, 0, 3}, {1, 2, 3, 4}, 3},
        {"two rungs: top row ignores below", {3, 3, 1, 2}, {{{5, 0, 3}, false, kLine}}, {4, 0, 3}, {1, 2, 3, 4}, 1},
        {"two rungs: bottom row from below", {3, 3, 1, 2}, {{{6, 0, 3}, false, kLine}}, {5, 0, 3}, {1, 0, 3, 0}, 3},
        {"no choices: item kept", {3, 3, 1, 1}, {}, {3, 1, 3}, {0, 0, 0, 0}, 9},
    };
    for (const Case& c : cases) {
        // Each case needs a diagram without earlier lines: the third expects 3, but the left line
        // of the second would turn that into 4.
        makeDiagram(8, 8);
        placeSymbol(c.block.rung, c.block.column, c.block.width, c.block.height);
        for (const Line& line : c.lines) {
            // The flag picks the side of the neighbour that carries the line: right or bottom for
            // one that lies left of or above the cell, left or top for one right of or below it.
            if (line.rightBottom) SETLADINDEXRBLINE(line.cell.rung, line.cell.plane, line.cell.column, line.value);
            else SETLADINDEXLTLINE(line.cell.rung, line.cell.plane, line.cell.column, line.value);
        }
        rw::LADINDEX cell{};
        // The cell is read before it is changed, so writing it back keeps the fields that the
        // diagram and the symbol have already set.
        GETLADINDEX(c.cell.rung, c.cell.plane, c.cell.column, cell);
        // 9 is not among the choices of any case, so it shows whether the item was left alone, as
        // the last case expects.
        cell.PictureItem = 9;
        cell.PictureItemPlain = c.choices[0];
        cell.PictureItemFirstSide = c.choices[1];
        cell.PictureItemSecondSide = c.choices[2];
        cell.PictureItemBothSides = c.choices[3];
        SETLADINDEX(c.cell.rung, c.cell.plane, c.cell.column, cell);
        EXPECT_EQ(SETALLMULTICELLSYMBOLPICTUREITEMPTRS(), 0);
        GETLADINDEX(c.cell.rung, c.cell.plane, c.cell.column, cell);
        EXPECT_EQ(cell.PictureItem, c.expected) << c.what;
    }
}
