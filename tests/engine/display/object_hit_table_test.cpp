// The pixel probe's answers over a grid of window points, at zoom 1 and at
// zoom 2 scrolled, on a layer of every kind of object anchored to cells: the
// table was recorded from the probe that drew every object whole, so a
// faster probe must answer the same object at every point.

#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/engine/display/drawing_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The set-up fills this display entry and then anchors the objects with it, so both calls must use
// the same number.
constexpr int32_t kHitTableEntry = 2; // the 100 % reference the anchors are built at
// A pen of 9 reaches 4 window pixels to each side of an edge. The text box's left edge at x = 40
// therefore answers at 38 and at 44 in the zoom 1 table, where the points are 6 apart, but in only
// one column at zoom 2, where they are 12 apart.
constexpr int32_t kHitTablePen = 9;   // the pen width the poll probes with
// At a step of 6 the last point is 2 + 52 * 6 = 314, just past the layer's far edge at 310, so the
// grid covers all the objects.
constexpr int kHitTablePoints = 53;

rw::DRAWINGOBJECT hitTableObject(int32_t type, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width = 1,
                                 int32_t style = 0)
{
    rw::DRAWINGOBJECT o = drawing_test::object(type, x1, y1, x2, y2);
    o.LineWidth = width;
    o.LineStyle = style;
    return o;
}

// Works on a copy and writes all four parameters, so those the caller leaves out become 0. The
// rounded rectangles pass a single value. The arc passes two points, (100, 245) and (60, 200), the
// right and top middles of its box, and the tables show it as the upper right quarter.
rw::DRAWINGOBJECT hitTableParams(rw::DRAWINGOBJECT o, int32_t p1, int32_t p2 = 0, int32_t p3 = 0, int32_t p4 = 0)
{
    o.Param1 = p1;
    o.Param2 = p2;
    o.Param3 = p3;
    o.Param4 = p4;
    return o;
}

rw::DRAWINGOBJECT hitTablePolyline()
{
    rw::DRAWINGOBJECT o = hitTableObject(rw16::kPolylineObject, 0, 0, 0, 0, 2);
    // Four points in use, then -1 for the six unused pairs. The list needs all twenty numbers, and
    // the call packs it into the object's coordinates and parameters, replacing the zeros given
    // above.
    const int32_t points[] = {150, 240, 210, 260, 180, 300, 140, 290, -1, -1,
                              -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1,  -1, -1};
    FILLPOLYLINEINTEGERSFROMPOINTARRAY(points, o.X1, o.Y1, o.X2, o.Y2, o.Param1, o.Param2, o.Param3, o.Param4);
    return o;
}

// Every kind of object, overlapping, bottom first; the last is a group container.
std::vector<rw::DRAWINGOBJECT> hitTableLayer()
{
    using namespace rw16;
    // Being last, the container lies over everything, yet the probe must pass through it. A point
    // such as (308, 308) is within its 310 pixels and still has to answer nothing, and no 'p'
    // occurs in either table.
    rw::DRAWINGOBJECT container = hitTableObject(kRectangleObject, 0, 0, 310, 310);
    container.Status = kObjectGroupContainer;
    // The place in this list is the object's number and so its letter: the filled rectangle is
    // fourth and shows as d and D, the filled box is twelfth and shows as l and L. Moving or
    // inserting an entry changes the letters throughout both tables, as well as which object
    // covers which.
    return {
        hitTableObject(kRectangleObject, 20, 20, 290, 200),                    // a frame
        hitTableObject(kTextBoxObject, 40, 40, 140, 90),                       // a text box
        hitTableObject(kLineObject, 30, 250, 280, 150, 2),                      // a slanted line
        hitTableObject(kFilledRectangleObject, 160, 60, 230, 120),
        hitTableObject(kEllipseObject, 60, 120, 200, 220, 3),
        hitTableObject(kFilledEllipseObject, 200, 200, 280, 290),
        hitTableParams(hitTableObject(kRoundedRectangleObject, 100, 230, 190, 300), 12),
        hitTableParams(hitTableObject(kFilledRoundedRectangleObject, 230, 30, 300, 100), 10),
        hitTableParams(hitTableObject(kArcObject, 20, 200, 100, 290), 100, 245, 60, 200),
        hitTableParams(hitTableObject(kChordObject, 150, 150, 220, 210), 220, 180, 150, 150),
        hitTableObject(kPointObject, 250, 250, 250, 250),
        hitTableObject(kFilledBoxObject, 10, 10, 50, 50, 1, 2),                // dashed outline
        hitTableObject(kCircleObject, 110, 95, 150, 135, 5),
        hitTablePolyline(),
        hitTableObject(kTextBoxObject, 265, 265, 300, 300),                     // a small one, on top
        container,
    };
}

// One character per point: '.' nothing, 'a'.. the stroke of object 1.., 'A'.. inside object 1...
char hitCode(int32_t hit)
{
    // Zero has to be handled first, because the formula below would turn it into the character
    // after 'A'.
    if (hit == 0) return '.';
    // Both signs start their alphabet at object 1: a hit of 12 gives 'a' + 11 = 'l', and -12 gives
    // 'A' + 12 - 1 = 'L'. Sixteen objects end at 'p', well within the 26 letters.
    return hit > 0 ? static_cast<char>('a' + hit - 1) : static_cast<char>('A' - hit - 1);
}

// Builds the layer afresh for each test with zoom 1 in force, so a test that wants another zoom
// sets it only after the objects are anchored.
class ObjectHitTable : public display_test::DisplayStateTest {
protected:
    void SetUp() override
    {
        display_test::clearTextStyles();
        display_test::setReferenceSymbolSize(31, 11, 11);
        display_test::setDiagramSize(6, 6);
        SETDISPLAYSTRUCTURE(kHitTableEntry, 0);
        // The object coordinates are pixels at 100 %, so the zoom has to be 1 before they are
        // turned into cell anchors.
        SETSCREENZOOMVALUE(0, 1.0f);
        const std::vector<rw::DRAWINGOBJECT> layer = hitTableLayer();
        // The array gets its size before any object is stored; objects are numbered from 1, hence
        // the + 1 in the loop.
        SIZEDRAWINGOBJECTARRAY(0, static_cast<int32_t>(layer.size()));
        for (size_t i = 0; i < layer.size(); ++i) {
            // The list is const, so the call is given a copy that it may write to.
            rw::DRAWINGOBJECT o = layer[i];
            ACCESSDRAWINGOBJECTSTRUCTURE(1, 0, static_cast<int32_t>(i) + 1, o);
        }
        // Runs after the loop because it derives the cell anchors from the pixel coordinates of
        // the objects stored by then. The zoom 2 test depends on these anchors to place the
        // objects at the new scale.
        SETALLDRAWINGOBJECTGRIDREFERENCEVALUES(kHitTableEntry);
    }
    void TearDown() override
    {
        // The objects are dropped while the base class's state is still in place, so that no later
        // test finds this layer in diagram 0.
        SIZEDRAWINGOBJECTARRAY(0, 0);
        DisplayStateTest::TearDown();
    }

    // The probe's answers over a grid of window points `step` apart, a row of text a grid row.
    static std::vector<std::string> answers(int step, int32_t hs, int32_t vs)
    {
        // One pixel is enough for the canvas: the answers are the returned numbers, and nothing is
        // read from the image.
        gdi_test::MemoryCanvas probe(1, 1);
        std::vector<std::string> rows;
        // The outer loop runs down and the inner one across, so a string is one horizontal line of
        // points. At step 6, column 3 of row 9 is the window point (20, 56), on the frame's left
        // edge.
        for (int j = 0; j < kHitTablePoints; ++j) {
            std::string row;
            for (int i = 0; i < kHitTablePoints; ++i)
                row += hitCode(GETDRAWINGOBJECTINDEX(0, probe.dc, 2 + i * step, 2 + j * step, hs, vs, 1.0f,
                                                     kHitTablePen));
            rows.push_back(row);
        }
        return rows;
    }
};

void expectHitRows(const std::vector<std::string>& got, const std::vector<std::string>& recorded)
{
    // The sizes must agree before the loop indexes both lists. A failed assertion leaves only this
    // function, and the rows are compared one by one so that a failure names the row and shows
    // both strings.
    ASSERT_EQ(got.size(), recorded.size());
    for (size_t j = 0; j < got.size(); ++j) EXPECT_EQ(got[j], recorded[j]) << "grid row " << j;
}

TEST_F(ObjectHitTable, AtZoom1)
{
    // Capitals occur only for shapes that count as filled. The frame, the ellipse, the circle and
    // the plain rounded rectangle answer on their strokes alone, so objects below them, or a dot,
    // show through. Where shapes overlap the later one wins: the filled box hides the frame's top
    // left corner.
    const std::vector<std::string> recorded = {
        "..nn.................................................",
        ".lnnlllll............................................",
        ".lnnnllll............................................",
        ".nnnLLLLlaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa....",
        ".nnLLLLLl..............................hhhhhhhhhhh...",
        ".llLLLLLl.............................hhhhhhhhhhhhh..",
        ".llLLLLLlbbbbbbbbbbbbbbb..............hHHHHHHHHHHhh..",
        ".llLLLLLlbbbbbbbbbbbbbbb..............hHHHHHHHHHHhh..",
        ".llllllllBBBBBBBBBBBBBBb..............hHHHHHHHHHHhh..",
        "...a..bbBBBBBBBBBBBBBBBb..ddddddddddddhHHHHHHHHHHhh..",
        "...a..bbBBBBBBBBBBBBBBBb..ddddddddddddhHHHHHHHHHHhh..",
        "...a..bbBBBBBBBBBBBBBBBb..ddDDDDDDDDDDhHHHHHHHHHHhh..",
        "...a..bbBBBBBBBBBBBBBBBb..ddDDDDDDDDDDhHHHHHHHHHHhh..",
        "...a..bbBBBBBBBBBBBBBBBb..ddDDDDDDDDDDhHHHHHHHHHHhh..",
        "...a..bbbbbbbbbbbbbbbbbb..ddDDDDDDDDDDhHHHHHHHHHHhh..",
        "...a..bbbbbbbbbbbbbbmmmb..ddDDDDDDDDDDhHHHHHHHHHHhh..",
        "...a...............mmmmmm.ddDDDDDDDDDDhhhhhhhhhhhhh..",
        "...a..............mm....mmddDDDDDDDDDDdhhhhhhhhhhh...",
        "...a..............m.....mmddDDDDDDDDDDd.........a....",
        "...a..............m.eeeemmddddddddddddd.........a....",
        "...a............eemmeeeemmeeddddddddddd.........a....",
        "...a..........eeeemmm..mm.eeee..................a....",
        "...a........eee....mmmmm....eee.................a....",
        "...a.......eee................ee................a....",
        "...a.......ee..................ee.............c.a....",
        "...a......ee.................JJJJe..........cccca....",
        "...a......e................JJJJJJJJ......ccccc..a....",
        "...a.....ee...................JJJJJJ...cccc.....a....",
        "...a.....ee.....................jJJJccccc.......a....",
        "...a.....ee......................ecjJc..........a....",
        "...a......e....................ceecc............a....",
        "...a......ee.................cccee..............a....",
        "...a.......ee.............cccccee...............a....",
        "...aaaaaaaieeeaaaaaaaaaaccccaaeeaaaaaffffffaaaaaa....",
        "............eie......ccccc..eee.....fffFFFfff........",
        "..............eeee.cccc...eeee.....ffFFFFFFFff.......",
        "...............ieeeeeeeeeeee......ffFFFFFFFFFf.......",
        "..............cccc..eeee.........ffFFFFFFFFFFff......",
        "...........ccccciggggggggggggggg.ffFFFFFFFFFFFf......",
        ".........cccc...gg.............ggfFFFFFFFFFFFFff.....",
        "......ccccc.....gg.............ggfFFFFFFFFFFFFff.....",
        "....cccc........gg.............ggfFFFFFFFFFFFFff.....",
        ".....c..........gg.............ggfFFFFFFFFFFFFff.....",
        "................gg.............ggffFFFFFFFFFFFf......",
        "................gg.............ggffFFFFFFFFFooooooo..",
        "................gg.............gg.ffFFFFFFFFoOOOOoo..",
        "................gg.............gg..ffFFFFFFFoOOOOoo..",
        "................gg.............gg...fffFFFffoOOOOoo..",
        "................gg.............gg....ffffff.oOOOOoo..",
        "................ggggggggggggggggg...........ooooooo..",
        ".................ggggggggggggggg............ooooooo..",
        ".....................................................",
        ".....................................................",
    };
    expectHitRows(answers(6, 0, 0), recorded);
}

TEST_F(ObjectHitTable, AtZoom2Scrolled)
{
    // Only the stored screen zoom changes here; the factor of 1.0 in the probe call stays as it
    // is.
    SETSCREENZOOMVALUE(0, 2.0f);
    // The scroll is in zoomed pixels, so column i and row j stand for the diagram pixel (16 + 6i,
    // 10 + 6j). The point object at (250, 250) is met exactly at column 39 of row 40, the single
    // k. The zoom 1 grid passes it at 248 and 254 and shows no k, since the pen does not widen a
    // point that far.
    const std::vector<std::string> recorded = {
        "lllllll..............................................",
        "LLLLLLl..............................................",
        "LLLLLLlaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa......",
        "LLLLLLl.............................hhhhhhhhhhhh.....",
        "LLLLLLl.............................hHHHHHHHHHHh.....",
        "LLLLLLlbbbbbbbbbbbbbbb..............hHHHHHHHHHHh.....",
        "LLLLLLlBBBBBBBBBBBBBBb..............hHHHHHHHHHHh.....",
        "llllllBBBBBBBBBBBBBBBb..............hHHHHHHHHHHh.....",
        ".a..bBBBBBBBBBBBBBBBBb..ddddddddddddhHHHHHHHHHHh.....",
        ".a..bBBBBBBBBBBBBBBBBb..dDDDDDDDDDDDhHHHHHHHHHHh.....",
        ".a..bBBBBBBBBBBBBBBBBb..dDDDDDDDDDDDhHHHHHHHHHHh.....",
        ".a..bBBBBBBBBBBBBBBBBb..dDDDDDDDDDDDhHHHHHHHHHHh.....",
        ".a..bBBBBBBBBBBBBBBBBb..dDDDDDDDDDDDhHHHHHHHHHHh.....",
        ".a..bbbbbbbbbbbbbbbbbb..dDDDDDDDDDDDhHHHHHHHHHHh.....",
        ".a................mmm...dDDDDDDDDDDDhHHHHHHHHHHh.....",
        ".a...............m...m..dDDDDDDDDDDDhhhhhhhhhhhh.....",
        ".a..............m.....m.dDDDDDDDDDDDd.........a......",
        ".a..............m.....m.dDDDDDDDDDDDd.........a......",
        ".a..............m.eee.m.ddddddddddddd.........a......",
        ".a............eem.....mee.....................a......",
        ".a..........e....m...m....e...................a......",
        ".a........ee......mmm......ee.................a......",
        ".a.......e...................e................a......",
        ".a.......e...................e..............c.a......",
        ".a......e.....................e...........cc..a......",
        ".a.....................................cc.....a......",
        ".a.....e.......................e.....cc.......a......",
        ".a.....e.......................e..cc..........a......",
        ".a..............................cc............a......",
        ".a......e....................ce...............a......",
        ".a......e..................cc.e...............a......",
        ".a.......e..............cc...e................a......",
        ".aaaaaaaaaeaaaaaaaaaaaccaaaaeaaaaaaffffffaaaaa.......",
        "...........ee......cc.....ee.....ffFFFFFFf...........",
        ".............ee..cc.....ee......ffFFFFFFFFf..........",
        "..............cceeeeeee.........fFFFFFFFFFFf.........",
        "............cc.................fFFFFFFFFFFFf.........",
        ".........cc...gggggggggggggggg.fFFFFFFFFFFFFf........",
        ".......cc.....g..............g.fFFFFFFFFFFFFf........",
        "....cc........g..............g.fFFFFFFFFFFFFf........",
        "..cc..........g..............g.fFFFFFFFkFFFFf........",
        "..............g..............g.fFFFFFFFFFFFFf........",
        "..............g..............g.fFFFFFFFFFFFF.........",
        "..............g..............g..fFFFFFFFFFOOOOOo.....",
        "..............g..............g..fFFFFFFFFFOOOOOo.....",
        "..............g..............g...fFFFFFFFfOOOOOo.....",
        "..............g..............g....ffFFFFf.OOOOOo.....",
        "..............g..............g.......ff...OOOOOo.....",
        "..............gggggggggggggggg............oooooo.....",
        ".....................................................",
        ".....................................................",
        ".....................................................",
        ".....................................................",
    };
    // A step of 12 at zoom 2 keeps the samples 6 diagram pixels apart as at zoom 1, while the
    // scroll moves them to other positions on the shapes.
    expectHitRows(answers(12, 30, 18), recorded);
}

} // namespace
