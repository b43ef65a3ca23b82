// Mapping modes: coordinates, pen widths, corner sizes, text and blocks in
// logical units under MM_ISOTROPIC; clip regions in device pixels.

#include "gdi_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace gdi;
using namespace gdi_test;

namespace {

// A canvas whose logical unit is `scale` device pixels (window 800 x 600).
void mapScaled(HDC dc, double scale)
{
    // The mode must come before the extents, because extents set in MM_TEXT are ignored.
    SetMapMode(dc, MM_ISOTROPIC);
    SetWindowExtEx(dc, 800, 600, nullptr);
    // Both products are cut to whole pixels; a scale of 3 gives 2400 x 1800. The axes keep one
    // ratio, so MM_ISOTROPIC has nothing to shrink.
    SetViewportExtEx(dc, static_cast<int>(800 * scale), static_cast<int>(600 * scale), nullptr);
}

// Device pixels, read from the bitmap (GetPixel would map the point).
COLORREF at(const MemoryCanvas& canvas, int x, int y)
{
    const QRgb rgb = canvas.image().pixel(x, y);
    return RGB(qRed(rgb), qGreen(rgb), qBlue(rgb));
}

// Unlike MemoryCanvas::row, which reads through GetPixel and so maps its coordinates, this takes
// device pixels under any mapping.
std::string row(const MemoryCanvas& canvas, int y, int from, int to)
{
    std::string text;
    for (int x = from; x <= to; ++x) text += at(canvas, x, y) == kWhite ? '.' : '#';
    return text;
}

std::string column(const MemoryCanvas& canvas, int x, int from, int to)
{
    std::string text;
    for (int y = from; y <= to; ++y) text += at(canvas, x, y) == kWhite ? '.' : '#';
    return text;
}

// LPtoDP converts in place, so the point is a local copy that goes in logical and comes back in
// device pixels.
POINT mapped(HDC dc, int x, int y)
{
    POINT p{x, y};
    LPtoDP(dc, &p, 1);
    return p;
}

TEST(GdiMapping, IsotropicPointsExtentsAndOrigins)
{
    MemoryCanvas canvas(8, 8);
    const HDC dc = canvas.dc;
    EXPECT_EQ(mapped(dc, 5, 7).x, 5);
    // Extents are ignored in MM_TEXT.
    EXPECT_EQ(SetWindowExtEx(dc, 10, 10, nullptr), 1);
    EXPECT_EQ(SetViewportExtEx(dc, 30, 30, nullptr), 1);
    // With the extents in force 7 would have become 21 (7 * 30 / 10).
    EXPECT_EQ(mapped(dc, 5, 7).y, 7);

    EXPECT_EQ(SetMapMode(dc, MM_ISOTROPIC), MM_TEXT);
    SetWindowExtEx(dc, 800, 600, nullptr);
    SetViewportExtEx(dc, 2500, 1875, nullptr); // 3.125 device pixels a unit
    // The fractions here are all below one half, so these three values come out the same whether
    // the mapping rounds or truncates.
    EXPECT_EQ(mapped(dc, 10, 3).x, 31);        // 31.25
    EXPECT_EQ(mapped(dc, 10, 3).y, 9);         // 9.375
    EXPECT_EQ(mapped(dc, 2, 0).x, 6);          // 6.25

    // The larger scale shrinks to the smaller: x 2 per unit, y 1 per unit.
    SIZE previous;
    SetViewportExtEx(dc, 1600, 600, &previous);
    // The call hands back the extent as it was set before.
    EXPECT_EQ(previous.cx, 2500);
    EXPECT_EQ(mapped(dc, 100, 100).x, 100);
    EXPECT_EQ(mapped(dc, 100, 100).y, 100);

    SetViewportExtEx(dc, 1600, 1200, nullptr);
    SetWindowOrgEx(dc, 10, 20, nullptr);
    SetViewportOrgEx(dc, 5, 6, nullptr);
    // Both scales are now 2 and a point maps as (logical - window origin) * 2 + viewport origin: x
    // is (10 - 10) * 2 + 5 = 5, y is (23 - 20) * 2 + 6 = 12.
    EXPECT_EQ(mapped(dc, 10, 20).x, 5);
    EXPECT_EQ(mapped(dc, 12, 23).y, 12);
    // A zero window extent would be a divisor of zero in the scale, so it is refused.
    EXPECT_EQ(SetWindowExtEx(dc, 0, 600, nullptr), 0);

    // Back to MM_TEXT the extents are (1, 1); the origins stay.
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_ISOTROPIC);
    // The scale is 1 again but both origins still apply: 12 - 10 + 5 = 7.
    EXPECT_EQ(mapped(dc, 12, 23).x, 7);
    EXPECT_EQ(SetMapMode(dc, 3), 0);
    EXPECT_EQ(SetMapMode(0, MM_TEXT), 0);
}

TEST(GdiMapping, FiguresAndPenWidthsScale)
{
    MemoryCanvas canvas(80, 80);
    mapScaled(canvas.dc, 3);
    {
        // Width 1 is a logical unit: three device pixels.
        Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
        MoveToEx(canvas.dc, 2, 10, nullptr);
        LineTo(canvas.dc, 20, 10);
        // Logical y 10 is device row 30, and a pen three pixels wide centred there covers rows 29
        // to 31.
        EXPECT_EQ(column(canvas, 30, 28, 32), ".###.");
    }
    // The fill writes straight to the image, so no mapping or clip region limits it.
    canvas.fill(kWhite);
    {
        // Width 0 is one device pixel whatever the mapping.
        Tools tools(canvas.dc, CreatePen(PS_SOLID, 0, kBlack), static_cast<HBRUSH>(GetStockObject(NULL_BRUSH)));
        Rectangle(canvas.dc, 2, 2, 12, 12);
        // The corners map to 6 and 36, and the right and bottom edges are exclusive, which makes
        // 35 the last pixel.
        EXPECT_EQ(canvas.inked(), QRect(QPoint(6, 6), QPoint(35, 35)));
        EXPECT_EQ(row(canvas, 20, 5, 8), ".#..");
    }
    canvas.fill(kWhite);
    {
        // Tools passes both handles to DeleteObject at the end of the block; the stock pen
        // survives that, the new brush does not.
        Tools tools(canvas.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kRed));
        Ellipse(canvas.dc, 0, 0, 10, 6);
        EXPECT_EQ(canvas.inked(), QRect(QPoint(0, 0), QPoint(28, 16))); // the mapped box less one, no pen
        POINT triangle[3] = {{0, 0}, {10, 0}, {0, 10}};
        canvas.fill(kWhite);
        Polygon(canvas.dc, triangle, 3);
        // The triangle maps to (0,0), (30,0), (0,30), so its long side is x + y = 30: (1,28) lies
        // inside it, (28,28) far outside.
        EXPECT_EQ(at(canvas, 1, 28), kRed);
        EXPECT_EQ(at(canvas, 28, 28), kWhite);
    }
}

TEST(GdiMapping, ClipRegionStaysInDevicePixelsAndClipBoxIsLogical)
{
    MemoryCanvas canvas(40, 40);
    mapScaled(canvas.dc, 2);
    const HRGN region = CreateRectRgn(0, 0, 10, 10);
    SelectClipRgn(canvas.dc, region);
    DeleteObject(region);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    // The region ends at device pixel 10, which is 5 in logical units of two pixels.
    EXPECT_EQ(box.right, 5);
    Tools tools(canvas.dc, static_cast<HPEN>(GetStockObject(NULL_PEN)), CreateSolidBrush(kBlack));
    Rectangle(canvas.dc, 2, 2, 20, 20);
    // The rectangle starts at device pixel 4 and would run on well past the region, which cuts it
    // after pixel 9.
    EXPECT_EQ(canvas.inked(), QRect(QPoint(4, 4), QPoint(9, 9)));
    SetPixel(canvas.dc, 1, 1, kRed);
    EXPECT_EQ(at(canvas, 2, 2), kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kRed);
}

HFONT dejaVu(int height)
{
    // The caller owns the font and has to select it out of its context before deleting it. Turning
    // antialiasing off keeps the ink free of grey edge pixels.
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0,
                       "DejaVu Sans");
}

// Text drawn and measured with a font at `height` under `scale`: the extent,
// the DT_CALCRECT width and tmHeight (logical) and the inked device pixels.
struct TextSample {
    SIZE extent;
    int calcWidth = 0;
    int metricsHeight = 0;
    QRect ink;
};

TextSample sampleText(int height, double scale)
{
    MemoryCanvas canvas(200, 80);
    // At scale 1 the context stays in MM_TEXT, which gives a baseline drawn with no mapping set
    // up.
    if (scale != 1) mapScaled(canvas.dc, scale);
    const HFONT font = dejaVu(height);
    const HGDIOBJ previousFont = SelectObject(canvas.dc, font);
    SetBkMode(canvas.dc, TRANSPARENT);
    TextSample sample;
    GetTextExtentPoint32A(canvas.dc, "Page 7", -1, &sample.extent);
    RECT calc{0, 0, 50, 20};
    // DT_CALCRECT only measures and writes the size into the rectangle, so the ink read later
    // comes from the second DrawTextA alone.
    DrawTextA(canvas.dc, "Page 7", -1, &calc, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    sample.calcWidth = calc.right;
    TEXTMETRIC metrics;
    GetTextMetricsA(canvas.dc, &metrics);
    sample.metricsHeight = metrics.tmHeight;
    RECT rect{0, 0, 100, 40};
    DrawTextA(canvas.dc, "Page 7", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    sample.ink = canvas.inked();
    // A font that is still selected cannot be deleted, so the old one goes back first.
    SelectObject(canvas.dc, previousFont);
    DeleteObject(font);
    return sample;
}

TEST(GdiMapping, TextTakesItsMappedHeightAndMeasuresInLogicalUnits)
{
    // Height 24 at scale 1 and height 12 at scale 2 both ask for 24 device pixels, so the ink has
    // to match exactly.
    const TextSample device = sampleText(-24, 1);
    const TextSample mapped = sampleText(-12, 2);
    EXPECT_EQ(mapped.ink, device.ink);
    // An odd device size rounds up when halved: 85 pixels would be 43 units.
    EXPECT_EQ(mapped.extent.cx, (device.extent.cx + 1) / 2);
    EXPECT_EQ(mapped.extent.cy, (device.extent.cy + 1) / 2);
    EXPECT_EQ(mapped.calcWidth, mapped.extent.cx);
    EXPECT_EQ(mapped.metricsHeight, mapped.extent.cy);
}

TEST(GdiMapping, BlocksStretchToTheirMappedSize)
{
    MemoryCanvas source(2, 2);
    SetPixel(source.dc, 0, 0, kRed);
    MemoryCanvas target(10, 10);
    mapScaled(target.dc, 2);
    // The source context is unscaled, so its 2 x 2 pixels fill 4 x 4 device pixels from (2,2), and
    // the one red pixel becomes the block from 2 to 3 on both axes.
    EXPECT_EQ(BitBlt(target.dc, 1, 1, 2, 2, source.dc, 0, 0, SRCCOPY), 1);
    EXPECT_EQ(row(target, 2, 0, 6), "..##...");
    EXPECT_EQ(at(target, 3, 3), kRed);
    EXPECT_EQ(at(target, 4, 4), kWhite);
    EXPECT_EQ(target.inked(), QRect(QPoint(2, 2), QPoint(3, 3)));
}

} // namespace
