/*
 * Draws connecting lines and extra line stubs around a fixed symbol box and checks which pixels
 * are inked, then checks the functions that read and change line styles in cells. The drawing
 * tests scan one row or column of a small canvas for its first and last inked pixel, so the
 * expected spans follow from the box edge, the overhang and the centre offset. In plane 1 the
 * lines run horizontally, in plane 0 vertically. The fixture resets power, wire colour and power
 * point state after a test.
 */
#include "engine/display/connecting_lines.h"

#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/engine/colour_values.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>

using namespace rw16;
using namespace display_test;
using gdi_test::MemoryCanvas;

namespace {

// The box includes both edges, so 40 to 70 is 31 pixels, the symbol size. The overhang is 20
// sideways and 24 up and down, and the centre offset is 15, which puts the centre at 40 + 15 = 55.
constexpr std::array<int32_t, 4> kBox{40, 40, 70, 70};
const rw::SymbolSize kWindowSize{31, 20, 24, 15};

// First and last inked pixel of a row (y >= 0) or column (x given as -1 - x).
std::pair<int, int> inkedSpan(const MemoryCanvas& canvas, int row, int column)
{
    // A negative row selects the column scan. Without ink both ends stay -1, so {-1, -1} means
    // that nothing was drawn there. Only pixels 0 to 119 are looked at.
    int first = -1, last = -1;
    for (int i = 0; i < 120; ++i) {
        const bool ink = row >= 0 ? canvas.at(i, row) != gdi_test::kWhite : canvas.at(column, i) != gdi_test::kWhite;
        if (!ink) continue;
        if (first < 0) first = i;
        last = i;
    }
    return {first, last};
}

int countCanvasColour(const MemoryCanvas& canvas, gdi::COLORREF colour)
{
    int n = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 120; ++x) n += canvas.at(x, y) == colour;
    return n;
}

class ConnectingLines : public DisplayStateTest {
protected:
    void SetUp() override
    {
        setReferenceSymbolSize(31, 20, 24, 15);
        ACCESSCONVERTTOSCHEMECOLORS(0);
    }
    void TearDown() override
    {
        SETGLBPOWERSWITCH(kPowerOff);
        ACCESSGLBWIRECOLORSENABLED(1, 0);
        wireStyles().dim(0, 0);
        SIZEPOWERPOINTARRAY(0);
        DisplayStateTest::TearDown();
    }
};

} // namespace

// A line starts next to the box, not on its edge, and is as long as the overhang: 40 - 20 = 20
// gives the span 20 to 39. A short line loses the centre offset, 20 - 15 = 5 pixels, so 35 to 39.
// Zoom scales overhang and offset but not the box passed in: at 1.5 a horizontal short line has 30
// - 22 = 8 pixels, 32 to 39.
TEST_F(ConnectingLines, LineEndsOutsideTheBoxAndShortLinesStopTheCentreOffsetEarlier)
{
    struct Case {
        int32_t plane;
        bool start;
        bool shortLine;
        float zoom;
        int across; // the row (plane 1) or column (plane 0) of the line
        std::pair<int, int> span;
    };
    const Case cases[] = {
        {1, true, false, 1.0f, 55, {20, 39}},  {1, true, true, 1.0f, 55, {35, 39}},
        {1, false, false, 1.0f, 55, {71, 90}}, {1, false, true, 1.0f, 55, {71, 75}},
        {0, true, false, 1.0f, 55, {16, 39}},  {0, true, true, 1.0f, 55, {31, 39}},
        {0, false, false, 1.0f, 55, {71, 94}}, {0, false, true, 1.0f, 55, {71, 79}},
        // 1.5 x 15 = 22.5 rounds to 22 (halves to even).
        {1, true, false, 1.5f, 62, {10, 39}},  {1, true, true, 1.5f, 62, {32, 39}},
        {0, false, true, 1.5f, 62, {71, 84}},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(120, 120);
        (c.start ? DRAWLTCONNECTINGLINE : DRAWRBCONNECTINGLINE)(c.zoom, canvas.dc, c.plane, kBox.data(), 0,
                                                                 c.shortLine ? 1 : 0, gdi::PS_SOLID, 1);
        const auto span = c.plane == 1 ? inkedSpan(canvas, c.across, 0) : inkedSpan(canvas, -1, c.across);
        EXPECT_EQ(span, c.span) << c.plane << c.start << c.shortLine << c.zoom;
        // The area of all ink equals the length of the span only if the line is one pixel thick
        // and nothing else was drawn.
        EXPECT_EQ(canvas.inked().width() * canvas.inked().height(), span.second - span.first + 1);
    }
}

TEST_F(ConnectingLines, LinesMeetTheWireThroughTheBoxAtHalfPixelZooms)
{
    // At 1.5 the centre offset is 22.5: the line keeps the wire's column (the
    // box edge + 22) for boxes at odd and even edges alike.
    SETSCREENZOOMVALUE(0, 1.5f);
    for (int32_t left : {40, 41}) {
        // Two left edges are needed because halves round to even: rounding the sum would turn 62.5
        // into 62 but 63.5 into 64, and the second line would be a column off. With the offset
        // rounded by itself the columns are 62 and 63.
        const std::array<int32_t, 4> box{left, 40, left + 45, 85};
        MemoryCanvas canvas(140, 140);
        DRAWLTCONNECTINGLINE(1.5f, canvas.dc, 0, box.data(), 0, 0, gdi::PS_SOLID, 1);
        DRAWRBCONNECTINGLINE(1.5f, canvas.dc, 0, box.data(), 0, 0, gdi::PS_SOLID, 1);
        DRAWLINE(canvas.dc, *symbolSize(0), 0, box.data(), 0, gdi::PS_SOLID, 0);
        // The overhang is 24 * 1.5 = 36, so the joined line runs from row 4 to row 121 in one
        // column. A rectangle one pixel wide shows that the two ends and the wire share that
        // column.
        EXPECT_EQ(canvas.inked(), QRect(QPoint(left + 22, 40 - 1 - 36 + 1), QPoint(left + 22, 85 + 36)))
            << left;
    }
}

TEST_F(ConnectingLines, ANegativeColourDrawsWithTheSelectedPen)
{
    MemoryCanvas canvas(120, 120);
    const gdi::HPEN pen = gdi::CreatePen(gdi::PS_SOLID, 1, kGreen);
    const gdi::HGDIOBJ old = gdi::SelectObject(canvas.dc, pen);
    // Counted after the test's own pen exists, so an unchanged number means that the two calls
    // left no pen behind.
    const int objects = gdi::CountLiveObjects();
    DRAWRBCONNECTINGLINE(1.0f, canvas.dc, 1, kBox.data(), -1, 0, gdi::PS_SOLID, 1);
    EXPECT_EQ(canvas.at(80, 55), static_cast<gdi::COLORREF>(kGreen));
    DRAWLTCONNECTINGLINE(1.0f, canvas.dc, 1, kBox.data(), kRed, 0, gdi::PS_SOLID, 1);
    EXPECT_EQ(canvas.at(30, 55), static_cast<gdi::COLORREF>(kRed));
    EXPECT_EQ(gdi::CountLiveObjects(), objects);
    gdi::SelectObject(canvas.dc, old);
    gdi::DeleteObject(pen);
}

// Unlike connecting lines, a stub begins on the corner pixel itself and so is one pixel longer
// than the overhang: 21 sideways, 25 up or down. A short one loses the offset of 15, leaving 6
// pixels (70 to 75) or 10 (31 to 40). Each stub owns two bits, the lower for its presence and the
// upper for short: 0x30 is a short stub 3.
TEST_F(ConnectingLines, ExtraStubsOvershootByTheOverhangOrStopShort)
{
    struct Case {
        int32_t plane;
        int32_t shortBits;
        bool row;
        int across;
        std::pair<int, int> span;
    };
    const Case cases[] = {
        {1, 0x01, true, 70, {20, 40}},  // line 1 left from the bottom-left corner: 20 + 1
        {1, 0x04, true, 40, {20, 40}},  // line 2 left from the top-left corner
        {1, 0x30, true, 70, {70, 75}},  // line 3, short: 20 + 1 - 15
        {1, 0x40, true, 40, {70, 90}},  // line 4 right from the top-right corner
        {0, 0x01, false, 40, {16, 40}}, // line 1 up from the top-left corner: 24 + 1
        {0, 0x0C, false, 70, {31, 40}}, // line 2, short
        {0, 0x10, false, 40, {70, 94}}, // line 3 down from the bottom-left corner
        {0, 0x40, false, 70, {70, 94}},
        {0, 0x00, false, 40, {-1, -1}}, // no stub without ShortBits
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(120, 120);
        PackedCell cell{};
        cell[rw::LadIndexOffset::ShortBits] = static_cast<uint8_t>(c.shortBits);
        DRAWEXTRALINES(canvas.dc, kWindowSize, kPowerOff, cell.data(), 1, c.plane, 1, kBox.data(), 0, 1, 0, 1);
        const auto span = c.row ? inkedSpan(canvas, c.across, 0) : inkedSpan(canvas, -1, c.across);
        EXPECT_EQ(span, c.span) << c.plane << " " << c.shortBits;
    }
}

// The cell asks for a dotted stub 1 in wire style 2, and the cases vary power and wire colours.
// With power on or tripped the stub is solid and takes the flow colour, whatever the style bits
// and wire colours say.
TEST_F(ConnectingLines, ExtraStubsAreDottedOnlyInEditViewAndTakeTheirColours)
{
    PackedCell cell{};
    cell[rw::LadIndexOffset::ShortBits] = 0x01;
    cell[rw::LadIndexOffset::LineStyleBits] = 0x01;
    cell[rw::LadIndexOffset::WireStyle1] = 2;
    wireStyles().dim(0, 2);
    wireStyles().at(2)->WireColour = kGreen;
    SIZEPOWERPOINTARRAY(4);
    rw::POWERPOINT noSource{};
    noSource.FlowColour = kRed;
    // The cell names no power source, so its flow colour is read from element 0.
    SETPOWERPOINTSTRUCTURE(0, noSource);
    struct Case {
        int32_t power;
        int32_t wireColours;
        gdi::COLORREF colour;
        int pixels; // of the 21 along the stub
    };
    // Twelve of 21 pixels fit a pattern of three on and three off, which begins and ends with ink;
    // this is why the dotted stub still spans 20 to 40.
    const Case cases[] = {
        {kPowerOff, 0, 0x808080, 12},     // dotted in the colour argument
        {kPowerDisabled, 1, kGreen, 12},  // dotted in the wire style's colour
        {kPowerOn, 1, kRed, 21},          // solid in the flow colour of no source
        {kPowerTripped, 0, kRed, 21},
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(120, 120);
        ACCESSGLBWIRECOLORSENABLED(1, c.wireColours);
        DRAWEXTRALINES(canvas.dc, kWindowSize, c.power, cell.data(), 1, 1, 1, kBox.data(), 0x808080, 1, 0, 1);
        EXPECT_EQ(countCanvasColour(canvas, c.colour), c.pixels) << c.power;
        EXPECT_EQ(inkedSpan(canvas, 70, 0), (std::pair<int, int>{20, 40})) << c.power;
    }
}

// Reading gives 0 or 1 if all line ends in the block agree, -1 if they differ and -2 if there are
// none. Setting returns how many ends changed.
TEST_F(ConnectingLines, HighlightedBlockLineStyles)
{
    SIZELADINDEXARRAY(2, 4);
    setDiagramSize(2, 4);
    // The line codes are shared by the whole engine, so a copy is kept and put back at the end.
    // The checks in between are EXPECTs, which do not leave the test early.
    const EngineArray<rw::LINECODE> savedCodes = lineCodes();
    lineCodes().dim(0, 2);
    lineCodes().at(1)->Entries[4] = 2; // line ends 5 and 6 carry wires
    lineCodes().at(1)->Entries[5] = 2;
    lineCodes().at(2)->Entries[0] = 1; // no wire bit
    auto cell = [](int32_t column) -> PackedCell& { return *ladderCell(1, 1, column); };
    auto set = [](PackedCell& c, int32_t code, int32_t lineCode, int32_t lt, int32_t rb) {
        setCellValue(c, cellfield::kSymbolCode, code);
        c[rw::LadIndexOffset::LineCode] = static_cast<uint8_t>(lineCode);
        setCellValue(c, cellfield::kLTLine, lt);
        setCellValue(c, cellfield::kRBLine, rb);
    };
    set(cell(1), kWireCell, 0, 0x01, 0x03); // one end: the RBLine line has the shape bit
    set(cell(2), 11, 1, 0, 0);              // two ends from its line code
    set(cell(3), 3, 1, 0x01, 0x01);         // a transformer picture has none
    set(cell(4), 12, 2, 0x01, 0x01);        // a symbol whose line code carries no wire
    rw::HighlightedArea area{};
    area.FirstRung = 1;
    area.FirstColumn = 1;
    area.FirstPlane = 1;
    area.Plane1Cells = 4;
    area.Rows = 1;
    EXPECT_EQ(GETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(area), 0);
    // Any non-zero style is stored as 1. Three ends change: one in cell 1 (0x10) and two in cell 2
    // (0x10 + 0x20 = 0x30); cells 3 and 4 have none.
    EXPECT_EQ(SETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(area, 5), 3);
    EXPECT_EQ(GETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(area), 1);
    EXPECT_EQ(SETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(area, 1), 0);
    EXPECT_EQ(cell(1)[rw::LadIndexOffset::LineStyleBits], 0x10);
    EXPECT_EQ(cell(2)[rw::LadIndexOffset::LineStyleBits], 0x30);
    EXPECT_EQ(cell(3)[rw::LadIndexOffset::LineStyleBits], 0);
    // Clears the second end of cell 2 only, which makes the block mixed. Two ends are then still
    // set, one per cell, so setting 0 changes 2.
    cell(2)[rw::LadIndexOffset::LineStyleBits] = 0x10;
    EXPECT_EQ(GETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(area), -1);
    EXPECT_EQ(SETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(area, 0), 2);

    // Blocks without a line end.
    area.FirstColumn = 3;
    area.Plane1Cells = 2;
    EXPECT_EQ(GETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(area), -2);
    EXPECT_EQ(SETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(area, 1), 0);
    set(cell(3), kWireCell, 0, 0x03, 0x02);
    EXPECT_EQ(GETHIGHLIGHTEDCELLSCONNECTINGLINESTYLE(area), -2);
    lineCodes() = savedCodes;
    SIZELADINDEXARRAY(0, 0);
}

// The flag picks the low half when it equals bit 2 of the byte, else the high half. 0x35 has bit 2
// set, so flag 1 gives 5 and flag 0 gives 3; in 0x1B the bit is clear, so flag 0 gives 0xB.
TEST(ConnectingLineStatus, HalfOfTheByteChosenByBitTwo)
{
    struct Case {
        int32_t line, flag, expected;
    };
    const Case cases[] = {{0x35, 1, 0x5}, {0x35, 0, 0x3}, {0x1B, 0, 0xB}, {0x1B, 1, 0x1}, {0x00, 0, 0x0}};
    for (const Case& c : cases) EXPECT_EQ(GETCONNECTINGLINESTATUS(c.line, c.flag), c.expected) << c.line;
}
