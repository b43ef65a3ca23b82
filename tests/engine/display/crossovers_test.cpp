/*
 * Paints crossover marks onto memory canvases and compares the pixels. The first two tests call
 * the drawing routines directly with a fixed box; the CellCrossovers tests lay out a small
 * diagram, set option bytes and paint through DISPLAYDRAWXOVERS. Styles, the outline flag,
 * permissions and the power switch are global state that the paint call reads, so they must be set
 * before it.
 */
#include "engine/display/crossovers.h"

#include "engine/display/crossover_options.h"
#include "engine/display/symbol_geometry.h"
#include "tests/engine/display/overlay_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

using namespace rw16;
using namespace overlay_test;
using gdi_test::MemoryCanvas;

namespace {

// One mark in a 15-pixel box at (10, 10), horizontal wire red, vertical blue.
std::string markRow(int32_t style, float zoom, int row)
{
    MemoryCanvas canvas(40, 40);
    DRAWXOVER(zoom, canvas.dc, style, std::array<int32_t, 4>{10, 10, 24, 24}.data(), kRed, kBlue, kWhite);
    // The 19 characters stand for x = 8 to 26, so the box from 10 to 24 takes characters 2 to 16
    // and the centre x = 17 is character 9.
    return canvas.row(row, 8, 26);
}

TEST(CrossoverMarks, EachStyleDrawsItsWires)
{
    // The horizontal centre line (y = 17) of each style at zoom 1.
    EXPECT_EQ(markRow(kCrossingPlain, 1.0f, 17), "...#############...") << "from one zoom unit inside";
    EXPECT_EQ(markRow(kCrossingDot, 1.0f, 17), "..##############...");
    EXPECT_EQ(markRow(kHorizontalGap, 1.0f, 17), "...#####.#.#####...") << "from 2 pixels either side";
    EXPECT_EQ(markRow(kHorizontalGap, 3.0f, 17), "...#####.#.#####...") << "the gap is not zoomed";
    // Hops: the horizontal wire leaves its line 4 zoom units before the vertical one.
    EXPECT_EQ(markRow(kHorizontalHops, 1.0f, 17), "...###...#...###...");
    EXPECT_EQ(markRow(kHorizontalHops, 1.0f, 13), ".....###.#.###.....");
    // A dot alone does not clear the box.
    MemoryCanvas canvas(40, 40);
    // Green is a colour that no mark here uses, and (11, 11) lies in the box but off both wires,
    // so it tells whether the box was cleared.
    canvas.fill(gdi::RGB(0, 255, 0));
    DRAWXOVER(1.0f, canvas.dc, kDotOnly, std::array<int32_t, 4>{10, 10, 24, 24}.data(), kRed, kRed, kWhite);
    EXPECT_EQ(canvas.at(11, 11), gdi::RGB(0, 255, 0));
    EXPECT_EQ(canvas.at(17, 17), gdi::RGB(255, 0, 0));
    DRAWXOVER(1.0f, canvas.dc, kCrossingPlain, std::array<int32_t, 4>{10, 10, 24, 24}.data(), kRed, kBlue, kWhite);
    EXPECT_EQ(canvas.at(11, 11), gdi::RGB(255, 255, 255)) << "other styles clear it first";
    // Three pixels below the crossing only the vertical wire can colour this point.
    EXPECT_EQ(canvas.at(17, 20), gdi::RGB(255, 0, 0)) << "style 0 draws both wires in the horizontal colour";
}

TEST(CrossoverMarks, TheBoxLeavesTheMiddleOfEachSideOpen)
{
    MemoryCanvas canvas(40, 40);
    SETDLLSCHEMEINFO(0, overlayScheme().data());
    DRAWXOVERBOX(1.0f, canvas.dc, std::array<int32_t, 4>{10, 10, 24, 24}.data(), 4);
    // Seven pixels, one open, seven more: the open one is x = 17, where a wire would pass through
    // the side.
    EXPECT_EQ(canvas.row(10, 10, 24), "#######.#######");
    EXPECT_EQ(canvas.column(24, 10, 24), "#######.#######");
    EXPECT_EQ(canvas.at(11, 10), gdi::RGB(0, 0, 255)) << "base colour 4 of the screen scheme";
    setUpConfiguration();
}

// A crossing where the wires of rung 1 and column 3 meet, and a tee below
// it where rung 2's wire meets the column's wire coming down.
class CellCrossovers : public OverlayTest {
protected:
    void SetUp() override
    {
        setUpDiagram(3, 4);
        for (const int32_t column : {2, 3}) place(1, 1, column, kWireCell);
        for (const int32_t rung : {1, 2}) place(rung, 0, 3, kWireCell);
        for (const int32_t column : {2, 3}) place(2, 1, column, kWireCell);
        // Four wires meet to the right of rung 1, column 2: those of columns 2 and 3 and column
        // 3's own from rungs 1 and 2. Nothing comes up from rung 3, which leaves three at rung 2.
        // A failed assertion here keeps the test body from running on a wrong layout.
        ASSERT_EQ(CELLINTERSECTRB(1, 1, 2), 4);
        ASSERT_EQ(CELLINTERSECTRB(2, 1, 2), 3);
        SETGLBDISPLAYOUTLINES();
    }
    void TearDown() override
    {
        setUpCrossoverOptions();
        OverlayTest::TearDown();
    }

    // A crossover byte of 0 picks the first entry, 1 the second and 2 the third.
    static void setStyles(uint8_t joined, uint8_t unjoined1, uint8_t unjoined2)
    {
        crossoverOptions()[kCrossoverStyleEntry0] = joined;
        crossoverOptions()[kCrossoverStyleEntry0 + 1] = unjoined1;
        crossoverOptions()[kCrossoverStyleEntry0 + 2] = unjoined2;
    }

    static QImage paint(const std::string& name, int32_t printing = 0)
    {
        MemoryCanvas canvas(kSize, kSize);
        const int32_t visible[4] = {0, 0, kSize, kSize};
        DISPLAYDRAWXOVERS(canvas.dc, 0, 1, 3, 1, 4, 0, 0, outlinesFlag(), visible, printing);
        // The picture needs its own pixels because the canvas is destroyed on return.
        QImage image = canvas.image().copy();
        savePicture(image, name);
        return image;
    }
    // Column 2 is named although the vertical wire stands in column 3, since a mark belongs to the
    // cell on its left.
    static QRect crossing() { return qRect(crossoverBox(1.0f, 1, 2, 0, 0)); }
    static QRect tee() { return qRect(crossoverBox(1.0f, 2, 2, 0, 0)); }
    static int32_t outlinesFlag() { return GETGLBDISPLAYOUTLINES(); }
    static constexpr int kSize = 400;
};

TEST_F(CellCrossovers, JoinedCrossingsAndTeesGetDotsOnlyWhenTheOptionsAskForThem)
{
    setStyles(kCrossingPlain, kHorizontalHops, kHorizontalGap);
    RESETGLBDISPLAYOUTLINES();
    // Only the crossover layer is painted, not the wires in the cells, so the whole image can be
    // expected free of black.
    EXPECT_EQ(countColour(paint("crossovers_no_dots"), kBlack), 0) << "style 0 of byte 0: no mark at all";
    setStyles(kCrossingDot, kHorizontalHops, kHorizontalGap);
    const QImage dots = paint("crossovers_dots");
    EXPECT_GT(countColour(dots, kBlack, crossing()), 40);
    EXPECT_GT(countColour(dots, kBlack, tee()), 30);
    EXPECT_EQ(countColour(dots, kBlack, QRect(tee().left(), tee().center().y(), 2, 1)), 0) << "a tee's dot, no lines";
}

TEST_F(CellCrossovers, TheCrossoverByteSelectsTheStyleAndAnEntryOf0DrawsNothing)
{
    RESETGLBDISPLAYOUTLINES();
    setStyles(kCrossingDot, 0, kHorizontalHops);
    *crossoverByte(1, 2) = 1;
    EXPECT_EQ(countColour(paint("crossovers_entry_0"), kBlack, crossing()), 0);
    *crossoverByte(1, 2) = 2;
    const QImage hops = paint("crossovers_hops");
    const QRect box = crossing();
    // For a box 15 pixels high the strip has 15 / 2 - 1 = 6 rows and ends above the centre line.
    // The vertical wire, one pixel wide, gives at most 6 black pixels there, so a count over 10
    // needs the hop.
    EXPECT_GT(countColour(hops, kBlack, QRect(box.left(), box.top(), box.width(), box.height() / 2 - 1)), 10)
        << "the hop rises above the line";
}

TEST_F(CellCrossovers, TheOutlineBoxOnlyInEditModeOnTheScreen)
{
    setStyles(kCrossingPlain, kHorizontalHops, kHorizontalGap);
    EXPECT_GT(countColour(paint("crossovers_outline"), kBlue, crossing()), 20);
    EXPECT_EQ(countColour(paint("crossovers_outline_paper", 1), kBlue), 0);
    setPermissionSetting(10, 1);
    EXPECT_EQ(countColour(paint("crossovers_outline_troubleshooting"), kBlue), 0);
    // Restored first, so that the next zero is due to the power switch alone.
    setPermissionSetting(10, 0);
    SETGLBPOWERSWITCH(kPowerDisabled);
    EXPECT_EQ(countColour(paint("crossovers_outline_disabled"), kBlue), 0);
}

TEST_F(CellCrossovers, RunningEachWireTakesThePowerThatFlowsInIt)
{
    RESETGLBDISPLAYOUTLINES();
    setStyles(kCrossingDot, kHorizontalHops, kHorizontalGap);
    *crossoverByte(1, 2) = 2;
    SIZEPOWERPOINTARRAY(4);
    rw::POWERPOINT point{};
    point.FlowColour = kRed;
    SETPOWERPOINTSTRUCTURE(1, point);
    SETRUNGUSAGEARRAY(0, 0);
    RESETFLOWMAPTESTARRAY();
    int32_t lastRow = 0, lastColumn = 0;
    GETFLOWMAPTESTUBOUNDS(lastRow, lastColumn);
    ASSERT_GE(lastRow, 8);
    // Bit 1 stands for power point 1, whose flow colour was set to red; column 3's wire gets no
    // bit and stays black.
    for (int32_t column = 1; column <= lastColumn; ++column) SETFLOWMAPTESTS(8, column, 1 << 1); // rung 1's line
    SETGLBPOWERSWITCH(kPowerOn);
    const QImage image = paint("crossovers_running");
    const QRect box = crossing();
    const int y = box.top() + box.height() / 2;
    const int x = box.left() + box.width() / 2;
    EXPECT_GT(countColour(image, kRed, QRect(box.left(), y, box.width(), 1)), 8) << "the live horizontal wire";
    // Just the top four rows are read, because the red horizontal wire crosses this column at the
    // centre.
    EXPECT_GT(countColour(image, kBlack, QRect(x, box.top(), 1, 4)), 2) << "the dead vertical wire";
    EXPECT_EQ(countColour(image, kRed, QRect(x, box.top(), 1, 4)), 0);
}

} // namespace
