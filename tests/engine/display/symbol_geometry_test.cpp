/*
 * Checks the arithmetic that places things on the diagram: boxes of symbols, connecting lines,
 * crossovers, descriptions and terminal IDs, whether these are visible, and how stored drawings
 * are turned and scaled. Most expected numbers follow from one small layout set up by the fixture,
 * where symbolBox gives the box of a cell and the other functions work outward from it. Plane 0
 * holds vertical symbols and plane 1 horizontal ones. Boxes include their right and bottom pixels,
 * and scroll is subtracted after the zoom. The last tests need no diagram and work on packed
 * primitives and texts.
 */
#include "engine/display/symbol_geometry.h"
#include "engine/display/symbol_placement.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/engine/model/class_data_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

using namespace rw16;
using namespace display_test;

namespace {

using Box = std::array<int32_t, 4>;

// An array can be compared and printed by the test library as a whole, so a failure shows all four
// edges.
Box boxOf(const PixelBox& b) { return {b.left, b.top, b.right, b.bottom}; }

// The worked layout: S0 31, S1 30, S2 30, S3 15, pitch 91, no margins, three
// columns and four rungs.
class SymbolGeometry : public DisplayStateTest {
protected:
    void SetUp() override
    {
        clearTextStyles();
        // A symbol is 31 pixels wide with both ends counted, so its box spans 30. In the same way
        // a pitch of 91 moves neighbouring cells 90 pixels apart.
        setReferenceSymbolSize(31, 30, 30, 15);
        setReferenceDisplay(91, 91);
        setDiagramSize(4, 3);
        SIZELADINDEXARRAY(4, 3);
    }
    void TearDown() override
    {
        SIZELADINDEXARRAY(0, 0);
        // The layout type is engine state, and going back to 0 keeps later tests from seeing
        // another one.
        ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(1, 0);
        DisplayStateTest::TearDown();
    }

    static Box symbol(int32_t rung, int32_t plane, int32_t column, float zoom = 1.0f)
    {
        return boxOf(symbolBox(zoom, rung, plane, column, 0, 0));
    }
    static Box line(int32_t plane, LineSide side, const Box& b, float zoom = 1.0f, int32_t half = 0)
    {
        return boxOf(lineSegment(zoom, plane, side, toPixelBox(b.data()), half));
    }
};

TEST_F(SymbolGeometry, WorkedBoxesAndLineStubs)
{
    EXPECT_EQ(symbol(1, 0, 1), (Box{0, 30, 30, 60}));
    // In the same rung and column the horizontal symbol lies 45 pixels right of and below the
    // vertical one, half the distance between cells.
    EXPECT_EQ(symbol(1, 1, 1), (Box{45, 75, 75, 105}));
    EXPECT_EQ(symbol(2, 0, 2), (Box{90, 120, 120, 150}));

    const Box vertical = symbol(1, 0, 1);
    const Box horizontal = symbol(1, 1, 1);
    // The stub runs along the symbol's centre, x = 15, and stops one pixel short of the box, which
    // begins at y = 30. The lower one starts at 61 for the same reason.
    EXPECT_EQ(line(0, LineSide::LeftOrTop, vertical), (Box{15, 0, 15, 29}));
    EXPECT_EQ(line(0, LineSide::RightOrBottom, vertical), (Box{15, 61, 15, 90}));
    // The horizontal stubs end on the vertical lines of columns 1 and 2.
    EXPECT_EQ(line(1, LineSide::LeftOrTop, horizontal), (Box{15, 90, 44, 90}));
    EXPECT_EQ(line(1, LineSide::RightOrBottom, horizontal), (Box{76, 90, 105, 90}));
    // Half thickness 2 at zoom 2 widens across the line by 4 each way.
    const Box zoomed = symbol(1, 1, 1, 2.0f);
    EXPECT_EQ(zoomed, (Box{90, 150, 150, 210}));
    // The line lies at y = 150 + 30 = 180 and reaches 4 pixels to each side. Along its length it
    // begins one symbol unit, 2 pixels, past the box and ends at 2 x 105.
    EXPECT_EQ(line(1, LineSide::RightOrBottom, zoomed, 2.0f, 2), (Box{152, 176, 210, 184}));

    int32_t out[4] = {};
    GETLINEXYFROMSYMXY(1.0f, 1, 1, horizontal.data(), out, 0);
    EXPECT_EQ((Box{out[0], out[1], out[2], out[3]}), (Box{76, 90, 105, 90}));
}

TEST_F(SymbolGeometry, CrossoverBoxCentresOnTheCrossing)
{
    int32_t box[4] = {};
    // The centre is (105, 90), where the horizontal line of rung 1 meets the vertical line of
    // column 2. The half size is raised to an even number, here 8.
    GETXOVERXY(1.0f, 1, 1, box, 0, 0);
    EXPECT_EQ((Box{box[0], box[1], box[2], box[3]}), (Box{97, 82, 113, 98})); // 15 \ 2 = 7 is odd: 8
    GETXOVERXY(2.0f, 1, 1, box, 10, 20);
    // round(30) \ 2 = 15, odd again: 16 around (210 - 10, 180 - 20).
    EXPECT_EQ((Box{box[0], box[1], box[2], box[3]}), (Box{184, 144, 216, 176}));
}

TEST_F(SymbolGeometry, DescriptionBoxes)
{
    struct Case {
        const char* what;
        int32_t layout;
        CellAddress cell;
        std::vector<std::pair<CellAddress, int32_t>> codes; // symbol codes of cells
        Box expected;
    };
    // In the first row the symbol's top is 75 and the description ends at 72, in the second the
    // wire lies at 90 and it ends at 87: a gap of 3 each time. Beside a vertical symbol, whose
    // right edge is 30, it starts at 33. Code 5 stands for a symbol, -1 for a wire and -3 for a
    // transformer end.
    const Case cases[] = {
        {"horizontal symbol grows up to 12", 0, {1, 1, 1}, {{{1, 1, 1}, 5}}, {33, 60, 85, 72}},
        {"horizontal wire", 0, {1, 1, 1}, {{{1, 1, 1}, -1}}, {33, 61, 85, 87}},
        {"horizontal, wires at both ends", 0, {1, 1, 1}, {{{1, 0, 1}, -1}, {{1, 0, 2}, -1}}, {18, 60, 101, 72}},
        {"horizontal, last column", 0, {1, 1, 3}, {{{1, 1, 3}, 5}}, {213, 60, 283, 72}},
        {"horizontal, extended, free below", 1, {2, 1, 1}, {{{2, 1, 1}, 5}}, {33, 107, 85, 161}},
        {"horizontal, extended, symbol below", 1, {2, 1, 1}, {{{2, 1, 1}, 5}, {{2, 0, 1}, 5}}, {33, 135, 85, 161}},
        {"vertical symbol", 0, {1, 0, 1}, {{{1, 0, 1}, 5}}, {33, 3, 85, 59}},
        {"vertical, extended, free beside", 1, {2, 0, 1}, {{{2, 0, 1}, 5}}, {33, 108, 85, 151}},
        {"vertical, extended, transformer end above", 1, {2, 0, 1}, {{{1, 1, 1}, -3}}, {33, 93, 85, 151}},
        {"vertical, extended, wire beside", 1, {2, 0, 1}, {{{2, 1, 1}, -1}}, {33, 108, 85, 141}},
        {"vertical wire, last column", 0, {1, 0, 3}, {{{1, 0, 3}, -1}}, {198, 3, 283, 59}},
    };
    for (const Case& c : cases) {
        // Sizing the array again empties it. Codes left from the case before would change the
        // neighbours that the box has to avoid.
        SIZELADINDEXARRAY(4, 3);
        for (const auto& [at, code] : c.codes) SETLADINDEXSYMBOLPTR(at.rung, at.plane, at.column, code);
        const Box b = symbol(c.cell.rung, c.cell.plane, c.cell.column);
        int32_t out[4] = {};
        GETDESCBOXXY(1.0f, c.layout, c.cell.rung, c.cell.plane, c.cell.column, b.data(), out);
        EXPECT_EQ((Box{out[0], out[1], out[2], out[3]}), c.expected) << c.what;
    }
    // Another layout type keeps the caller's top and bottom.
    const Box b = symbol(1, 1, 1);
    // The marks -7 and 7 would be overwritten if the call set a top or bottom for this layout
    // type.
    int32_t out[4] = {0, -7, 0, 7};
    GETDESCBOXXY(1.0f, 2, 1, 1, 1, b.data(), out);
    EXPECT_EQ(out[1], -7);
    EXPECT_EQ(out[3], 7);
}

TEST_F(SymbolGeometry, TerminalIdBoxes)
{
    rw::FONTOPTIONS style{};
    // The boxes have different measurements, so a result shows which one was used. Box 2 in column
    // 2, where the symbol starts at (135, 75), gives 135 + 1 = 136 and 75 + 20 = 95, and with 14 x
    // 9 pixels ends at 149 and 103.
    style.BoxTop0 = 2, style.BoxWidth0 = 12, style.BoxHeight0 = 10;
    style.BoxLeft2 = 1, style.BoxTop2 = 20, style.BoxWidth2 = 14, style.BoxHeight2 = 9;
    style.BoxLeft3 = 5, style.BoxTop3 = 30, style.BoxWidth3 = 10, style.BoxHeight3 = 8;
    struct Case {
        int32_t type, plane, column;
        Box expected;
    };
    const Case cases[] = {
        {1, 1, 2, {136, 95, 149, 103}}, // box 2 beside the horizontal symbol
        {1, 0, 2, {92, 32, 103, 41}},   // box 0 left of the vertical symbol
        {1, 0, 1, {-2, 32, 14, 41}},    // first column: fixed width 16
        {3, 0, 1, {17, 32, 28, 41}},
        {4, 1, 1, {50, 94, 59, 101}},   // wire IDs of a horizontal cell sit above its box
    };
    for (const Case& c : cases) {
        const Box b = symbol(1, c.plane, c.column);
        int32_t out[4] = {};
        GETIDBOXXYFROMSYMXY(1.0f, style, c.type, c.column, c.plane, b.data(), out);
        EXPECT_EQ((Box{out[0], out[1], out[2], out[3]}), c.expected) << c.type << " " << c.plane;
    }
    int32_t untouched[4] = {1, 2, 3, 4};
    const Box b = symbol(1, 1, 1);
    // Type 5 has no box, and the caller's array stays as it was.
    GETIDBOXXYFROMSYMXY(1.0f, style, 5, 1, 1, b.data(), untouched);
    EXPECT_EQ((Box{untouched[0], untouched[1], untouched[2], untouched[3]}), (Box{1, 2, 3, 4}));

    const int32_t visible[4] = {0, 0, 500, 500};
    int32_t out[4] = {};
    EXPECT_EQ(ISIDBOXAREAVISIBLE(1.0f, style, 1, 1, 1, 2, 0, 0, visible, out), 1); // 1, not -1
    // Scrolling by 600 moves the box to negative x, left of the visible area.
    EXPECT_EQ(ISIDBOXAREAVISIBLE(1.0f, style, 1, 1, 1, 2, 600, 0, visible, out), 0);
}

TEST_F(SymbolGeometry, VisibilityOfBoxesAndLines)
{
    const int32_t visible[4] = {0, 0, 60, 60};
    int32_t box[4] = {};
    // The answer for true is -1 here, unlike the terminal ID test above, which gives 1.
    EXPECT_EQ(ISSYMBOLAREAVISIBLE(1.0f, 1, 0, 1, 0, 0, visible, box), -1);
    EXPECT_EQ((Box{box[0], box[1], box[2], box[3]}), (Box{0, 30, 30, 60}));
    // Sharing only the right edge is not meeting: the right edge is left out.
    EXPECT_EQ(ISSYMBOLAREAVISIBLE(1.0f, 1, 0, 1, -60, 0, visible, box), 0);
    EXPECT_EQ(box[0], 60); // the box is written either way

    // The top stub of a vertical cell is a one-pixel-wide rectangle: it
    // touches the visible rectangle by the short rectangle test.
    const int32_t symbolBox[4] = {0, 30, 30, 60};
    // This plays the part of the visible rectangle and has no width, yet the upper stub at x = 15
    // counts as meeting it. The lower stub starts at y = 61 and does not, though its box is still
    // written.
    const int32_t top[4] = {15, 0, 15, 10};
    int32_t line[4] = {};
    EXPECT_EQ(ISLTCONNECTINGLINEVISIBLE(1.0f, 0, top, symbolBox, line), -1);
    EXPECT_EQ(ISRBCONNECTINGLINEVISIBLE(1.0f, 0, top, symbolBox, line), 0);
    EXPECT_EQ((Box{line[0], line[1], line[2], line[3]}), (Box{15, 61, 15, 90}));

    ACCESSDIAGRAMSPACINGTEXTLAYOUTTYPE(1, 0);
    const int32_t near[4] = {0, 0, 100, 100};
    const int32_t far[4] = {1000, 1000, 1100, 1100};
    EXPECT_EQ(ISDESCBOXAREAVISIBLE(1.0f, 0, 1, 1, 1, 0, 0, near, box), -1);
    EXPECT_EQ((Box{box[0], box[1], box[2], box[3]}), (Box{33, 60, 85, 72}));
    EXPECT_EQ(ISDESCBOXAREAVISIBLE(1.0f, 0, 1, 1, 1, 0, 0, far, box), 0);
}

// ISCELLVISIBLE and ISENTIRECELLVISIBLE through the installed box test.
TEST_F(SymbolGeometry, CellVisibilityInBothWindowsAtZoomAndScroll)
{
    installCellBoxTest(); // other tests may have replaced the box test
    rw::FONTOPTIONS terminal{};
    terminal.BoxTop0 = terminal.BoxTop1 = 2;
    terminal.BoxWidth0 = terminal.BoxWidth1 = 12;
    terminal.BoxHeight0 = terminal.BoxHeight1 = 10;
    terminal.BoxLeft2 = terminal.BoxLeft3 = 1;
    terminal.BoxTop2 = terminal.BoxTop3 = 20;
    terminal.BoxWidth2 = terminal.BoxWidth3 = 14;
    terminal.BoxHeight2 = terminal.BoxHeight3 = 9;
    for (int32_t window = 0; window <= 1; ++window)
        for (float zoom : {1.0f, 2.0f}) {
            // The calls below take a window number instead of a zoom or style, so both have to be
            // stored for that window first.
            SETSCREENZOOMVALUE(window, zoom);
            SETDLLTERMINALIDSTRUCTURE(window, terminal);
            const int32_t hScroll = 40, vScroll = 25;
            const PixelBox b = symbolBox(zoom, 2, 1, 2, hScroll, vScroll);
            // The margin has to hold the lines and texts around the cell as well. It also serves
            // plane 0, whose symbol lies 90 pixels up and to the left at zoom 2.
            const int32_t around[4] = {b.left - 200, b.top - 200, b.right + 200, b.bottom + 200};
            const int32_t justTheBox[4] = {b.left, b.top, b.right, b.bottom};
            const int32_t elsewhere[4] = {b.right + 300, b.bottom + 300, b.right + 400, b.bottom + 400};
            for (int32_t plane : {0, 1}) {
                const std::string where = std::to_string(window) + " " + std::to_string(zoom);
                EXPECT_EQ(ISCELLVISIBLE(window, 2, plane, 2, hScroll, vScroll, around), -1) << where;
                EXPECT_EQ(ISENTIRECELLVISIBLE(window, 2, plane, 2, hScroll, vScroll, around), 1) << where;
                EXPECT_EQ(ISCELLVISIBLE(window, 2, plane, 2, hScroll, vScroll, elsewhere), 0) << where;
                EXPECT_EQ(ISENTIRECELLVISIBLE(window, 2, plane, 2, hScroll, vScroll, elsewhere), 0) << where;
            }
            EXPECT_EQ(ISCELLVISIBLE(window, 2, 1, 2, hScroll, vScroll, justTheBox), -1);
            // The line stubs lie outside the symbol box.
            EXPECT_EQ(ISENTIRECELLVISIBLE(window, 2, 1, 2, hScroll, vScroll, justTheBox), 0);
        }
}

TEST_F(SymbolGeometry, TestSpotsOfPresentConnectionPoints)
{
    struct RestoreClasses {
        // The destructor puts the classes back even when the ASSERT below leaves the test early.
        ~RestoreClasses() { setUpSymbolClasses(); }
    } restore;
    // Spot (first 1, second 0, point n) is (5 + n, 105 + n) in the small class data.
    ASSERT_EQ(rw16::testing::loadSmallClassData({0, 1}), 1);
    PackedCell cell{};
    setCellValue(cell, cellfield::kShortBits, 0x01 | 0x10); // points 1 and 3
    setCellValue(cell, cellfield::kRBLine, 0x01);           // point 6
    std::array<uint8_t, kTestSpotRecordSize> record;
    // The fill makes every byte that the call does not write recognisable as 0xEE.
    record.fill(0xEE);
    const int32_t origin[2] = {100, 200};
    GETSYMBOLTESTSPOTS(1, 0, origin, cell.data(), record.data(), 2.0f);
    // The record has 4 bytes in front, then 6 bytes per point: a leading value, x and y of 16 bits
    // each. For point 3 the x is at 4 + 12 + 2 = 18.
    const auto x = [&](int32_t n) { return rw::le::loadI16(record.data() + 4 + 6 * (n - 1) + 2); };
    const auto y = [&](int32_t n) { return rw::le::loadI16(record.data() + 4 + 6 * (n - 1) + 4); };
    // The spot is scaled first and the origin added after: 2 x 6 + 100 = 112, and below 2 x 106 +
    // 200 = 412.
    EXPECT_EQ(x(1), 112);
    EXPECT_EQ(y(1), 412);
    EXPECT_EQ(x(3), 116);
    EXPECT_EQ(x(6), 122);
    EXPECT_EQ(y(6), 422);
    EXPECT_EQ(rw::le::loadU16(record.data() + 4), 0xEEEE); // the entry's first value is left alone
    EXPECT_EQ(rw::le::loadU16(record.data() + 4 + 6 + 2), 0xEEEE); // point 2 absent
    EXPECT_EQ(rw::le::loadU16(record.data()), 0xEEEE);
}

// --- Rotation --------------------------------------------------------------------

rw::SymbolDrawingObjectPacked primitiveOf(int32_t kind, std::array<int16_t, 8> points)
{
    // Byte 0 holds the kind, bytes 4 to 19 four points as pairs of 16-bit numbers, and byte 20
    // starts a 32-bit colour. The colour is a mark that has to come through a rotation unchanged.
    rw::SymbolDrawingObjectPacked p{};
    p[0] = static_cast<uint8_t>(kind);
    for (size_t i = 0; i < points.size(); ++i) rw::le::storeI16(p.data() + 4 + 2 * i, points[i]);
    rw::le::storeI32(p.data() + 20, 0x123456);
    return p;
}

std::array<int16_t, 8> pointsOf(const rw::SymbolDrawingObjectPacked& p)
{
    std::array<int16_t, 8> points{};
    for (size_t i = 0; i < points.size(); ++i) points[i] = rw::le::loadI16(p.data() + 4 + 2 * i);
    return points;
}

TEST(SymbolRotation, TurnsAndMirrorsPerPlaneAndRotationBits)
{
    struct Case {
        int32_t plane, rotation, keepUpright;
        int16_t x, y; // where (10, 5) goes in the 0..30 square
    };
    // Plane 0 first makes a quarter turn, (x, y) to (30 - y, x), so (10, 5) goes to (25, 10). Bit
    // 0x01 then turns by half, 0x04 mirrors top to bottom and 0x08 left to right: with 0x01 the
    // point ends at (5, 20). In plane 0 bit 0x02 leaves the drawing unturned, and so does the
    // keep-upright flag, even with 0x01 set.
    const Case cases[] = {
        {1, 0, 0, 10, 5},   {1, 0x02, 0, 10, 5}, {1, 0x01, 0, 20, 25}, {1, 0x04, 0, 10, 25},
        {1, 0x08, 0, 20, 5}, {0, 0, 0, 25, 10},  {0, 0x01, 0, 5, 20},  {0, 0x04, 0, 25, 20},
        {0, 0x08, 0, 5, 10}, {0, 0x02, 0, 10, 5}, {0, 0x01, 1, 10, 5},
    };
    for (const Case& c : cases) {
        const auto in = primitiveOf(2, {10, 5, 0, 0, 7, 7, 7, 7});
        rw::SymbolDrawingObjectPacked out{};
        ROTATEDRAWDATA(c.plane, out.data(), in.data(), 100, 200, c.rotation, c.keepUpright, 31, 2.0f);
        const auto p = pointsOf(out);
        // Zoom applies to the turned point, and the position (100, 200) is added unscaled.
        EXPECT_EQ(p[0], 100 + 2 * c.x) << c.plane << " " << c.rotation;
        EXPECT_EQ(p[1], 200 + 2 * c.y) << c.plane << " " << c.rotation;
        EXPECT_EQ(p[4], 7); // points 3 and 4 of a line are not placed
        EXPECT_EQ(rw::le::loadI32(out.data() + 20), 0x123456);
    }
}

TEST(SymbolRotation, MirroredArcSwapsItsEndsAndTextKeepsItsPointSize)
{
    const auto arc = primitiveOf(7, {0, 0, 30, 30, 30, 5, 0, 8});
    rw::SymbolDrawingObjectPacked out{};
    ROTATEDRAWDATA(1, out.data(), arc.data(), 0, 0, 0x08, 0, 31, 1.0f);
    // Mirroring takes x to 30 - x, so the ends become (0, 5) and (30, 8). GDI draws an arc from
    // its start to its end in one direction, and a mirror image reverses it; swapping the ends
    // keeps the curve on the proper side.
    EXPECT_EQ(pointsOf(out), (std::array<int16_t, 8>{30, 0, 0, 30, 30, 8, 0, 5}));

    const auto text = primitiveOf(10, {2, 3, 20, 12, 0, 10, 0, 0});
    ROTATEDRAWDATA(1, out.data(), text.data(), 0, 0, 0, 0, 31, 2.0f);
    // The corners double, but the 10 in the third point is a point size and stays, since the text
    // is scaled when it is drawn.
    EXPECT_EQ(pointsOf(out), (std::array<int16_t, 8>{4, 6, 40, 24, 0, 10, 0, 0}));

    // Scaling rounds halves to even: 1.5 x 5 = 7.5 -> 8, 1.5 x 3 = 4.5 -> 4.
    const auto line = primitiveOf(2, {5, 3, 0, 0, 0, 0, 0, 0});
    ROTATEDRAWDATA(1, out.data(), line.data(), 0, 0, 0, 0, 31, 1.5f);
    EXPECT_EQ(pointsOf(out)[0], 8);
    EXPECT_EQ(pointsOf(out)[1], 4);
}

TEST(SymbolRotation, PolygonStopsAtTheFirstNegativePoint)
{
    int32_t points[20] = {10, 5, 0, 30, -1, 4, 9, 9};
    ROTATEPOINTARRAY(0, points, 3, 1, 2, 0, 0, 31, 1.0);
    // The first point turns to (25, 10) and the second to (0, 0); the position (1, 2) is then
    // added to each.
    EXPECT_EQ((std::array{points[0], points[1], points[2], points[3]}), (std::array{26, 12, 1, 2}));
    // The -1 ends the list, so that pair and those behind it stay as they were.
    EXPECT_EQ((std::array{points[4], points[5], points[6], points[7]}), (std::array{-1, 4, 9, 9}));
}

TEST(SymbolValues, ClassIdsAndPackedTexts)
{
    struct Case {
        int32_t number, major, minor;
    };
    // The number splits into hundreds and remainder. For -123 the sign stays with the major part,
    // and the minor part comes out as 23, not the -23 that the % operator would give.
    for (const Case& c : {Case{1503, 15, 3}, Case{7, 0, 7}, Case{42, 0, 42}, Case{100, 1, 0}, Case{-123, -1, 23}}) {
        EXPECT_EQ(GETCLASSMAJORID(c.number), c.major) << c.number;
        EXPECT_EQ(GETCLASSMINORID(c.number), c.minor) << c.number;
    }
    // The characters lie from the lowest byte up, with no length stored.
    EXPECT_EQ(unpackSymbolText(65 | 66 << 8 | 67 << 16), "ABC");
    EXPECT_EQ(unpackSymbolText(66 | 66 << 8 | 65 << 24), "BB"); // the zero byte ends the text
    EXPECT_EQ(unpackSymbolText(0), "");
    // The top byte makes the number negative, and it must still come out as the single character
    // E9.
    EXPECT_EQ(unpackSymbolText(int32_t(0xE9414243)), "CBA\xE9");

    char buffer[6] = "     ";
    GETSTRINGFROMLONGASCIICODE(65 | 66 << 8, buffer);
    // Just the two characters are written and no ending zero, so the caller's blanks remain behind
    // them.
    EXPECT_STREQ(buffer, "AB   ");
    // Four characters and the ending zero need five bytes. The x marks show that the zero is
    // written by the call.
    char zbuffer[5] = {'x', 'x', 'x', 'x', 'x'};
    GETASCIIZSTRINGFROMLONGASCIICODE(65 | 66 << 8 | 67 << 16 | 68 << 24, zbuffer);
    EXPECT_EQ(std::string(zbuffer, 4), "ABCD");
    EXPECT_EQ(zbuffer[4], '\0');
}

} // namespace
