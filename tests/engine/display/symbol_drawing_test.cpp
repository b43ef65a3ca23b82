/*
 * Checks how a symbol's stored primitives become pixels. The tests build primitives, either load
 * them as symbol 1 and draw through its cell or pass them straight to the drawing call, then
 * compare pixels on a memory canvas. The drawing depends on the cell's plane, rotation, frame and
 * enabled flag, on the drawing mode, and on the power at the connection points. Colour schemes,
 * array sizes and model services are engine state shared by all tests, so SetUp fills them and
 * TearDown puts them back.
 */
#include "engine/display/symbol_drawing.h"
#include "engine/display/symbol_geometry.h"
#include "engine/model/configuration.h"
#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/model_services.h"
#include "engine/model/setup.h"
#include "engine/model/symbol_table.h"
#include "engine/rw16.h"
#include "shared/le_codec.h"
#include "tests/engine/colour_values.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <string>
#include <vector>

using namespace rw16;
using namespace display_test;
using gdi_test::MemoryCanvas;

namespace {

constexpr int32_t kMagenta = 0xFF00FF;
constexpr int32_t kYellow = 0x00FFFF;
constexpr int32_t kDisabledGrey = 0x808080;
// It differs from the screen's grey, so a check for the disabled colour would fail if the wrong
// scheme were read.
constexpr int32_t kPrintDisabledGrey = 0x404040;

// Coordinates are symbol units in a square from 0 to 30. Bit n of displayBits hides the primitive
// in drawing mode n, and bit n of flowBits lets the power at connection point n colour it. A text
// primitive carries its characters in the fill argument.
rw::SYMBOLDRAWINGOBJECT primitive(int32_t kind, std::array<int32_t, 4> corners, int32_t pen, int32_t fill = 0,
                                  int32_t displayBits = 0, int32_t flowBits = 0)
{
    rw::SYMBOLDRAWINGOBJECT p{};
    p.Kind = kind;
    p.DisplayBits = displayBits;
    p.FlowBits = flowBits;
    p.X1 = corners[0], p.Y1 = corners[1], p.X2 = corners[2], p.Y2 = corners[3];
    p.PenColour = pen;
    p.FillColour = fill;
    return p;
}

std::vector<uint8_t> packed(const std::vector<rw::SYMBOLDRAWINGOBJECT>& primitives)
{
    // A packed record takes 36 bytes and the records follow each other without gaps, so record i
    // starts at byte 36 * i.
    std::vector<uint8_t> bytes(36 * primitives.size());
    for (size_t i = 0; i < primitives.size(); ++i) {
        rw::SymbolDrawingObjectPacked one{};
        rw::narrow(primitives[i], one);
        std::copy(one.begin(), one.end(), bytes.begin() + static_cast<std::ptrdiff_t>(36 * i));
    }
    return bytes;
}

std::array<uint8_t, 256> schemeWith(int32_t disabled)
{
    // The scheme is a table of 64 colours of four bytes each. Entry 29 is the background that a
    // disabled symbol's fill takes, entry 48 the colour of its lines; the rest stays zero.
    std::array<uint8_t, 256> scheme{};
    rw::le::storeI32(scheme.data() + 4 * 29, kWhite);
    rw::le::storeI32(scheme.data() + 4 * 48, disabled);
    return scheme;
}

// The canvas returns unsigned COLORREF values, while the engine's colours are signed; the cast
// keeps comparisons between one type.
gdi::COLORREF pixel(int32_t colour) { return static_cast<gdi::COLORREF>(colour); }

class SymbolDrawing : public DisplayStateTest {
protected:
    void SetUp() override
    {
        SETDLLSCHEMEINFO(0, schemeWith(kDisabledGrey).data());
        SETDLLSCHEMEINFO(1, schemeWith(kPrintDisabledGrey).data());
        ACCESSCONVERTTOSCHEMECOLORS(0);
        // These fake power sources have a fixed colour each, so a pixel tells which source was
        // picked. Source 1 is left without one and gives -1.
        modelServices().powerPointFlowColour = [](int32_t source) {
            switch (source) {
            case 0: return kRed;
            case 2: return kMagenta;
            case 3: return kYellow;
            default: return -1;
            }
        };
        setReferenceSymbolSize(31, 30, 30, 15);
        setReferenceDisplay(91, 91);
        setDiagramSize(2, 2);
        SIZELADINDEXARRAY(2, 2);
    }
    void TearDown() override
    {
        SIZELADINDEXARRAY(0, 0);
        SIZELADSYMBOLARRAY(0, 0);
        SIZELADDRAWARRAY(0, 0);
        SIZELADDRAWPTRSARRAY(0, 0);
        // The copy was made when the fixture was constructed, before SetUp put in the fake flow
        // colours. Without this step later tests would still see the fakes.
        modelServices() = savedServices_;
        installSymbolServices();
        setUpConfiguration();
        DisplayStateTest::TearDown();
    }
    // The services the engine installed at load, put back after the fakes.
    const ModelServices savedServices_ = modelServices();

    // Symbol 1 with its pictures: range 1 frame 0, 3 frame 1, 5 frame 2.
    static void loadSymbol(const std::vector<std::vector<rw::SYMBOLDRAWINGOBJECT>>& frames)
    {
        rw::LADSYMBOL symbol{};
        symbol.FirstDrawRange = 1;
        SIZELADSYMBOLARRAY(1, 0);
        SETLADSYMBOLSTRUCTURE(1, symbol);
        // Each frame takes two ranges, an odd one for its picture and an even one that stays
        // empty.
        const int32_t ranges = 2 * static_cast<int32_t>(frames.size());
        SIZELADDRAWPTRSARRAY(ranges, 0);
        int32_t count = 0;
        for (const auto& frame : frames) count += static_cast<int32_t>(frame.size());
        SIZELADDRAWARRAY(count, 0);
        // Primitives are numbered from 1 through all frames. Three frames of one primitive each
        // give range 1 = 1..1, range 3 = 2..2 and range 5 = 3..3.
        int32_t next = 1;
        for (size_t f = 0; f < frames.size(); ++f) {
            const int32_t first = next;
            for (const auto& p : frames[f]) SETLADDRAWSTRUCTURE(next++, p);
            SETLADDRAWPTRSSTRUCTURE(static_cast<int32_t>(2 * f + 1),
                                    rw::PTRRANGE{static_cast<int16_t>(first), static_cast<int16_t>(next - 1)});
            // A last index below the first marks a range without primitives.
            SETLADDRAWPTRSSTRUCTURE(static_cast<int32_t>(2 * f + 2), rw::PTRRANGE{0, -1});
        }
    }

    // Works on rung 1, column 1. The cell holds symbol number 1, so loadSymbol has to run before
    // anything is drawn.
    static void placeSymbol(int32_t plane, int32_t rotation, int32_t enabled)
    {
        SETLADINDEXSYMBOLPTR(1, plane, 1, 1);
        SETLADINDEXROTATED(1, plane, 1, rotation);
        SETLADINDEXENABLED(1, plane, 1, enabled);
    }
};

// --- Every orientation in every power state, pixel for pixel ---------------------

struct Orientation {
    // The corners of the rectangle are given left, top, right, bottom after turning, but the line
    // keeps its direction from start to end. That matters in print, where the end pixel is
    // dropped: (15, 30)-(15, 20) loses y = 20, not y = 30.
    int32_t plane;
    int32_t rotation;
    std::array<int32_t, 4> rect; // where the rectangle (5, 3)-(12, 10) goes
    std::array<int32_t, 4> line; // where the line (15, 0)-(15, 10) goes
    std::array<int32_t, 2> dot;  // where the point (25, 25) goes
};

// Worked out by hand: plane 1 keeps the stored drawing, plane 0 turns it a
// quarter clockwise first ((x, y) -> (30 - y, x)).
const Orientation kOrientations[] = {
    {1, 0x00, {5, 3, 12, 10}, {15, 0, 15, 10}, {25, 25}},   {1, 0x01, {18, 20, 25, 27}, {15, 30, 15, 20}, {5, 5}},
    {1, 0x04, {5, 20, 12, 27}, {15, 30, 15, 20}, {25, 5}},  {1, 0x08, {18, 3, 25, 10}, {15, 0, 15, 10}, {5, 25}},
    {0, 0x00, {20, 5, 27, 12}, {30, 15, 20, 15}, {5, 25}},  {0, 0x01, {3, 18, 10, 25}, {0, 15, 10, 15}, {25, 5}},
    {0, 0x04, {20, 18, 27, 25}, {30, 15, 20, 15}, {5, 5}},  {0, 0x08, {3, 5, 10, 12}, {0, 15, 10, 15}, {25, 25}},
};

struct PowerState {
    const char* name;
    int32_t mode;
    int32_t printing;
    int32_t enabled;
    // A negative colour is honoured for the dot alone; expectedPicture paints the rectangle and
    // the line in every state.
    int32_t rectColour, lineColour, dotColour; // -1: not drawn
};

// No source feeds the cell, so the line in the row "on" takes the colour of source 0, red.
const PowerState kStates[] = {
    {"off", kDrawPowerOff, 0, 1, kBlue, kBlack, kBlack},
    {"on", kDrawPowerOn, 0, 1, kBlue, kRed, -1}, // the line takes the flow colour; the dot hides
    {"disabled", kDrawPowerOff, 0, 0, kDisabledGrey, kDisabledGrey, kDisabledGrey},
    {"printing", kDrawPrinting, 1, 1, kBlue, kBlack, -1}, // exact: no end pixels, no one-pixel point
};

// The margin around the symbol makes pixels drawn outside its box visible as a difference.
constexpr int32_t kOrigin = 4;

// The expected picture, drawn pixel by pixel.
QImage expectedPicture(const Orientation& o, const PowerState& s)
{
    QImage image(40, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    const auto set = [&](int32_t x, int32_t y, int32_t colour) {
        image.setPixel(kOrigin + x, kOrigin + y, qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF));
    };
    const int32_t less = s.printing != 0 ? 1 : 0; // print leaves out the right and bottom edge
    const auto [l, t, r, b] = o.rect;
    // In print the rectangle (5, 3)-(12, 10) ends at column 11 and row 9, and its outline moves in
    // with it.
    for (int32_t x = l; x <= r - less; ++x)
        for (int32_t y = t; y <= b - less; ++y)
            if (x == l || x == r - less || y == t || y == b - less) set(x, y, s.rectColour);
    const auto [x1, y1, x2, y2] = o.line;
    // The lines are horizontal or vertical and 10 units long, so the division below is exact and
    // steps is never zero.
    const int32_t steps = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    for (int32_t i = 0; i <= steps - less; ++i)
        set(x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps, s.lineColour);
    if (s.dotColour >= 0) set(o.dot[0], o.dot[1], s.dotColour);
    return image;
}

TEST_F(SymbolDrawing, EveryOrientationInEveryPowerState)
{
    loadSymbol({{
        primitive(3, {5, 3, 12, 10}, kBlue),
        primitive(2, {15, 0, 15, 10}, kBlack, 0, 0, 1 << 5), // coloured by the power at point 5
        primitive(1, {25, 25, 0, 0}, kBlack, 0, 1 << 1),     // hidden while the power is on
    }});
    QImage sheet(40 * 8, 40 * 4, QImage::Format_RGB32);
    sheet.fill(Qt::lightGray);
    QPainter painter(&sheet);
    // Taken before any canvas exists. Each canvas is gone again at the end of its round, so a
    // higher count afterwards means that drawing kept a pen, brush or other object.
    const int before = gdi::CountLiveObjects();
    for (size_t row = 0; row < std::size(kStates); ++row)
        for (size_t column = 0; column < std::size(kOrientations); ++column) {
            const Orientation& o = kOrientations[column];
            const PowerState& s = kStates[row];
            // Sizing the array anew gives each round fresh cells, so no symbol or rotation is left
            // from the round before.
            SIZELADINDEXARRAY(2, 2);
            placeSymbol(o.plane, o.rotation, s.enabled);
            MemoryCanvas canvas(40, 40);
            // The corners are inclusive: a span of 30 covers the 31 pixels of a symbol at zoom 1.
            const int32_t box[4] = {kOrigin, kOrigin, kOrigin + 30, kOrigin + 30};
            DRAWSYMBOL(canvas.dc, 1, o.plane, 1, box, s.mode, s.printing, 1.0f, 1);
            const QImage drawn = canvas.image();
            EXPECT_EQ(drawn, expectedPicture(o, s))
                << s.name << " plane " << o.plane << " rotation " << o.rotation;
            // Leaving out the last column and row of each picture lets the grey sheet show through
            // as a dividing line. The sheet is for looking at and takes no part in the checks.
            painter.drawImage(int(40 * column), int(40 * row), drawn.copy(0, 0, 39, 39));
        }
    // The painter has to let go of the sheet before it is scaled and saved.
    painter.end();
    EXPECT_EQ(gdi::CountLiveObjects(), before);
    sheet.scaled(sheet.size() * 3).save(QString::fromStdString(::testing::TempDir() + "symbol_orientations.png"));
}

// --- Colours ---------------------------------------------------------------------

TEST_F(SymbolDrawing, FlowColourComesFromTheFirstPoweredPointInOrderAndKeepsItsOwnFill)
{
    // The first rectangle's fill must not carry over to the flow-coloured second.
    const std::vector<uint8_t> data = packed({
        primitive(4, {0, 0, 10, 10}, kBlack, kGreen),
        primitive(4, {15, 0, 25, 10}, kBlack, kBlue, 0, (1 << 5) | (1 << 1)),
    });
    // Element n - 1 of the masks belongs to connection point n, and bit s in it to source s. The
    // masks are held by value, so the pointer given to the drawing call stays valid for its
    // duration.
    const auto drawWith = [&](std::array<int64_t, 6> masks) {
        auto canvas = std::make_unique<MemoryCanvas>(40, 20);
        DRAWSYMBOLFROMDATA(canvas->dc, 1, data.data(), 0, 1, 0, 0, 0, 1, kDrawPowerOn, 0, 1.0f, -1, -1,
                           masks.data(), 1);
        return canvas;
    };
    // Point 1 carries source 3, point 5 source 2: point 5 is tried first.
    const auto both = drawWith({int64_t{1} << 3, 0, 0, 0, int64_t{1} << 2, 0});
    // The left edge of the second rectangle: the black pen has given way to the colour of source
    // 2.
    EXPECT_EQ(both->at(15, 5), pixel(kMagenta));
    EXPECT_EQ(both->at(20, 5), pixel(kBlue)); // its own fill
    EXPECT_EQ(both->at(5, 5), pixel(kGreen));
    // No power at point 5: the colour of source entry 0, not that of point 1.
    const auto unpowered = drawWith({int64_t{1} << 3, 0, 0, 0, 0, 0});
    // Source 3 at point 1 would have given yellow.
    EXPECT_EQ(unpowered->at(15, 5), pixel(kRed));
}

// A pen or fill colour of -1 means no override, so the primitive's own colours or the disabled
// look apply. Null masks are fine here because the primitives have no flow bits.
TEST_F(SymbolDrawing, OverrideDisabledLookAndHiddenBits)
{
    const std::vector<uint8_t> data = packed({primitive(4, {0, 0, 10, 10}, kBlack, kGreen)});
    MemoryCanvas overridden(20, 20);
    DRAWSYMBOLFROMDATA(overridden.dc, 1, data.data(), 0, 0, 0, 0, 0, 1, -1, 0, 1.0f, kRed, kYellow, nullptr, 1);
    EXPECT_EQ(overridden.at(0, 5), pixel(kRed));
    EXPECT_EQ(overridden.at(5, 5), pixel(kYellow));
    MemoryCanvas disabled(20, 20);
    // On the usual white canvas an unfilled rectangle would look the same as one filled with the
    // background colour, so the canvas starts black.
    disabled.fill(gdi::RGB(0, 0, 0));
    DRAWSYMBOLFROMDATA(disabled.dc, 1, data.data(), 0, 0, 0, 0, 0, 0, -1, 0, 1.0f, -1, -1, nullptr, 1);
    EXPECT_EQ(disabled.at(0, 5), pixel(kDisabledGrey));
    EXPECT_EQ(disabled.at(5, 5), pixel(kWhite)); // the background colour

    // Display bit n hides the primitive in drawing mode n; -1 hides nothing.
    struct Case {
        int32_t bits, mode;
        bool shown;
    };
    for (const Case& c : {Case{1 << 0, 0, false}, Case{1 << 0, 1, true}, Case{1 << 1, 1, false},
                          Case{1 << 1, 0, true}, Case{1 << 2, 2, false}, Case{1 << 2, -1, true}}) {
        const std::vector<uint8_t> point = packed({primitive(1, {3, 3, 0, 0}, kBlack, 0, c.bits)});
        MemoryCanvas canvas(8, 8);
        DRAWSYMBOLFROMDATA(canvas.dc, 1, point.data(), 0, 0, 0, 0, 0, 1, c.mode, 0, 1.0f, -1, 0, nullptr, 1);
        // Comparing two truth values covers both directions: a dot that should show and one that
        // should stay hidden.
        EXPECT_EQ(canvas.at(3, 3) == pixel(kBlack), c.shown) << c.bits << " in mode " << c.mode;
    }
}

// Bit 0x10 of the cell's property holds the symbol to frame 0, so frame 2 still draws the dot at x
// = 2. Frame 7 would need range 15 where only 6 exist, and nothing is drawn.
TEST_F(SymbolDrawing, FrameChoosesThePictureUnlessTheCellKeepsTheFirst)
{
    // Frame f draws range 1 + 2f: a dot at x = 2 + 4f.
    loadSymbol({{primitive(1, {2, 2, 0, 0}, kBlack)},
                {primitive(1, {6, 2, 0, 0}, kBlack)},
                {primitive(1, {10, 2, 0, 0}, kBlack)}});
    struct Case {
        int32_t frame, bitProperty, x;
    };
    for (const Case& c : {Case{0, 0, 2}, Case{2, 0, 10}, Case{2, 0x10, 2}, Case{7, 0, -1}}) {
        placeSymbol(1, 0, 1);
        // The frame number is written straight into the cell record, and has to follow
        // placeSymbol, which puts the symbol there.
        setCellValue(*ladderCell(1, 1, 1), cellfield::kFrame, c.frame);
        SETLADINDEXBITPROPERTY(1, 1, 1, c.bitProperty);
        MemoryCanvas canvas(16, 8);
        const int32_t box[4] = {0, 0, 30, 30};
        DRAWSYMBOL(canvas.dc, 1, 1, 1, box, 0, 0, 1.0f, 1);
        if (c.x < 0) {
            EXPECT_TRUE(canvas.inked().isEmpty()) << "a frame without a picture draws nothing";
            continue;
        }
        // The inked area must be exactly one pixel, so a second frame drawn along with the right
        // one would fail too.
        EXPECT_EQ(canvas.inked(), QRect(c.x, 2, 1, 1)) << c.frame << " " << c.bitProperty;
    }
}

// The same two primitives go through both entry points at position (3, 3); the wide form takes the
// structures as they are, the other the 36-byte records.
TEST_F(SymbolDrawing, WideRecordsDrawLikePackedOnes)
{
    const std::vector<rw::SYMBOLDRAWINGOBJECT> wide = {primitive(3, {2, 2, 20, 12}, kBlue),
                                                      primitive(2, {0, 15, 30, 15}, kBlack)};
    const std::vector<uint8_t> narrow = packed(wide);
    MemoryCanvas fromWide(40, 40), fromPacked(40, 40);
    DRAWSYMBOLFROMDATALONG(fromWide.dc, 0, wide.data(), 0, 1, 3, 3, 0, 1, -1, 0, 1.0f);
    DRAWSYMBOLFROMDATA(fromPacked.dc, 0, narrow.data(), 0, 1, 3, 3, 0, 1, -1, 0, 1.0f, -1, 0, nullptr, 1);
    // Two blank canvases would also be equal, so this makes sure that something was drawn.
    EXPECT_FALSE(fromWide.inked().isEmpty());
    EXPECT_EQ(fromWide.image(), fromPacked.image());
}

// --- Text --------------------------------------------------------------------------

TEST_F(SymbolDrawing, TextHeightAndPlacement)
{
    // The height is negative because GDI then takes it as the height of the characters rather than
    // of the whole line cell.
    EXPECT_EQ(symbolTextHeight(10, 1.0f), -13); // MulDiv(10, 96, 72) = 13
    // Twice the rounded 13. Rounding after the zoom would give 27, from 26.67.
    EXPECT_EQ(symbolTextHeight(10, 2.0f), -26);
    EXPECT_EQ(symbolTextHeight(12, 1.5f), -24);

    // "AB" centred in its box, never outside it; at zoom 2 the box is placed
    // and scaled but the text keeps its upright shape.
    MemoryCanvas canvas(100, 100);
    // The four bytes of the fill hold the characters, the first in the lowest byte.
    rw::SYMBOLDRAWINGOBJECT text = primitive(10, {0, 0, 30, 30}, kBlack, 'A' | 'B' << 8);
    // For text this coordinate is the point size, which is why it is set apart from the corners.
    text.Y3 = 10;
    const std::vector<uint8_t> data = packed({text});
    DRAWSYMBOLFROMDATA(canvas.dc, 0, data.data(), 0, 0, 10, 10, 0, 1, -1, 0, 2.0f, -1, 0, nullptr, 1);
    const QRect inked = canvas.inked();
    ASSERT_FALSE(inked.isEmpty());
    // The box runs from 10 to 10 + 2 * 30 = 70 both ways, so its centre is 40. The checks below
    // allow a few pixels because the letters' outlines depend on the font.
    EXPECT_TRUE(QRect(QPoint(10, 10), QPoint(70, 70)).contains(inked));
    EXPECT_GT(inked.width(), inked.height() / 2); // two letters side by side
    EXPECT_NEAR(inked.center().x(), 40, 4);
    EXPECT_NEAR(inked.center().y(), 40, 6);
    canvas.image().save(QString::fromStdString(::testing::TempDir() + "symbol_text.png"));
}

// --- The symbol layer of a repaint -------------------------------------------------

TEST_F(SymbolDrawing, SymbolLayerDrawsTheVisibleSymbolsAtZoomAndScroll)
{
    loadSymbol({{primitive(3, {0, 0, 30, 30}, kBlue)}});
    placeSymbol(1, 0, 1);
    // With the power off the rectangle keeps its own colours and no flow colour is needed.
    SETGLBPOWERSWITCH(kPowerOff);
    MemoryCanvas canvas(200, 200);
    // The pass stores a pointer to this array, not a copy of it, so the array has to live until
    // the layer is painted.
    const int32_t client[4] = {0, 0, 200, 200};
    DisplayPass pass;
    pass.dc = canvas.dc;
    pass.firstRung = pass.firstColumn = 1;
    // The range takes in all four places of the diagram, of which one holds a symbol; the empty
    // ones must add no ink.
    pass.lastRung = pass.lastColumn = 2;
    pass.clientRect = client;
    pass.hScroll = 30;
    pass.vScroll = 100;
    pass.zoom = 2.0f;
    paintSymbolLayer(pass);
    // Plane-1 box (1, 1) at zoom 2: (90, 150, 150, 210) less the scroll.
    EXPECT_EQ(canvas.inked(), QRect(QPoint(60, 50), QPoint(120, 110)));

    MemoryCanvas elsewhere(200, 200);
    const int32_t farAway[4] = {150, 150, 200, 200};
    pass.dc = elsewhere.dc;
    pass.clientRect = farAway;
    // The symbol ends at (120, 110) and the client area begins at (150, 150). The canvas would
    // have room for the symbol, so it is the client area that keeps it from being drawn.
    paintSymbolLayer(pass);
    EXPECT_TRUE(elsewhere.inked().isEmpty());
}

} // namespace
