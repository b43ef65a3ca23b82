/*
 * Draws the descriptions, wire numbers and terminal IDs of ladder cells into memory canvases and
 * checks them by counting pixels of known colours. The fixture loads a colour scheme, text styles,
 * text arrays and a formatting box into engine-wide state. A test then points cells at those
 * texts, runs a painter over rungs and columns 1 to 3, and looks inside the box that the layout
 * functions give for a cell. Other tests cover the wrapping of a single text and the painters
 * installed per display layer, and the last one also saves pictures.
 */
#include "engine/display/cell_texts.h"

#include "engine/display/connecting_lines.h"
#include "engine/display/display_options.h"
#include "engine/display/symbol_geometry.h"
#include "engine/model/constants.h"
#include "engine/model/display_context.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "shared/le_codec.h"
#include "tests/engine/colour_values.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include <array>
#include <memory>
#include <string>

using namespace rw16;
using namespace display_test;
using gdi_test::MemoryCanvas;

namespace {

// These are COLORREF values with red in the low byte, so 0x000080 is a dark red and 0x8080FF a
// light one. The three text colours and the three outline colours all differ, which lets a pixel
// count tell which painter left the ink.
constexpr int32_t kDarkRed = 0x000080;
constexpr int32_t kDarkGreen = 0x008000;
constexpr int32_t kIdOutline = 0xC0C0C0;
constexpr int32_t kWireOutline = 0x8080FF;
constexpr int32_t kDescriptionOutline = 0x004080;

// Builds the scheme as little-endian 32-bit words: word n starts at byte 4 * n, so word 42 fills
// bytes 168 to 171. The 256 bytes hold words 0 to 63, and a larger n would write past the array.
// Words not set here stay 0.
std::array<uint8_t, 256> textScheme()
{
    std::array<uint8_t, 256> scheme{};
    auto word = [&](int32_t n, int32_t colour) { rw::le::storeI32(scheme.data() + 4 * n, colour); };
    word(29, kWhite);
    word(40, kIdOutline);
    word(41, kWireOutline);
    word(42, kDescriptionOutline);
    word(45, 0);
    return scheme;
}

// The structure is value-initialised, so a field not named here is zero. FontIndex 1 refers to the
// one font name that SetUp stores, and a caller varies only size, colour and line height.
rw::FONTOPTIONS textStyleOf(float points, int32_t colour, int32_t lineHeight)
{
    rw::FONTOPTIONS style{};
    style.FontIndex = 1;
    style.FontSize = points;
    style.TextColour = colour;
    style.LineHeight = lineHeight;
    // Terminal-ID boxes: 26 x 11 for every type.
    style.BoxLeft0 = style.BoxLeft1 = style.BoxLeft2 = style.BoxLeft3 = 2;
    style.BoxTop0 = 2, style.BoxTop1 = 17, style.BoxTop2 = -2, style.BoxTop3 = 18;
    style.BoxWidth0 = style.BoxWidth1 = style.BoxWidth2 = style.BoxWidth3 = 26;
    style.BoxHeight0 = style.BoxHeight1 = style.BoxHeight2 = style.BoxHeight3 = 11;
    return style;
}

// The painters read cells, styles and texts from engine-wide state, so the fixture fills it before
// a test and empties it afterwards. clip_ is a member because a pass keeps only a pointer to the
// rectangle.
class CellTexts : public DisplayStateTest {
protected:
    void SetUp() override
    {
        setReferenceSymbolSize(31, 30, 30, 15);
        setReferenceDisplay(91, 91);
        setDiagramSize(3, 3);
        // The cells must exist before a test can set pointers in them; the array and the diagram
        // both get 3 rungs and 3 columns, the range that pass() covers.
        SIZELADINDEXARRAY(3, 3);
        // Words 40, 41 and 42 of this scheme are the outline colours that the tests later look for
        // around terminal IDs, wire numbers and descriptions.
        SETDLLSCHEMEINFO(0, textScheme().data());
        ACCESSCONVERTTOSCHEMECOLORS(0);
        SETGLBDISPLAYOUTLINES();
        SIZEFONTTABLEARRAY(1);
        SETFONTNAME(1, " Arial ");
        setStyles(1.0f);
        // The fixture holds both the box and its handle, while the engine is given the handle
        // alone. The text painters use this box for formatting, so it has to be registered before
        // one of them runs.
        box_ = std::make_shared<user::FormattingTextBox>();
        boxHandle_ = user::RegisterWindow(box_);
        SETDLLFORMATTEXTHWNDS(boxHandle_, 0);
        SIZEDESCRIPTIONTEXTARRAY(3);
        SETDESCRIPTIONTEXT(1, "Motor starter overload relay");
        SETDESCRIPTIONTEXT(2, "W12");
        SETDESCRIPTIONTEXT(3, "  \r\n \r\n ");
        // Only two ID texts exist, which makes an index such as 5 lie beyond the array.
        SIZEIDBOXTEXTARRAY(2);
        SETIDBOXTEXT(1, "13");
        SETIDBOXTEXT(2, "A1");
    }
    void TearDown() override
    {
        SETGLBPOWERSWITCH(kPowerOff);
        // The engine has to drop the handle before the window is unregistered, or it would keep a
        // handle to a window that is gone.
        SETDLLFORMATTEXTHWNDS(0, 0);
        user::UnregisterWindow(boxHandle_);
        SIZEDESCRIPTIONTEXTARRAY(0);
        SIZEIDBOXTEXTARRAY(0);
        SIZEFONTTABLEARRAY(0);
        SIZELADINDEXARRAY(0, 0);
        RESETGLBDISPLAYOUTLINES();
        setUpConfiguration();
        clearTextStyles();
        DisplayStateTest::TearDown();
    }

    // Stores each style twice, as the zoom-100 structure and as entry 0 of the current styles, and
    // then records the zoom for entry 0. The point sizes are not scaled here: a description stays
    // at 8 points for zoom 1.5 as for 1.0.
    static void setStyles(float zoom)
    {
        const rw::FONTOPTIONS description = textStyleOf(8, kBlue, 13);
        const rw::FONTOPTIONS wire = textStyleOf(8, kDarkRed, 13);
        const rw::FONTOPTIONS terminal = textStyleOf(7, kDarkGreen, 11);
        SETDLLDESCRIPTIONZOOM100STRUCTURE(description);
        SETDLLWIREIDZOOM100STRUCTURE(wire);
        SETDLLTERMINALIDZOOM100STRUCTURE(terminal);
        SETDLLDESCRIPTIONSTRUCTURE(0, description);
        SETDLLWIREIDSTRUCTURE(0, wire);
        SETDLLTERMINALIDSTRUCTURE(0, terminal);
        SETSCREENZOOMVALUE(0, zoom);
    }

    // The pass borrows the canvas's device context and the clip rectangle, so both must outlive
    // it. The scroll members keep their defaults; a test that scrolls has to set them on the
    // returned pass.
    static CellTextPass pass(const MemoryCanvas& canvas, float zoom, const int32_t* clip)
    {
        CellTextPass p;
        p.dc = canvas.dc;
        p.clip = clip;
        p.outlines = 1;
        p.firstRung = 1;
        p.lastRung = 3;
        p.firstColumn = 1;
        p.lastColumn = 3;
        p.zoom = zoom;
        return p;
    }

    // Asks the layout functions where a cell's text box lies, at scroll 0. The result fits only a
    // canvas drawn without scrolling and at the same zoom, so callers pass the zoom they drew
    // with.
    static PixelBox descriptionBoxOf(float zoom, CellAddress a)
    {
        return descriptionBox(zoom, textLayoutType(), a, symbolBox(zoom, a.rung, a.plane, a.column, 0, 0), {});
    }

    std::shared_ptr<user::FormattingTextBox> box_;
    user::HWND boxHandle_ = 0;
    const std::array<int32_t, 4> clip_{0, 0, 400, 400};
};

} // namespace

// One cell has a text and the other has description pointer 0, which stands for an empty box: it
// can show an outline but never text. Text depends on the zoom alone and outlines on the power
// state alone, so each is checked separately.
TEST_F(CellTexts, TextsShowAboveTheSmallestZoomAndOutlinesOnlyWhileEditing)
{
    SETLADINDEXSYMBOLPTR(1, 1, 1, 11);
    SETLADINDEXDESCRIPTIONPTR(1, 1, 1, 1);
    SETLADINDEXSYMBOLPTR(2, 1, 2, 11);
    SETLADINDEXDESCRIPTIONPTR(2, 1, 2, 0);
    struct Case {
        float zoom;
        int32_t power;
        bool text;
        bool outlines;
    };
    // The limit is exclusive: 0.41 still shows text and 0.4 does not. Outlines survive at 0.4 and
    // appear for the off and disabled states, while the on and tripped states drop them even at
    // zoom 1.
    const Case cases[] = {{1.0f, kPowerOff, true, true},   {0.41f, kPowerOff, true, true},
                          {0.4f, kPowerOff, false, true},  {0.4f, kPowerDisabled, false, true},
                          {1.0f, kPowerOn, true, false},   {1.0f, kPowerTripped, true, false}};
    for (const Case& c : cases) {
        MemoryCanvas canvas(400, 400);
        SETGLBPOWERSWITCH(c.power);
        setStyles(c.zoom);
        drawDescriptionTexts(pass(canvas, c.zoom, clip_.data()));
        const QImage image = canvas.image();
        const QRect withText = qRect(descriptionBoxOf(c.zoom, {1, 1, 1}));
        const QRect empty = qRect(descriptionBoxOf(c.zoom, {2, 1, 2}));
        EXPECT_EQ(countColour(image, kBlue, withText) > 0, c.text) << c.zoom << " " << c.power;
        EXPECT_EQ(countColour(image, kDescriptionOutline, withText) > 0, c.outlines) << c.zoom << " " << c.power;
        EXPECT_EQ(countColour(image, kDescriptionOutline, empty) > 0, c.outlines) << c.zoom << " " << c.power;
        EXPECT_EQ(countColour(image, kBlue, empty), 0);
    }
}

// All boxes here are empty, so the ink on their edges comes from the outline. A solid edge has
// every pixel inked, a dotted one only some of them.
TEST_F(CellTexts, LockedTextsHaveASolidOutlineTerminalIdBoxesAreDotted)
{
    SETLADINDEXSYMBOLPTR(1, 1, 1, 11);
    SETLADINDEXDESCRIPTIONPTR(1, 1, 1, 0);
    SETLADINDEXSYMBOLPTR(2, 1, 1, 11);
    SETLADINDEXDESCRIPTIONPTR(2, 1, 1, 0);
    // Bit 0 of the label flags locks the text of this cell; the cell in rung 1 is otherwise set up
    // alike and stays unlocked.
    ladderCell(2, 1, 1)->at(rw::LadIndexOffset::WireLabelFlags) = 1;
    SETLADINDEXSYMBOLPTR(3, 1, 2, 11);
    SETLADINDEXIDBOXPTR(1, 3, 1, 2, 0);
    MemoryCanvas canvas(400, 400);
    drawDescriptionTexts(pass(canvas, 1.0f, clip_.data()));
    drawTerminalIdTexts(pass(canvas, 1.0f, clip_.data()));
    const QImage image = canvas.image();
    // A QRect made from two points includes both of them, so these strips are one pixel thick and
    // run from corner to corner.
    auto topEdge = [](const PixelBox& b) { return QRect(QPoint(b.left, b.top), QPoint(b.right, b.top)); };
    auto leftEdge = [](const PixelBox& b) { return QRect(QPoint(b.left, b.top), QPoint(b.left, b.bottom)); };
    const PixelBox unlocked = descriptionBoxOf(1.0f, {1, 1, 1});
    const PixelBox locked = descriptionBoxOf(1.0f, {2, 1, 1});
    EXPECT_LT(countColour(image, kDescriptionOutline, leftEdge(unlocked)), unlocked.bottom - unlocked.top);
    // Both ends of the edge count, hence the + 1: a box from 10 to 20 has 11 pixels on its left
    // edge.
    EXPECT_EQ(countColour(image, kDescriptionOutline, leftEdge(locked)), locked.bottom - locked.top + 1);
    const rw::FONTOPTIONS& style = *textStyle(TextStyleKind::TerminalId, 0);
    const PixelBox id = *terminalIdBox(1.0f, style, 1, 2, 1, symbolBox(1.0f, 3, 1, 2, 0, 0));
    const int idEdge = countColour(image, kIdOutline, topEdge(id));
    EXPECT_GT(idEdge, 0);
    EXPECT_LT(idEdge, id.right - id.left);
}

// Both cells point at the same text, \"W12\", and differ in symbol code. Ink in the wire cell and
// none in the symbol cell therefore shows that the code decides, not the pointer.
TEST_F(CellTexts, WireNumbersServeWireCellsOnly)
{
    SETLADINDEXSYMBOLPTR(1, 1, 1, kWireCell);
    SETLADINDEXDESCRIPTIONPTR(1, 1, 1, 2);
    SETLADINDEXSYMBOLPTR(2, 1, 2, 11);
    SETLADINDEXDESCRIPTIONPTR(2, 1, 2, 2);
    MemoryCanvas canvas(400, 400);
    drawWireNumberTexts(pass(canvas, 1.0f, clip_.data()));
    const QImage image = canvas.image();
    EXPECT_GT(countColour(image, kDarkRed, qRect(descriptionBoxOf(1.0f, {1, 1, 1}))), 0);
    EXPECT_GT(countColour(image, kWireOutline, qRect(descriptionBoxOf(1.0f, {1, 1, 1}))), 0);
    EXPECT_EQ(countColour(image, kDarkRed, qRect(descriptionBoxOf(1.0f, {2, 1, 2}))), 0);
    EXPECT_EQ(countColour(image, kWireOutline, qRect(descriptionBoxOf(1.0f, {2, 1, 2}))), 0);
    // The formatting box gets the system font back.
    EXPECT_EQ(user::GetWindowFont(boxHandle_), gdi::GetStockObject(gdi::SYSTEM_FONT));
}

// Covers three pointers in one wire cell of plane 0: 5 lies beyond the two stored texts, 1 is
// valid and -1 means no box. Drawing writes to the cell, since the bad index is replaced by 0,
// while the other two stay as they were.
TEST_F(CellTexts, ATerminalIdIndexBeyondTheArrayIsClearedAndOthersDrawn)
{
    SETLADINDEXSYMBOLPTR(2, 0, 2, kWireCell);
    SETLADINDEXIDBOXPTR(1, 2, 0, 2, 5);
    SETLADINDEXIDBOXPTR(3, 2, 0, 2, 1);
    SETLADINDEXIDBOXPTR(4, 2, 0, 2, -1);
    MemoryCanvas canvas(400, 400);
    drawTerminalIdTexts(pass(canvas, 1.0f, clip_.data()));
    EXPECT_EQ(GETLADINDEXIDBOXPTR(1, 2, 0, 2), 0);
    EXPECT_EQ(GETLADINDEXIDBOXPTR(3, 2, 0, 2), 1);
    EXPECT_EQ(GETLADINDEXIDBOXPTR(4, 2, 0, 2), -1);
    const rw::FONTOPTIONS& style = *textStyle(TextStyleKind::TerminalId, 0);
    const PixelBox symbol = symbolBox(1.0f, 2, 0, 2, 0, 0);
    const QImage image = canvas.image();
    EXPECT_GT(countColour(image, kDarkGreen, qRect(*terminalIdBox(1.0f, style, 3, 2, 0, symbol))), 0);
    // The cleared pointer counts as 0 within the same pass: type 1 gets the outline of an empty
    // box but no text.
    EXPECT_GT(countColour(image, kIdOutline, qRect(*terminalIdBox(1.0f, style, 1, 2, 0, symbol))), 0);
    EXPECT_EQ(countColour(image, kDarkGreen, qRect(*terminalIdBox(1.0f, style, 1, 2, 0, symbol))), 0);
}

// Calls the text routine directly with a 60-pixel-wide formatting box, so that the sample texts
// wrap, and compares the inked rectangle with the target area. The tolerances of a few pixels
// allow for the blank space that glyphs leave inside their line.
TEST_F(CellTexts, WrappedTextPlacementByLayoutBits)
{
    const PixelBox area{10, 10, 110, 90};
    const QRect inner(QPoint(area.left, area.top), QPoint(area.right, area.bottom));
    auto draw = [&](const char* text, int32_t bits) {
        MemoryCanvas canvas(200, 120);
        const gdi::HFONT font = gdi::CreateFontA(-11, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 3, 0, "Arial");
        const gdi::HGDIOBJ old = gdi::SelectObject(canvas.dc, font);
        user::SetWindowFont(boxHandle_, font, 0);
        user::MoveWindow(boxHandle_, 1, 1, 60, 80, 0);
        user::SetWindowTextA(boxHandle_, text);
        DRAWDESCRIPTIONTEXT(canvas.dc, boxHandle_, text, 14, area.left, area.top, area.right, area.bottom, bits);
        // A font must not be deleted while it is in use, so the device context gets its old font
        // back and the formatting box lets go of this one first.
        gdi::SelectObject(canvas.dc, old);
        user::SetWindowFont(boxHandle_, 0, 0);
        gdi::DeleteObject(font);
        return canvas.inked();
    };
    // Blanks and line breaks alone count as no text, as does the empty string: nothing may be
    // inked.
    EXPECT_TRUE(draw("  \r\n \r\n  ", 0).isNull());
    EXPECT_TRUE(draw("", 8).isNull());
    const QRect topLeft = draw("alpha beta gamma delta", 0);
    ASSERT_FALSE(topLeft.isNull());
    EXPECT_TRUE(inner.contains(topLeft));
    EXPECT_LE(topLeft.left(), area.left + 2);
    EXPECT_LE(topLeft.top(), area.top + 6);
    // One line is 14 pixels high, so taller ink proves that the text wrapped.
    EXPECT_GT(topLeft.height(), 14); // more than one line
    const QRect bottom = draw("alpha beta gamma delta", kBottom);
    EXPECT_GE(bottom.bottom(), area.bottom - 6);
    EXPECT_LE(bottom.bottom(), area.bottom);
    const QRect right = draw("alpha beta gamma delta", kRightAligned | kMiddle);
    EXPECT_GE(right.right(), area.right - 3);
    // For vertical centring the gap above the ink must match the gap below it, within 8 pixels.
    EXPECT_NEAR(right.top() - area.top, area.bottom - right.bottom(), 8);
    // A text longer than the box stops after the last line that starts inside it.
    const QRect cut = draw("one two three four five six seven eight nine ten eleven twelve", 0);
    EXPECT_LE(cut.bottom(), area.bottom);
}

// Runs the painter of each layer on one wire cell that has a line and a number. The description
// layer must stay blank because a wire cell's text belongs to the wire-number layer, and the ID
// layer because all four pointers are -1.
TEST_F(CellTexts, TheSetUpInstallsTheLinePainterAndTheThreeTextPainters)
{
    SETLADINDEXSYMBOLPTR(1, 1, 1, kWireCell);
    SETLADINDEXLTLINE(1, 1, 1, 1);
    SETLADINDEXDESCRIPTIONPTR(1, 1, 1, 2);
    for (int32_t type = 1; type <= 4; ++type) SETLADINDEXIDBOXPTR(type, 1, 1, 1, -1);
    for (DisplayLayer layer : {DisplayLayer::Symbols, DisplayLayer::DescriptionTexts, DisplayLayer::TerminalIdTexts,
                               DisplayLayer::WireNumberTexts}) {
        // setLayerPainter returns the painter it replaces, so the installed one is read by
        // swapping in a null painter and is put back at once. Without the second call the layer
        // would stay empty for later tests.
        LayerPainter installed = setLayerPainter(layer, nullptr);
        setLayerPainter(layer, installed);
        ASSERT_TRUE(static_cast<bool>(installed)) << static_cast<int>(layer);
        MemoryCanvas canvas(400, 400);
        DisplayPass display;
        display.dc = canvas.dc;
        display.firstRung = display.firstColumn = 1;
        display.lastRung = display.lastColumn = 3;
        display.clientRect = clip_.data();
        display.zoom = 1.0f;
        display.outlines = 1;
        installed(display);
        // The line, the wire number and its box; the cell has no terminal-ID box.
        const bool paints = layer != DisplayLayer::TerminalIdTexts && layer != DisplayLayer::DescriptionTexts;
        EXPECT_EQ(!canvas.inked().isNull(), paints) << static_cast<int>(layer);
    }
}

// Lines and texts of both planes at three zooms, for a person to look at.
TEST_F(CellTexts, LinesAndTextsSheet)
{
    const std::array<float, 3> zooms{0.75f, 1.0f, 1.5f};
    // A symbol of 31 with overhangs of 30 and 60 on both sides gives the cell size: 31 + 2 * 30 =
    // 91 wide and 31 + 2 * 60 = 151 high. Three rungs at zoom 1.5 take 679.5 pixels, which the
    // 700-pixel canvas still holds.
    setReferenceSymbolSize(31, 30, 60, 15);
    setReferenceDisplay(91, 151);
    for (int32_t r = 1; r <= 3; ++r)
        for (int32_t p = 0; p <= 1; ++p)
            for (int32_t c = 1; c <= 3; ++c) {
                // With -1 everywhere, only the cells filled in below have boxes; a pointer of 0
                // would give an empty one.
                SETLADINDEXDESCRIPTIONPTR(r, p, c, -1);
                for (int32_t type = 1; type <= 4; ++type) SETLADINDEXIDBOXPTR(type, r, p, c, -1);
            }
    RESIZEDESCRIPTIONTEXTARRAY(4);
    SETDESCRIPTIONTEXT(4, "PB1\r\nStart");
    // Wires across rung 1 (plane 1 cells 1..3), a wire down column 2, a symbol
    // with a description, a short line, extra stubs, terminal IDs.
    auto wire = [](int32_t r, int32_t p, int32_t c, int32_t lt, int32_t rb) {
        SETLADINDEXSYMBOLPTR(r, p, c, kWireCell);
        SETLADINDEXLTLINE(r, p, c, lt);
        SETLADINDEXRBLINE(r, p, c, rb);
    };
    wire(1, 1, 1, 1, 1);
    wire(1, 1, 3, 1, 9); // RBLine short
    SETLADINDEXDESCRIPTIONPTR(1, 1, 3, 2);
    wire(2, 0, 2, 1, 1);
    wire(1, 0, 2, 1, 1);
    SETLADINDEXSYMBOLPTR(1, 1, 2, 11);
    SETLADINDEXLTLINE(1, 1, 2, 1);
    SETLADINDEXRBLINE(1, 1, 2, 1);
    SETLADINDEXDESCRIPTIONPTR(1, 1, 2, 1);
    SETLADINDEXIDBOXPTR(1, 1, 1, 2, 1);
    SETLADINDEXIDBOXPTR(2, 1, 1, 2, 2);
    SETLADINDEXSYMBOLPTR(2, 1, 2, 12);
    SETLADINDEXLTLINE(2, 1, 2, 1);
    SETLADINDEXRBLINE(2, 1, 2, 1);
    SETLADINDEXDESCRIPTIONPTR(2, 1, 2, 4);
    SETLADINDEXSYMBOLPTR(3, 1, 3, 13);
    SETLADINDEXDESCRIPTIONPTR(3, 1, 3, 0);
    SETLADINDEXIDBOXPTR(3, 3, 1, 3, 0);
    SETLADINDEXSYMBOLPTR(3, 0, 1, 14);
    SETLADINDEXLTLINE(3, 0, 1, 1);
    SETLADINDEXRBLINE(3, 0, 1, 1);
    SETLADINDEXDESCRIPTIONPTR(3, 0, 1, 1);
    ladderCell(3, 0, 1)->at(rw::LadIndexOffset::WireLabelFlags) = 1;
    // Each stub has two bits, the first from the lowest: 0x75 is 01 11 01 01 in binary, so stubs
    // 1, 2 and 4 hold 01 and stub 3 holds 11, where the upper bit makes it short.
    ladderCell(2, 1, 3)->at(rw::LadIndexOffset::ShortBits) = 0x75; // stubs 1, 2, 3 (short), 4
    SETLADINDEXSYMBOLPTR(2, 1, 3, kWireCell);
    SETLADINDEXLTLINE(2, 1, 3, 1);
    SETLADINDEXRBLINE(2, 1, 3, 1);
    ladderCell(2, 1, 3)->at(rw::LadIndexOffset::LineStyleBits) = 0x20; // dashed RBLine line

    QImage sheet(3 * 700, 700, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    for (size_t i = 0; i < zooms.size(); ++i) {
        const float z = zooms[i];
        // The zoom must be recorded before drawing, because DRAWLINE below gets no zoom argument
        // and works from symbolSize(0).
        setStyles(z);
        MemoryCanvas canvas(700, 700);
        gdi::SetBkMode(canvas.dc, gdi::TRANSPARENT); // as the diagram's back buffers
        const std::array<int32_t, 4> clip{0, 0, 699, 699};
        DisplayPass display;
        display.dc = canvas.dc;
        display.firstRung = 1;
        display.lastRung = 3;
        display.firstColumn = 1;
        display.lastColumn = 3;
        display.clientRect = clip.data();
        display.zoom = z;
        display.hScroll = -10;
        display.vScroll = -10;
        for (int32_t r = 1; r <= 3; ++r)
            for (int32_t p = 0; p <= 1; ++p)
                for (int32_t c = 1; c <= 3; ++c) {
                    const PackedCell& cell = *ladderCell(r, p, c);
                    std::array<int32_t, 4> box{};
                    // The scroll of -10 has to match the one in the display and text passes, or
                    // the boxes would not line up with the lines and texts.
                    storePixelBox(symbolBox(z, r, p, c, -10, -10), box.data());
                    const int32_t code = cellValue(cell, cellfield::kSymbolCode);
                    if (code == kWireCell) DRAWLINE(canvas.dc, *symbolSize(0), p, box.data(), 0, 0, 0);
                    if (code > 0) RECTANGLEABS(canvas.dc, box[0], box[1], box[2], box[3], 0x404040, 0, 1, 0);
                }
        paintExtraLineStubs(display);
        paintConnectingLines(display);
        CellTextPass texts = pass(canvas, z, clip.data());
        texts.hScroll = texts.vScroll = -10;
        drawDescriptionTexts(texts);
        drawTerminalIdTexts(texts);
        drawWireNumberTexts(texts);
        painter.drawImage(static_cast<int>(700 * i), 0, canvas.image());
        canvas.image().scaled(1400, 1400).save(QString::fromStdString(
            ::testing::TempDir() + "cell_lines_and_texts_" + std::to_string(static_cast<int>(z * 100)) + ".png"));
        EXPECT_GT(countColour(canvas.image(), kBlue), 0) << z;
        EXPECT_GT(countColour(canvas.image(), kDarkGreen), 0) << z;
    }
    // The painter has to finish with the sheet before the image is saved.
    painter.end();
    sheet.save(QString::fromStdString(::testing::TempDir() + "cell_lines_and_texts.png"));
}
