/*
 * Checks the arithmetic that turns symbol size, line lengths, text styles and zoom into cell
 * pitches, margins, symbol boxes and diagram sizes. The state is shared by the engine: entries 0
 * and 1 are windows with their own zoom, entry 2 is the 100 % reference they are scaled from.
 * Tests set the reference values first and then call a setter that recomputes the records, since a
 * changed style or size does not show in a record before that. Halves round to the even neighbour
 * throughout.
 */
#include "engine/display/crossover_options.h"
#include "engine/display/symbol_box.h"
#include "engine/rw16.h"
#include "tests/engine/display/display_test_support.h"

#include <gtest/gtest.h>

using namespace rw16;
using namespace display_test;

namespace {

class ZoomGeometry : public DisplayStateTest {
protected:
    void SetUp() override
    {
        clearTextStyles();
        // A symbol of 31 with a line of 30 on both sides gives the cell width 91; with lines of 20
        // the height is 71. The last two calls of SetUp depend on these sizes, so they come after
        // them.
        setReferenceSymbolSize(31, 30, 20);
        setDiagramSize(10, 5);
        SETSCREENZOOMVALUE(0, 1.0f);
        SETSCREENZOOMVALUE(1, 1.0f);
        SETDISPLAYSTRUCTURE(2, 0);
    }
};

// Reads into a zeroed record, so a field that is not filled in shows as 0.
rw::DisplayRecord displayOf(int32_t entry)
{
    rw::DisplayRecord record{};
    GETDLLDISPLAYSTRUCTURE(record, entry);
    return record;
}

} // namespace

TEST_F(ZoomGeometry, CellPitchRoundsHalvesToEven)
{
    struct Case {
        float zoom;
        int32_t cellX;
        int32_t cellY;
    };
    // 91 * 0.5 = 45.5 goes up to 46, while 91 * 1.5 = 136.5 goes down to 136; the heights 35.5 and
    // 106.5 go to 36 and 106 in the same way. Zoom 0 still gives a pitch of 2.
    for (const Case c : {Case{0.5f, 46, 36}, Case{1.5f, 136, 106}, Case{1.0f, 91, 71}, Case{0.0f, 2, 2}}) {
        SETSCREENZOOMVALUE(0, c.zoom);
        EXPECT_EQ(GETDISPLAYCELLSIZEX(0), c.cellX) << c.zoom;
        EXPECT_EQ(GETDISPLAYCELLSIZEY(0), c.cellY) << c.zoom;
    }
    EXPECT_EQ(GETDISPLAYCELLSIZEX(2), 91); // the reference does not follow a window
}

TEST_F(ZoomGeometry, DisplayRecordFromTerminalStyleAndDiagramSize)
{
    rw::FONTOPTIONS terminal{};
    terminal.BoxLeft0 = -10;
    terminal.BoxHeight2 = 40;
    terminal.BoxTop2 = 5;
    SETDLLTERMINALIDZOOM100STRUCTURE(terminal);
    // SetUp computed the reference without a terminal style, so it is computed again now that one
    // is set.
    SETDISPLAYSTRUCTURE(2, 0);
    const rw::DisplayRecord reference = displayOf(2);
    // A box starting at -10 reaches 10 to the left of the symbol, and that becomes the margin.
    EXPECT_EQ(reference.LeftMargin, 10);
    EXPECT_EQ(reference.LowerMargin, 14);             // 40 + 5 - 31
    EXPECT_EQ(reference.TotalSizeX, 5 * 90 + 10 + 15); // five columns of 91 sharing a seam, half a box
    EXPECT_EQ(reference.TotalSizeY, 10 * 70 + 14 + 15);

    // The totals are the reference ones times the zoom: 475 * 0.5 = 237.5 and 729 * 0.5 = 364.5.
    SETSCREENZOOMVALUE(0, 0.5f);
    const rw::DisplayRecord half = displayOf(0);
    EXPECT_EQ(half.LeftMargin, 5);
    EXPECT_EQ(half.LowerMargin, 7);
    EXPECT_EQ(half.TotalSizeX, 238); // round(237.5)
    EXPECT_EQ(half.TotalSizeY, 364); // round(364.5)
    EXPECT_EQ(half.UpperMargin, 0);
    EXPECT_EQ(half.RightMargin, 0);
    EXPECT_EQ(half.OverlapSize, 0);

    SETDISPLAYSTRUCTURE(0, 1); // copies the half-size record into the reference
    EXPECT_EQ(displayOf(2).CellSizeX, 46);
}

TEST_F(ZoomGeometry, ZoomChangeRescalesWindowAndReturnsPreviousZoom)
{
    rw::FONTOPTIONS description{};
    description.FontSize = 10.0f;
    description.BoxLeft0 = 7;
    description.Reserved20 = 5;
    description.Reserved21 = 3;
    description.LineHeight = 13;
    SETDLLDESCRIPTIONZOOM100STRUCTURE(description);

    // A value to be overwritten: the zoom change has to put the crossover box back to 15.
    crossoverOptions()[1] = 9;
    EXPECT_EQ(SETSCREENZOOMVALUE(1, 1.5f), 1.0f);
    // The second step shows that scaling starts from the 100 % style and not from the last result:
    // the font of 10 becomes 20 below, where compounding would give 10 * 1.5 * 2 = 30.
    EXPECT_EQ(SETSCREENZOOMVALUE(1, 2.0f), 1.5f);
    EXPECT_EQ(GETSCREENZOOMVALUE(1), 2.0f);
    EXPECT_EQ(GETXOVERBOXSIZE(1), 15);

    rw::FONTOPTIONS zoomed{};
    GETDLLDESCRIPTIONSTRUCTURE(1, zoomed);
    EXPECT_EQ(zoomed.FontSize, 20.0f);
    EXPECT_EQ(zoomed.Reserved20, 10);
    EXPECT_EQ(zoomed.LineHeight, 26);
    EXPECT_EQ(zoomed.BoxLeft0, 0); // text boxes keep what the window had

    EXPECT_EQ(GETSYMBOLSIZE(1), 62);
    EXPECT_EQ(GETSYMBOLHORIZLINE(1), 60);
    EXPECT_EQ(GETSYMBOLVERTLINE(1), 40);
    EXPECT_EQ(GETDISPLAYCELLSIZEX(1), 182);
    EXPECT_EQ(GETDISPLAYCELLSIZEX(0), 91); // window 0 recomputed, unchanged

    // Entry 2 refuses the change and returns 0 in place of a previous zoom.
    EXPECT_EQ(SETSCREENZOOMVALUE(2, 3.0f), 0.0f); // the reference stays at 100 %
    EXPECT_EQ(GETSCREENZOOMVALUE(2), 1.0f);
}

TEST_F(ZoomGeometry, ZoomStepsAndCrossoverBox)
{
    rw::FONTOPTIONS target{};
    target.BoxWidth0 = 44;
    rw::FONTOPTIONS source{};
    source.FontSize = 8.25f;
    source.Reserved20 = 5; // 2.5 rounds to 2
    source.Reserved21 = 7; // 3.5 rounds to 4
    ZOOMTEXTBOXSTRUCTURE(target, source, 0.5f);
    EXPECT_EQ(target.FontSize, 4.125f);
    EXPECT_EQ(target.Reserved20, 2);
    EXPECT_EQ(target.Reserved21, 4);
    // The target keeps its own box width; only the font and spacing values come from the source.
    EXPECT_EQ(target.BoxWidth0, 44);

    for (const float zoom : {0.1f, 1.0f, 7.5f}) {
        // Set to 3 before each zoom, so that the 15 must come from the call.
        crossoverOptions()[0] = 3;
        ZOOMXOVERSTRUCTURE(0, zoom);
        EXPECT_EQ(GETXOVERBOXSIZE(0), 15) << zoom;
    }

    EXPECT_EQ(ZOOMINDRAWINGOBJECTXY(5, 1.5f), 8); // 7.5 rounds to 8
    SETSCREENZOOMVALUE(0, 2.0f);
    // Zooming out divides, 5 / 2 = 2.5, which is why a zoom of 0 has to count as 1 below.
    EXPECT_EQ(ZOOMOUTVALUE(0, 5), 2); // 2.5 rounds to 2
    SETSCREENZOOMVALUE(0, 0.0f);
    EXPECT_EQ(ZOOMOUTVALUE(0, 5), 5); // a zoom of 0 counts as 1
    EXPECT_EQ(ZOOMOUTVALUE(9, 5), 5);
}

TEST_F(ZoomGeometry, SizeLimits)
{
    setReferenceSymbolSize(31, 30, 30);
    setReferenceDisplay(91, 91);
    // A pitch of 91 advances by 90, as neighbours share a seam. 31277 / 90 is 347.5 and 31270 / 90
    // is 347.4, both cut to 347. An argument of 0 takes the pitch from the reference display.
    EXPECT_EQ(GETMAXCOLS(0), 347); // round(31292.48 - 15) \ 90
    EXPECT_EQ(GETMAXCOLS(91), 347);
    EXPECT_EQ(GETMAXRUNGS(0), 347); // round(31292.48 - 22) \ 90
    EXPECT_EQ(GETMAXCOLS(1), 0);    // a pitch of 1 advances by nothing
    EXPECT_EQ(GETMAXRUNGS(1), 0);
    setReferenceDisplay(1, 0);
    EXPECT_EQ(GETMAXCOLS(0), 0);
    EXPECT_EQ(GETMAXRUNGS(-4), 0);

    setReferenceDisplay(91, 91, 10);
    // Lines of 30 give the pitch 30 + 31 + 30 = 91, so again 90 per cell. The margin of 10 enters
    // the width only.
    EXPECT_EQ(GETTOTALSIZEXFROMCONNECTINGLINESIZE(30), 5 * 90 + 10 + 15 + 1);
    EXPECT_EQ(GETTOTALSIZEYFROMCONNECTINGLINESIZE(30), 10 * 90 + 22);
}

TEST_F(ZoomGeometry, SymbolBoxes)
{
    setReferenceSymbolSize(31, 30, 30);
    setReferenceDisplay(91, 91);
    struct Case {
        int32_t rung, plane, column;
        PixelBox box;
    };
    // Left is (column - 1) * 90 and top is (rung - 1) * 90 + 30; plane 1 adds 45 to both. Right
    // and bottom lie 30 further, inclusive.
    const Case cases[] = {{1, 0, 1, {0, 30, 30, 60}}, {1, 1, 1, {45, 75, 75, 105}}, {2, 0, 2, {90, 120, 120, 150}}};
    for (const Case& c : cases) {
        int32_t box[4] = {};
        GETSYMBOLBOXXY(1.0f, c.rung, c.plane, c.column, box, 0, 0);
        EXPECT_EQ(box[0], c.box.left) << c.rung << c.plane << c.column;
        EXPECT_EQ(box[1], c.box.top);
        EXPECT_EQ(box[2], c.box.right);
        EXPECT_EQ(box[3], c.box.bottom);
    }
    int32_t scrolled[4] = {};
    // Scrolling is subtracted after zooming: 45 * 2 - 10 = 80 and 75 * 2 - 20 = 130.
    GETSYMBOLBOXXY(2.0f, 1, 1, 1, scrolled, 10, 20);
    EXPECT_EQ(scrolled[0], 80);
    EXPECT_EQ(scrolled[1], 130);
    EXPECT_EQ(GETSYMBOLRC(1.0f, 1, 1), 75);
    EXPECT_EQ(GETSYMBOLLR(1.0f, 1, 0), 60);
}

TEST_F(ZoomGeometry, DiagramTotalSizeUpToACell)
{
    setReferenceSymbolSize(31, 30, 30);
    setReferenceDisplay(91, 91);
    rw::FONTOPTIONS wire{};
    wire.BoxHeight2 = 40;
    wire.BoxTop2 = 1; // 40 + 1 - 31 = 10 below the plane-1 box
    wire.BoxLeft1 = 20;
    wire.BoxWidth1 = 25; // 20 + 25 - 31 = 14 right of a plane-0 box
    SETDLLWIREIDZOOM100STRUCTURE(wire);

    // What follows the box depends on the plane. Downwards, plane 0 adds the line of 30 and plane
    // 1 the text overhang of 10; to the right it is the other way round, with an overhang of 14.
    EXPECT_EQ(GETDIAGRAMTOTALSIZEY(1.0f, 2, 0), 120 + 30 + 30);  // top 120, box, stub
    EXPECT_EQ(GETDIAGRAMTOTALSIZEY(1.0f, 1, 1), 75 + 30 + 10);
    EXPECT_EQ(GETDIAGRAMTOTALSIZEY(0.5f, 1, 1), 58);            // round(57.5)
    EXPECT_EQ(GETDIAGRAMTOTALSIZEX(1.0f, 1, 1), 45 + 30 + 30);
    EXPECT_EQ(GETDIAGRAMTOTALSIZEX(1.0f, 2, 0), 90 + 30 + 14);

    // Rung 0 measures to the last used rung: none in an empty diagram (rung 0, plane 0).
    SIZELADINDEXARRAY(10, 5);
    EXPECT_EQ(GETDIAGRAMTOTALSIZEY(1.0f, 0, 1), GETDIAGRAMTOTALSIZEY(1.0f, 0, 0));
    // Rung 0 puts the top at -90 + 30 = -60, so an empty diagram measures 0 whatever plane is
    // passed.
    EXPECT_EQ(GETDIAGRAMTOTALSIZEY(1.0f, 0, 1), -60 + 30 + 30);
    // A single line makes rung 3 and column 2, both in plane 1, the last ones used.
    SETLADINDEXLTLINE(3, 1, 2, 1);
    EXPECT_EQ(GETDIAGRAMTOTALSIZEY(1.0f, 0, 0), GETDIAGRAMTOTALSIZEY(1.0f, 3, 1));
    EXPECT_EQ(GETDIAGRAMTOTALSIZEX(1.0f, 0, 0), GETDIAGRAMTOTALSIZEX(1.0f, 2, 1));
    SIZELADINDEXARRAY(0, 0);
}
