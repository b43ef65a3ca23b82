/*
 * Checks the printing of ladder cells, first on white memory pages whose pixels can be read back,
 * then in a real PDF. The fixture builds a diagram of three rungs and four columns with a coloured
 * wire style, and its helpers place a wire, print the cells and read the pixels along the wire as
 * a string of '#' and '.'. The tests compare such strings for different line styles and power
 * states. The PDF test sends the same cells through a printer context and looks for the title in
 * the extracted text.
 */
#include "engine/display/print_page.h"

#include "engine/model/constants.h"
#include "engine/model/ladder_cells.h"
#include "engine/model/wire_styles.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/printer_page.h"
#include "tests/engine/display/overlay_test_support.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

#include <array>
#include <cstring>
#include <memory>
#include <string>

using namespace rw16;
using namespace overlay_test;

namespace {

constexpr int32_t kDashedBoth = (1 << 4) | (1 << 5);
constexpr int32_t kStyleColour = 0x00A000; // wire style 2

// A white memory page of the given size, released at the end.
struct Page {
    // The bitmap has to be selected before the white fill, which would otherwise miss it. The
    // replaced bitmap is kept for the destructor.
    Page(int width, int height)
    {
        dc = gdi::CreateCompatibleDC(0);
        bitmap = gdi::CreateCompatibleBitmap(dc, width, height);
        previous = gdi::SelectObject(dc, bitmap);
        RECTANGLEFILLABS(dc, 0, 0, width, height, kWhite, kWhite, 0, 1, 0);
    }
    ~Page()
    {
        // The first bitmap goes back in before the context is deleted, so that the page's own
        // bitmap is no longer selected when it is deleted in turn.
        gdi::SelectObject(dc, previous);
        gdi::DeleteDC(dc);
        gdi::DeleteObject(bitmap);
    }
    // Refers to the bitmap's own pixels, so it is valid only as long as the page.
    const QImage& image() const { return *gdi::BitmapImage(bitmap); }
    int32_t dc = 0, bitmap = 0, previous = 0;
};

// Far larger than the memory pages used here, so the visible area never cuts off a cell.
const std::array<int32_t, 4> kWholePage{0, 0, 32676, 32676};

class PrintPage : public OverlayTest {
protected:
    void SetUp() override
    {
        setUpDiagram(3, 4);
        // The table must reach index 2 before that style can be given its colour.
        sizeTable(wireStyles(), 2, false);
        wireStyles().at(2)->WireColour = kStyleColour;
    }
    void TearDown() override
    {
        // Done for every test, so the wire colours are off again even when a test that turned them
        // on has failed.
        ACCESSGLBWIRECOLORSENABLED(1, 0);
        sizeTable(wireStyles(), 0, false);
        OverlayTest::TearDown();
    }

    // A plane-1 wire in (1, 1, 1) with wire style 2 on both sides.
    static void placeWire(int32_t styleBits, int32_t enabled)
    {
        // This also enables the cell, so the caller's enabled value has to be written afterwards.
        place(1, 1, 1, kWireCell);
        PackedCell& cell = *ladderCell(1, 1, 1);
        cell[rw::LadIndexOffset::LineStyleBits] = static_cast<uint8_t>(styleBits);
        cell[rw::LadIndexOffset::WireStyle1 + 4] = 2;
        cell[rw::LadIndexOffset::WireStyle1 + 5] = 2;
        SETLADINDEXENABLED(1, 1, 1, enabled);
        SETRUNGUSAGEARRAY(0, 0);
    }

    static void printCells(int32_t dc, int32_t powerSwitch)
    {
        // Rungs 1 to 3 and columns 1 to 4, the whole diagram of the fixture.
        const std::array<int16_t, 4> range{1, 3, 1, 4};
        DISPLAYPDRAWSYMBOLS(dc, 2, kWholePage.data(), range.data(), range.data(), 0, 0, powerSwitch, 0, 1);
    }

    // The pixels along the wire's centre line through its box.
    static std::string wireRow(const QImage& image, int32_t colour)
    {
        std::array<int32_t, 4> box{};
        // Called for the box it fills in, which tells where the cell was printed. The box is 31
        // pixels high, so the centre line is 15 below its top, and the string has one character
        // for each of its 31 pixels across.
        ISSYMBOLAREAVISIBLE(1.0f, 1, 1, 1, 0, 0, kWholePage.data(), box.data());
        std::string row;
        const QRgb wanted = qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
        for (int x = box[0]; x <= box[2]; ++x) row += image.pixel(x, box[1] + 15) == wanted ? '#' : '.';
        return row;
    }
};

} // namespace

TEST_F(PrintPage, LinesArePiecesOfFourWithGapsOfFour)
{
    Page page(80, 40);
    const rw::SymbolSize size{31, 30, 30, 15};
    const std::array<int32_t, 4> box{40, 5, 70, 35};
    DRAWPLINE(page.dc, size, 1, box.data(), kBlack, 1, 1);
    std::string row;
    for (int x = 40; x <= 55; ++x) row += page.image().pixel(x, 20) == qRgb(0, 0, 0) ? '#' : '.';
    EXPECT_EQ(row, "####....####....");
    // The left line ends T1 + overhang before the box; a short one 15 pixels sooner.
    DRAWPLTSOLIDCONNECTINGLINE(page.dc, size, 1, box.data(), kBlack, 0, 2, 0, 1);
    // The box starts at x = 40, T1 is 30 and the overhang 2, so the line covers 8..39. The short
    // line starts at 8 + 15 = 23.
    EXPECT_EQ(page.image().pixel(39, 20), qRgb(0, 0, 0));
    EXPECT_EQ(page.image().pixel(8, 20), qRgb(0, 0, 0));
    EXPECT_EQ(page.image().pixel(7, 20), qRgb(255, 255, 255));
    Page shortLine(80, 40);
    DRAWPLTCONNECTINGLINE(shortLine.dc, size, 1, box.data(), kBlack, 0, 0x09, 2, 1);
    EXPECT_EQ(shortLine.image().pixel(23, 20), qRgb(0, 0, 0));
    EXPECT_EQ(shortLine.image().pixel(22, 20), qRgb(255, 255, 255));
    Page noLine(80, 40);
    DRAWPRBCONNECTINGLINE(noLine.dc, size, 1, box.data(), kBlack, 0, 0x08, 2, 1);
    EXPECT_EQ(countColour(noLine.image(), kBlack), 0);
}

// On paper a dashed wire stays dashed while powered (the screen turns it solid).
TEST_F(PrintPage, DashedWirePrintsDashedInEveryPowerState)
{
    placeWire(kDashedBoth, 1);
    for (const int32_t power : {kPowerOff, kPowerOn}) {
        SCOPED_TRACE(power);
        Page page(200, 160);
        printCells(page.dc, power);
        EXPECT_EQ(wireRow(page.image(), kBlack).substr(0, 16), "####....####....");
    }
}

// A disabled wire prints black only with the power off; in the disabled state
// (3) it keeps its wire-style colour.
TEST_F(PrintPage, DisabledWireIsBlackOnlyWithThePowerOff)
{
    // With the wire colours off, the style colour could not tell the two power states apart.
    ACCESSGLBWIRECOLORSENABLED(1, -1);
    placeWire(0, 0);
    struct Case {
        int32_t power, colour;
    };
    for (const Case c : {Case{kPowerOff, kBlack}, Case{3, kStyleColour}}) {
        SCOPED_TRACE(c.power);
        Page page(200, 160);
        printCells(page.dc, c.power);
        EXPECT_EQ(wireRow(page.image(), c.colour), std::string(31, '#'));
    }
}

// The grid printed into a PDF page through the printer page context: the
// wires are drawn and the texts stay text.
TEST_F(PrintPage, DiagramPrintsIntoAPdfPageWithRealText)
{
    const QString path = QString::fromStdString(::testing::TempDir() + "PrintPage_DiagramPrintsIntoAPdfPage.pdf");
    // A file left by an earlier run would otherwise satisfy the check for its existence.
    QFile::remove(path);
    place(1, 1, 1, kWireCell);
    place(1, 1, 2, kWireCell);
    place(2, 0, 2, kWireCell);
    placeWire(kDashedBoth, 1);
    place(2, 1, 3, kWireCell);
    // Needed again, as the cell in rung 2 was placed after placeWire had set the usage.
    SETRUNGUSAGEARRAY(0, 0);
    {
        QPdfWriter writer(path);
        writer.setResolution(300);
        auto page = std::make_shared<gdi::PrinterPageSurface>(writer);
        ASSERT_TRUE(page->active());
        const gdi::HDC dc = gdi::CreatePrinterPageDC(page);
        ASSERT_NE(dc, 0);
        EXPECT_GT(page->bounds().width(), 700); // A4 at 96 page pixels to the inch
        printCells(dc, kPowerOff);
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::RECT title{20, 300, 600, 330};
        gdi::DrawTextA(dc, "Motor starter rung", -1, &title, gdi::DT_LEFT | gdi::DT_SINGLELINE);
        gdi::DeleteDC(dc);
        EXPECT_TRUE(page->finish());
    }
    ASSERT_TRUE(QFile::exists(path));
    // The drawing and the file are checked by now; only the text search depends on the external
    // tool.
    if (QStandardPaths::findExecutable("pdftotext").isEmpty()) GTEST_SKIP() << "pdftotext is not installed";
    QProcess text;
    // The "-" sends the text to standard output. Finding the title there shows that it was stored
    // as characters and not just as shapes.
    text.start("pdftotext", {path, "-"});
    ASSERT_TRUE(text.waitForFinished(30000));
    EXPECT_NE(text.readAllStandardOutput().indexOf("Motor starter rung"), -1);
}
