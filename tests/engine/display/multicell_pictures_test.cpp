/*
 * Draws the picture items of one multi-cell symbol into memory canvases and reads single pixels
 * back to see whether an object was drawn and in which colour. The fixture builds the symbol and
 * its three rectangles in the engine's global arrays; the tests then vary visibility bits,
 * colours, flags or the power switch before drawing. That state outlives a test, so the fixture
 * puts back or rebuilds what it changed. The last two tests draw through the whole-symbol call and
 * also save an image.
 */
#include "engine/model/configuration.h"
#include "shared/vbmath.h"
#include "tests/engine/display/display_test_support.h"
#include "tests/engine/model/multicell_fixture.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <filesystem>

#include <array>
#include <cstring>

using namespace rw16;
using namespace rw16::testing;
using gdi_test::MemoryCanvas;

namespace {

constexpr int32_t kOwnColour = 0x0000C0;
constexpr int32_t kFlowGreen = 0x00FF00;
constexpr int32_t kSchemeBackground = 0x335577;

// Symbol 1, 2 x 2 at rung 1, column 1, with set-1 rectangles 1..3: 1 and 2
// its main picture, 3 picture item 1; each a 20 x 15 box at the block's
// top-left corner. Window 1 at zoom 1.
class MultiCellPictures : public MultiCellTest {
protected:
    void SetUp() override
    {
        MultiCellTest::SetUp();
        display_test::setReferenceSymbolSize(31, 30, 20, 15);
        display_test::setReferenceDisplay(91, 71, 10, 5);
        SETSCREENZOOMVALUE(1, 1.0f);
        // Scheme 0 is global, so its 256 bytes are copied out before the 64 four-byte words below
        // replace them.
        std::memcpy(savedScheme_.data(), colorScheme(0)->data(), savedScheme_.size());
        std::array<int32_t, 64> words{};
        words[29] = kSchemeBackground;
        SETDLLSCHEMEINFO(0, reinterpret_cast<const uint8_t*>(words.data()));
        SIZEMULTICELLSYMBOLARRAY(1, 0);
        rw::MULTICELLSYMBOL s{};
        s.StartRung = 1;
        s.StartColumn = 1;
        s.Width = 2;
        s.Height = 2;
        // Each range holds a first and a last object number, both included: {1, 2} covers two
        // objects, {3, 3} just one.
        s.PictureRanges[0] = {1, 2};
        s.PictureRanges[1] = {3, 3};
        SETMULTICELLSYMBOLSTRUCTURE(1, s);
        SIZEDRAWINGOBJECTARRAY(1, 3);
        SIZEMULTICELLSYMBOLOBJECTINFOARRAY(3, 0);
        for (int32_t n = 1; n <= 3; ++n) {
            rw::DRAWINGOBJECT& o = *drawingObjects(1)->at(n);
            o.ObjectType = 3;
            o.LineWidth = 1;
            o.ForeColor = kOwnColour;
            // 7 sets bits 1, 2 and 4, so an object shows in each power and print state tried here
            // until a test narrows it.
            o.Spare2 = 7;
            *mcsObjectInfos().at(n) = {0, 1, 1, 0, 1, 1, 20, 1, 1, 15, 1, 1, 0};
        }
    }
    void TearDown() override
    {
        SETGLBPOWERSWITCH(0);
        SETDLLSCHEMEINFO(0, savedScheme_.data());
        MultiCellTest::TearDown();
        setUpZoomState();
        setUpDisplayContext();
        setUpDisplayFrame();
    }
    static rw::DRAWINGOBJECT& object(int32_t n) { return *drawingObjects(1)->at(n); }
    // The colour of object n's left edge after drawing it alone.
    static gdi::COLORREF drawnEdge(int32_t n, int32_t print, int32_t flowColour = -1, int32_t flowFlag = 0)
    {
        // A new canvas for each call keeps the pixels of an earlier drawing from counting for this
        // one.
        MemoryCanvas canvas(300, 300);
        const int32_t clip[4] = {0, 0, 300, 300};
        DRAWMULTICELLSYMBOLOBJECTPICTUREITEM(canvas.dc, 1, clip, 0, 0, 1, n, 0, print, 0, flowColour, flowFlag, 1.0f);
        // Five rows below the corner the sample lies on the left edge alone, clear of the top
        // edge.
        return canvas.at(object(n).X1, object(n).Y1 + 5);
    }

private:
    std::array<uint8_t, 256> savedScheme_{};
};

TEST_F(MultiCellPictures, ShownByPowerAndPrintState)
{
    struct Case {
        int32_t bits, power, print;
        bool shown;
    };
    // Bit 1 shows an object at power 0 or 3, bit 2 at power 1 or 2, and bit 4 when printing. In
    // the last case bits 3 would match power 1, but printing asks for bit 4 and the object stays
    // hidden.
    const Case cases[] = {
        {1, 0, 0, true},  {1, 3, 0, true},  {1, 1, 0, false}, {2, 1, 0, true},  {2, 2, 0, true},
        {2, 0, 0, false}, {4, 0, 1, true},  {3, 1, 1, false}, // the print flag decides first
    };
    for (const Case& c : cases) {
        object(1).Spare2 = c.bits;
        SETGLBPOWERSWITCH(c.power);
        EXPECT_EQ(drawnEdge(1, c.print) == gdi::COLORREF(kOwnColour), c.shown)
            << c.bits << " " << c.power << " " << c.print;
    }
}

TEST_F(MultiCellPictures, GreyTakesTheSchemeBackgroundAndFlowColoursFollowTheFlag)
{
    object(2).ForeColor = qbColor(7);
    EXPECT_EQ(drawnEdge(2, 0), gdi::COLORREF(kSchemeBackground));
    SETGLBPOWERSWITCH(1);
    // Bit 2 keeps object 3 visible at power 1, so the two edges read next differ only by the flow
    // flag.
    object(3).Spare2 = 2;
    EXPECT_EQ(drawnEdge(3, 0, kFlowGreen, 0), gdi::COLORREF(kOwnColour)); // no flow-colour flag
    EXPECT_EQ(drawnEdge(3, 0, kFlowGreen, 1), gdi::COLORREF(kFlowGreen));
    EXPECT_EQ(GETPICTUREITEMFLOWCOLOR(0, 1, 0, 0, 1, 1, 0), -1); // no object of the item carries the flag
    mcsObjectInfos().at(3)->FlowColourFlag = 1;
    EXPECT_EQ(GETPICTUREITEMFLOWCOLOR(50, 1, 0, 0, 1, 1, 0), 0); // a reference outside the diagram
    // With the switch back at 0 the in-range call answers -1 although object 3 still carries its
    // flag.
    SETGLBPOWERSWITCH(0);
    EXPECT_EQ(GETPICTUREITEMFLOWCOLOR(0, 1, 0, 0, 1, 1, 0), -1);
}

TEST_F(MultiCellPictures, WholeSymbolWithItsPictureItem)
{
    PackedCell* cell = ladderCell(1, 1, 1);
    ASSERT_NE(cell, nullptr);
    (*cell)[rw::LadIndexOffset::PictureItem] = 1;
    // Property 1 holds the item's shift across in pixels as a float; only x moves, so the y of the
    // sample below has no such term.
    setCellFloat(*cell, rw::LadIndexOffset::Property1, 40.0f);
    MemoryCanvas canvas(300, 300);
    const int32_t clip[4] = {0, 0, 300, 300};
    EXPECT_EQ(DISPLAYDRAWMULTICELLSYMBOLOBJECTS(canvas.dc, 1, clip, 0, 0, 0, 0), 0);
    // The item lies 40 pixels right of the cell's box, relative to it.
    const int32_t itemX = rw::roundHalfEven(40.0 + GETSYMBOLLC(1.0f, 1, 1)) + object(3).X1;
    EXPECT_EQ(canvas.at(itemX, rw::roundHalfEven(GETSYMBOLUR(1.0f, 1, 1)) + object(3).Y1 + 5),
              gdi::COLORREF(kOwnColour));
    EXPECT_EQ(canvas.at(object(1).X1, object(1).Y1 + 5), gdi::COLORREF(kOwnColour));
    const std::string path = ::testing::TempDir() + "multicell_picture.png";
    canvas.image().scaled(600, 600).save(QString::fromStdString(path));
}

TEST_F(MultiCellPictures, SampleComponentsAsTheyShow)
{
    const std::filesystem::path bin = QCoreApplication::applicationDirPath().toStdString();
    setUpDrawingLayer();
    setUpMultiCellSymbols();
    makeDiagram(20, 12);
    ASSERT_EQ(load((bin / "Terminal Strips/Terminal Strip - 4 Terminals.TIO").string(), mcs::kTerminalStrip, 1, 1)
                  .result,
              0);
    ASSERT_EQ(load((bin / "PLC IO Modules/PLC Input Module - 8 Inputs.PIO").string(), mcs::kPlcIoModule, 1, 6).result,
              0);
    // The picture item pointers are set only after both components are loaded, and before anything
    // is drawn.
    SETALLMULTICELLSYMBOLPICTUREITEMPTRS();
    MemoryCanvas canvas(1000, 900);
    const int32_t clip[4] = {0, 0, 1000, 900};
    DISPLAYDRAWMULTICELLSYMBOLOBJECTS(canvas.dc, 1, clip, 0, 0, 0, 1);
    // Only the presence of some ink is checked; the saved image is there to be looked at.
    EXPECT_NE(canvas.inked(), QRect());
    const std::string path = ::testing::TempDir() + "multicell_samples.png";
    canvas.image().save(QString::fromStdString(path));
}

} // namespace
