/*
 * Checks how scroll position and client size become a range of visible cells, which layers a
 * repaint runs and in what order, and how a finished picture gets from the back buffer to its
 * window. The layer tests replace the painters with recorders, so the choices of DISPLAYDRAW show
 * up as a list of calls. The window tests register an in-memory surface and compare its pixels
 * before and after the copy. Scroll values, schemes, switches and window records are global, which
 * is why the fixtures set them up and put state back.
 */
#include "engine/display/display_frame.h"
#include "engine/model/constants.h"
#include "engine/rw16.h"
#include "platform/user/standard_windows.h"
#include "platform/user/user.h"
#include "shared/le_codec.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>
#include <map>
#include <vector>

using namespace rw16;
using namespace display_test;

namespace {

using Range = std::array<uint8_t, kVisibleRangeSize>;

// The client area starts at (0, 0) of window 0. GETDISPLAYSTARTEND fills a packed block, decoded
// here so that the tests can compare named fields.
VisibleRange startEnd(int32_t hScroll, int32_t vScroll, int32_t right, int32_t bottom, float zoom)
{
    const int32_t rect[4] = {0, 0, right, bottom};
    Range block{};
    GETDISPLAYSTARTEND(0, hScroll, vScroll, rect, block.data(), zoom);
    return decodeVisibleRange(block.data());
}

using DisplayFrame = DisplayStateTest;

TEST_F(DisplayFrame, VisibleRangeFromScrollAndClientSize)
{
    // With cells of 100 pixels a scroll value reads as hundredths of a cell, and 800 by 600 pixels
    // hold 8 by 6 cells at zoom 1.
    setReferenceDisplay(100, 100);
    setDiagramSize(20, 20);
    struct Case {
        int32_t hScroll;
        float zoom;
        int32_t firstColumn;
        int32_t lastColumn;
    };
    // The last column is round(2 + visible cells) + first column + 1, cut to the diagram's 20
    // columns: scrolled by 150 that is 10 + 2 + 1 = 13. Halves go to the even neighbour, so 0.5
    // becomes 0 and 1.5 becomes 2.
    const Case cases[] = {
        {0, 1.0f, 1, 12},     // round(2 + 8) cells, plus the first and one more
        {50, 1.0f, 1, 12},    // half a cell rounds to 0, raised to 1
        {150, 1.0f, 2, 13},   // one and a half cells round to 2
        {0, 0.0f, 1, 12},     // a zoom of 0 counts as 1
        {0, 2.0f, 1, 8},      // round(2 + 4) + 1 + 1
        {3000, 1.0f, 30, 20}, // scrolled past the end: last < first, nothing drawn
    };
    for (const Case& c : cases) {
        const VisibleRange r = startEnd(c.hScroll, 0, 800, 600, c.zoom);
        EXPECT_EQ(r.firstColumn, c.firstColumn) << c.hScroll << " " << c.zoom;
        EXPECT_EQ(r.lastColumn, c.lastColumn) << c.hScroll << " " << c.zoom;
    }
    // Rungs follow the same sum: 250 / 100 = 2.5 rounds to the even 2, and the last one is round(2
    // + 6) + 2 + 1 = 11.
    const VisibleRange rungs = startEnd(0, 250, 800, 600, 1.0f);
    EXPECT_EQ(rungs.firstRung, 2);
    EXPECT_EQ(rungs.lastRung, 11);
    EXPECT_EQ(rungs.firstPlane, 0);
    EXPECT_EQ(rungs.lastPlane, 1);

    // The 12 of the first case is now cut to the 5 columns there are.
    setDiagramSize(20, 5);
    EXPECT_EQ(startEnd(0, 0, 800, 600, 1.0f).lastColumn, 5);

    // The reserved bytes keep what they held.
    Range block;
    // A pattern other than zero is needed here, since a zeroed block would hide a stray write of
    // 0.
    block.fill(0xAA);
    const int32_t rect[4] = {0, 0, 800, 600};
    GETDISPLAYSTARTEND(0, 0, 0, rect, block.data(), 1.0f);
    EXPECT_EQ(block[5], 0xAA);
    EXPECT_EQ(block[10], 0xAA);
    EXPECT_EQ(rw::le::loadI16(block.data() + 6), 1);

    SETDISPLAYSTARTSTOPSTRUCTURE(1, block.data());
    Range copy{};
    GETDISPLAYSTARTSTOPSTRUCTURE(1, copy.data());
    EXPECT_EQ(copy, block); // the whole block comes back, reserved bytes included
    EXPECT_EQ(GETDLLDISPLAYSTARTSTOPCOLSTART(1), 1);
    EXPECT_EQ(GETDLLDISPLAYSTARTSTOPRUNGSTART(7), 0);
}

// Records which layers a full repaint paints, with what it passes them.
class LayerOrder : public ::testing::Test {
protected:
    // Keeps copies of the values the tests compare, because the pass is handed to the painter by
    // reference for the length of the call.
    struct Call {
        DisplayLayer layer;
        int32_t outlines;
        int32_t markSize;
    };

    void SetUp() override
    {
        for (size_t i = 0; i < static_cast<size_t>(DisplayLayer::Count); ++i) {
            const auto layer = static_cast<DisplayLayer>(i);
            // setLayerPainter returns the painter it replaces, which is kept for TearDown. The
            // recorder captures this fixture, so it must not stay installed once the fixture is
            // gone.
            saved_[layer] = setLayerPainter(layer, [this, layer](const DisplayPass& pass) {
                calls_.push_back({layer, pass.outlines, pass.markSize});
            });
        }
        SETGLBDISPLAYGRIDLAYER(1);
        SETGLBDISPLAYDRAWINGLAYER(1);
        SETGLBDISPLAYOUTLINES();
        // The snap grid appears only in the window last used, so window 0 has to be that one for
        // the expected lists.
        SETLASTWINDOWUSEDINDEX(0);
        area_.fill(0);
        // Element 0 switches the highlight on; without it HighlightFill and HighlightFrame would
        // be missing from the lists.
        area_[0] = 1;
    }

    void TearDown() override
    {
        for (auto& [layer, painter] : saved_) setLayerPainter(layer, painter);
        SETGLBPOWERSWITCH(kPowerOff);
        SETGLBDISPLAYGRIDLAYER(0);
        SETGLBDISPLAYDRAWINGLAYER(0);
        RESETGLBDISPLAYOUTLINES();
    }

    // Runs one repaint over rungs 1 to 2 and columns 1 to 2 and returns the layers in call order.
    // The log is cleared first, so a result never contains calls of an earlier paint, and repeated
    // layers are kept because ConnectionMarks runs twice.
    std::vector<DisplayLayer> paint(int32_t window, int32_t snap = 1, int32_t* area = nullptr)
    {
        calls_.clear();
        const int32_t rect[4] = {0, 0, 40, 40};
        DISPLAYDRAW(canvas_.dc, window, 1, 2, 1, 2, 0, rect, 0, 0, area ? area : area_.data(), 0, 0, snap);
        std::vector<DisplayLayer> layers;
        for (const Call& call : calls_) layers.push_back(call.layer);
        return layers;
    }

    // Looks at the latest paint and takes the first call of the layer. The -99 for a layer that
    // was not painted equals neither flag value, so a comparison with 0 or 1 fails.
    int32_t outlinesOf(DisplayLayer layer) const
    {
        for (const Call& call : calls_)
            if (call.layer == layer) return call.outlines;
        return -99;
    }

    gdi_test::MemoryCanvas canvas_{40, 40};
    std::map<DisplayLayer, LayerPainter> saved_;
    std::vector<Call> calls_;
    std::array<int32_t, 38> area_{};
};

using L = DisplayLayer;

TEST_F(LayerOrder, PowerStateMatrix)
{
    const std::vector<L> head{L::Symbols, L::TransformerLines, L::DescriptionTexts, L::TerminalIdTexts,
                              L::WireNumberTexts};
    std::vector<L> stopped = head;
    stopped.insert(stopped.end(), {L::TransformerOrientation, L::Crossovers, L::MultiCellSymbols,
                                   L::ConnectionMarks, L::ConnectionMarks, L::AssignmentLinks, L::GroupLinks,
                                   L::ConnectingLineHighlights, L::SnapGrid, L::DrawingObjects, L::HighlightFill,
                                   L::HighlightFrame});
    // Compared with the stopped list, SymbolStatus takes the place of TransformerOrientation, and
    // the links, the connecting line highlights and the snap grid drop out.
    std::vector<L> running = head;
    running.insert(running.end(), {L::SymbolStatus, L::Crossovers, L::MultiCellSymbols, L::ConnectionMarks,
                                   L::ConnectionMarks, L::DrawingObjects, L::HighlightFill, L::HighlightFrame});
    // Tripped paints like running, and disabled paints like stopped.
    const std::pair<int32_t, const std::vector<L>*> states[] = {
        {kPowerOff, &stopped}, {kPowerOn, &running}, {kPowerTripped, &running}, {kPowerDisabled, &stopped}};
    for (const auto& [state, expected] : states) {
        SETGLBPOWERSWITCH(state);
        EXPECT_EQ(paint(0), *expected) << state;
        // Drawing objects show outlines only while stopped; crossovers always get the flag.
        EXPECT_EQ(outlinesOf(L::DrawingObjects), state == kPowerOn || state == kPowerTripped ? 0 : 1) << state;
        EXPECT_EQ(outlinesOf(L::Crossovers), 1) << state;
    }
}

TEST_F(LayerOrder, ConnectionMarksGetProbeThenJumperSettings)
{
    int32_t unused = 0;
    // The two sizes differ so that the recorded marks tell the probe pass from the jumper pass;
    // equal values would not show a swapped order.
    ACCESSPROBE(12, 5, unused, unused, unused, unused, unused);
    ACCESSJUMPER(5, 7, unused, unused, unused, unused, unused);
    paint(0);
    std::vector<int32_t> sizes;
    for (const Call& call : calls_)
        if (call.layer == L::ConnectionMarks) sizes.push_back(call.markSize);
    EXPECT_EQ(sizes, (std::vector<int32_t>{5, 7}));
    // TearDown does not touch the probe and jumper settings, so they are set to 8 by hand.
    ACCESSPROBE(12, 8, unused, unused, unused, unused, unused);
    ACCESSJUMPER(5, 8, unused, unused, unused, unused, unused);
}

TEST_F(LayerOrder, LayerSwitchesSnapGridAndHighlight)
{
    SETGLBDISPLAYGRIDLAYER(0);
    // The layers that show cells go with the grid switch, but the snap grid belongs to the drawing
    // switch: it is still here and vanishes in the next check.
    EXPECT_EQ(paint(0), (std::vector<L>{L::SnapGrid, L::DrawingObjects, L::HighlightFill, L::HighlightFrame}));
    SETGLBDISPLAYDRAWINGLAYER(0);
    EXPECT_EQ(paint(0), (std::vector<L>{L::HighlightFill, L::HighlightFrame}));
    SETGLBDISPLAYDRAWINGLAYER(1);

    // The snap grid only in the window last used, and only when asked for.
    EXPECT_EQ(paint(1), (std::vector<L>{L::DrawingObjects, L::HighlightFill, L::HighlightFrame}));
    EXPECT_EQ(paint(0, 0), (std::vector<L>{L::DrawingObjects, L::HighlightFill, L::HighlightFrame}));

    area_[11] = 1; // hidden in window 1
    EXPECT_EQ(paint(1), (std::vector<L>{L::DrawingObjects}));
    EXPECT_EQ(paint(0), (std::vector<L>{L::SnapGrid, L::DrawingObjects, L::HighlightFill, L::HighlightFrame}));
    // Element 0 governs the highlight in both windows, while element 11 above took it from window
    // 1 alone.
    area_[0] = 0;
    EXPECT_EQ(paint(0), (std::vector<L>{L::SnapGrid, L::DrawingObjects}));
    EXPECT_TRUE(paint(2).empty()); // no such window
}

TEST_F(DisplayFrame, EraseBackgroundCoversTheBlockWithMargins)
{
    setReferenceSymbolSize(31, 30, 30);
    setReferenceDisplay(91, 91);
    std::array<uint8_t, 256> scheme{};
    // Word 29 of the scheme, at byte 4 x 29 = 116, is the background colour. Black makes the
    // erased area count as ink on the canvas.
    rw::le::storeI32(scheme.data() + 4 * 29, static_cast<int32_t>(gdi_test::kBlack));
    SETDLLSCHEMEINFO(0, scheme.data());
    gdi_test::MemoryCanvas canvas(160, 160);
    const rw::FONTOPTIONS style{};
    // Blocks (0,30)-(30,60) and (45,75)-(75,105), scrolled by -20: 10 pixels around,
    // the line stub above, the horizontal stub to the right.
    DISPLAYERASEBACKGROUND(canvas.dc, style, style, 1, 1, 1, 1, -20, -20, 1.0f);
    // Left is 0 - 10 + 20 = 10 and top is 30 - 30 - 10 + 20 = 10. Right is 75 + 30 + 10 + 20 = 135
    // and bottom 105 + 10 + 20 = 135, an edge that is itself not painted, hence 134.
    EXPECT_EQ(canvas.inked(), QRect(QPoint(10, 10), QPoint(134, 134)));
}

// A diagram window registered as the program registers it, with its back buffer.
class RegisteredWindow : public DisplayStateTest {
protected:
    void SetUp() override
    {
        window_ = std::make_shared<user::SurfaceWindow>(QSize(40, 30));
        // White differs from the scheme's background, so a copied pixel can be told from an
        // untouched one.
        window_->surface().image()->fill(Qt::white);
        // Registration yields the id that the back buffer and the device context are made from, so
        // it comes first. Both are then entered as record 0, which the display calls look up by
        // window index.
        id_ = user::RegisterWindow(window_);
        buffer_ = user::CreateBackBuffer(id_);
        SETDLLPICTUREBOXARRAY(0, user::GetDC(id_), id_, 40, 30);
        SETDLLBITMAPARRAY(0, rw::DisplayBitmap{buffer_.bitmap, buffer_.dc, buffer_.previous});
        std::array<uint8_t, 256> scheme{};
        rw::le::storeI32(scheme.data() + 4 * 29, static_cast<int32_t>(kBackground));
        SETDLLSCHEMEINFO(0, scheme.data());
        SETSCREENZOOMVALUE(0, 1.0f);
        setReferenceSymbolSize(31, 30, 30);
        setReferenceDisplay(91, 91);
        setDiagramSize(10, 10);
    }
    void TearDown() override
    {
        // The back buffer was created for this window, so it goes before the window is
        // unregistered.
        user::DeleteBackBuffer(buffer_);
        user::UnregisterWindow(id_);
        SETDLLVSCROLLGLOBALS(0, 0);
        DisplayStateTest::TearDown();
    }

    // A COLORREF has red in its low byte and a QRgb has blue there, so the colour is rebuilt from
    // its parts before comparing.
    static bool allOf(const QImage& image, gdi::COLORREF colour)
    {
        const QRgb rgb = qRgb(gdi::GetRValue(colour), gdi::GetGValue(colour), gdi::GetBValue(colour));
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != rgb) return false;
        return true;
    }

    static constexpr gdi::COLORREF kBackground = gdi::RGB(10, 20, 30);
    std::shared_ptr<user::SurfaceWindow> window_;
    user::HWND id_ = 0;
    user::BackBuffer buffer_;
};

TEST_F(RegisteredWindow, DisplayScreenPaintsBackBufferThenWindow)
{
    std::array<int32_t, 38> area{};
    SETDLLVSCROLLGLOBALS(250, 0);
    // A second argument of 0 stops after the back buffer; the later call with 1 also copies it to
    // the window.
    DISPLAYSCREEN(0, 0, area.data());
    EXPECT_TRUE(allOf(*gdi::BitmapImage(buffer_.bitmap), kBackground));
    EXPECT_TRUE(allOf(*window_->surface().image(), gdi_test::kWhite)); // not copied yet
    EXPECT_EQ(GETDLLDISPLAYSTARTSTOPRUNGSTART(0), 3);                  // round(250 / 91)

    DISPLAYSCREEN(0, 1, area.data());
    EXPECT_TRUE(allOf(*window_->surface().image(), kBackground));
}

TEST_F(RegisteredWindow, InvalidateCopiesOneInclusiveRectangle)
{
    // Only the back buffer is erased; the window stays white until the copy, and the EXPECT_NE
    // checks below depend on that.
    ERASEDISPLAY(0);
    // Right and bottom belong to the area, so columns 2 to 5 and rows 3 to 7 are copied, 4 by 5
    // pixels.
    const int32_t rect[4] = {2, 3, 5, 7};
    INVALIDATEDISPLAYRECT(0, rect, 0);
    const QImage& image = *window_->surface().image();
    const QRgb background = qRgb(10, 20, 30);
    EXPECT_EQ(image.pixel(2, 3), background);
    EXPECT_EQ(image.pixel(5, 7), background);
    EXPECT_NE(image.pixel(6, 7), background);
    EXPECT_NE(image.pixel(5, 8), background);
    INVALIDATEDISPLAYRECT(5, rect, 0); // no such window: nothing happens
}

TEST_F(RegisteredWindow, ClipAreaResetToTheWholeWindow)
{
    const gdi::HRGN small = gdi::CreateRectRgn(0, 0, 2, 2);
    gdi::SelectClipRgn(buffer_.dc, small);
    // Selecting a clip region copies it, so the handle can be deleted while the clip stays in
    // force.
    gdi::DeleteObject(small);
    SETCLIPAREATOFULL(0);
    gdi::RECT box{};
    gdi::GetClipBox(buffer_.dc, &box);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 30);
}

} // namespace
