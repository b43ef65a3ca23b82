/*
 * Checks the snap grid: rounding a coordinate to it, its settings, and the dotted tile laid over a
 * window. The engine holds the settings and the tiles between calls, so spacing, zoom and tile
 * size have to be set before a tile is drawn, and the fixture resets them after each test. Bitmaps
 * are made here, passed to the engine as records of three handles where it is to keep them, and
 * read back pixel by pixel.
 */
#include "engine/display/snap_grid.h"

#include "engine/model/setup.h"
#include "engine/rw16.h"
#include "platform/gdi/gdi.h"
#include "tests/engine/colour_values.h"
#include "tests/engine/display/display_test_support.h"

#include <gtest/gtest.h>

#include <QImage>

#include <array>

using namespace rw16;

namespace {

constexpr int32_t kDotColour = 0x0000FF; // red, 0x00BBGGRR
constexpr int32_t kPaper = 0xC0C0C0;

// A bitmap selected into a memory context, released at the end.
struct MemoryBitmap {
    MemoryBitmap(int width, int height)
    {
        dc = gdi::CreateCompatibleDC(0);
        bitmap = gdi::CreateCompatibleBitmap(dc, width, height);
        previous = gdi::SelectObject(dc, bitmap);
    }
    ~MemoryBitmap()
    {
        // A zero context means handOver has run and the handles belong to the grid; releasing them
        // here as well would free them twice.
        if (dc == 0) return;
        // GDI does not delete a bitmap that is still selected into a context, so the earlier one
        // goes back first.
        gdi::SelectObject(dc, previous);
        gdi::DeleteDC(dc);
        gdi::DeleteObject(bitmap);
    }
    // Handed over to the grid, which releases it.
    std::array<int32_t, 3> handOver()
    {
        // The order is bitmap, context, previous bitmap. The last test relies on it when it reads
        // elements 0 and 1.
        const std::array<int32_t, 3> record{bitmap, dc, previous};
        dc = 0;
        return record;
    }
    int32_t dc = 0, bitmap = 0, previous = 0;
};

// The engine keeps red in the lowest byte, QRgb in the third, so the bytes are taken apart:
// 0x0000FF becomes qRgb(255, 0, 0).
QRgb rgbOf(int32_t colour) { return qRgb(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

class SnapGrid : public display_test::DisplayStateTest {
protected:
    void TearDown() override
    {
        // Tiles handed over during a test live on in the engine, so both windows are emptied
        // before the settings are reset.
        DELETESNAPGRIDBITMAP(0);
        DELETESNAPGRIDBITMAP(1);
        setUpSnapGrid();
        DisplayStateTest::TearDown();
    }

    // Window 0's tile and mask for spacing 10 x 10, as the main program builds them.
    void buildWindowZeroGrid(int width, int height)
    {
        const std::array<int32_t, 2> spacing{10, 10};
        SETSNAPGRIDVALUESTRUCTURE(spacing.data());
        SETSNAPGRIDBITMAPSIZESTRUCTURE(0, width, height);
        MemoryBitmap tile(width, height), mask(width, height);
        const auto tileRecord = tile.handOver();
        SETSNAPGRIDBITMAPSTRUCTURE(0, tileRecord.data());
        DRAWSNAPGRIDONBITMAP(GETSNAPGRIDBITMAPHDC(0), 0, kDotColour, 0);
        const auto maskRecord = mask.handOver();
        SETSNAPGRIDBITMAPMASKSTRUCTURE(0, maskRecord.data());
        // The tile has red dots on black, the mask black dots on white. Together they let the
        // paper show through between the dots.
        DRAWSNAPGRIDONBITMAP(GETSNAPGRIDBITMAPMASKHDC(0), 0, 0, kWhite);
    }
};

} // namespace

// 15 lies halfway and goes down to 10, and -17 goes to -10 although -20 is nearer. With offset 5
// the value 16 gives 20 + 5 = 25, and a spacing of 0 returns the value as it came.
TEST_F(SnapGrid, SnappingRoundsHalfDownAndTowardZeroForNegatives)
{
    struct Case {
        int32_t min, max, spacing, value, offset, snapped;
    };
    for (const Case c : {Case{-100, 100, 10, 14, 0, 10}, Case{-100, 100, 10, 15, 0, 10}, Case{-100, 100, 10, 16, 0, 20},
                         Case{-100, 100, 10, -17, 0, -10}, Case{0, 100, 10, 104, 0, 100}, Case{0, 100, 10, -4, 0, 0},
                         Case{0, 100, 10, 16, 5, 25}, Case{0, 100, 0, 37, 0, 37}})
        EXPECT_EQ(CALCSNAPGRIDVALUE(0, c.min, c.max, c.spacing, c.value, c.offset), c.snapped) << c.value;
}

TEST_F(SnapGrid, SettingsSpacingsAtZoomAndTileSize)
{
    SETSNAPGRIDVALUE(0, 10);
    SETSNAPGRIDVALUE(1, 20);
    // 10 x 0.25 = 2.5 gives 2, and 10 x 0.3 gives 3, the smallest distance at which dots are
    // painted.
    EXPECT_EQ(GETSNAPGRIDVALUE(0, 0.25f), 2);
    EXPECT_EQ(GETSNAPGRIDVALUE(0, 0.3f), 3);
    std::array<int32_t, 2> atZoom{};
    GETSNAPGRIDVALUESTRUCTURE(atZoom.data(), 1.5f);
    EXPECT_EQ(atZoom, (std::array<int32_t, 2>{15, 30}));

    SETSNAPGRIDENABLED(-1);
    SETSNAPGRIDVISIBLE(-1);
    // Disabling the grid also clears its visibility, and enabling it again does not bring that
    // back; it has to be set anew.
    SETSNAPGRIDENABLED(0);
    EXPECT_EQ(GETSNAPGRIDVISIBLE(), 0);
    SETSNAPGRIDENABLED(-1);
    EXPECT_EQ(GETSNAPGRIDVISIBLE(), 0);
    SETSNAPGRIDVISIBLE(-1);
    EXPECT_EQ(GETSNAPGRIDVISIBLE(), -1);

    SETSNAPGRIDBITMAPSIZESTRUCTURE(1, 640, 480);
    EXPECT_EQ(GETSNAPGRIDBITMAPSIZE(1, 0), 640);
    EXPECT_EQ(GETSNAPGRIDBITMAPSIZE(1, 1), 480);
    // There is no window 2, so its size reads as 0.
    EXPECT_EQ(GETSNAPGRIDBITMAPSIZE(2, 1), 0);
}

// Zoom 0.25 leaves the tile unpainted; at 0.3 the dots lie every 3 pixels.
TEST_F(SnapGrid, DotsOnlyWhenAtLeastThreePixelsApart)
{
    for (const float zoom : {0.25f, 0.3f}) {
        SETSCREENZOOMVALUE(0, zoom);
        const std::array<int32_t, 2> spacing{10, 10};
        SETSNAPGRIDVALUESTRUCTURE(spacing.data());
        SETSNAPGRIDBITMAPSIZESTRUCTURE(0, 12, 12);
        MemoryBitmap tile(12, 12);
        RECTANGLEFILLABS(tile.dc, 0, 0, 12, 12, kPaper, kPaper, 0, 1, 0);
        DRAWSNAPGRIDONBITMAP(tile.dc, 0, kDotColour, 0);
        const QImage& image = *gdi::BitmapImage(tile.bitmap);
        if (zoom < 0.3f) {
            EXPECT_EQ(image.pixel(0, 0), rgbOf(kPaper));
        } else {
            EXPECT_EQ(image.pixel(0, 0), rgbOf(kDotColour));
            EXPECT_EQ(image.pixel(3, 6), rgbOf(kDotColour));
            // The ground colour 0 has replaced the paper between the dots. A pixel needs both
            // coordinates on a multiple of 3 to be a dot.
            EXPECT_EQ(image.pixel(1, 0), rgbOf(0));
            EXPECT_EQ(image.pixel(3, 5), rgbOf(0));
        }
    }
}

// A scroll of 25 with spacing 10 puts the pattern at x = -5: a dot at window x 5
// (diagram x 30) and everything else on the back buffer unchanged.
TEST_F(SnapGrid, PatternFollowsTheScrollAndLeavesTheRestAlone)
{
    SETSCREENZOOMVALUE(0, 1.0f);
    buildWindowZeroGrid(60, 40);
    MemoryBitmap target(50, 30);
    RECTANGLEFILLABS(target.dc, 0, 0, 50, 30, kPaper, kPaper, 0, 1, 0);
    // The offsets are -5 and -3, so the first full row of dots falls at y = 7, which is diagram y
    // 20.
    DISPLAYSNAPGRID(target.dc, 0, -(25 % 10), -(13 % 10));
    const QImage& image = *gdi::BitmapImage(target.bitmap);
    EXPECT_EQ(image.pixel(5, 7), rgbOf(kDotColour));
    EXPECT_EQ(image.pixel(15, 17), rgbOf(kDotColour));
    EXPECT_EQ(image.pixel(6, 7), rgbOf(kPaper));
    EXPECT_EQ(image.pixel(5, 8), rgbOf(kPaper));
    int dots = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) dots += image.pixel(x, y) == rgbOf(kDotColour);
    // Columns 5, 15, 25, 35 and 45 cross rows 7, 17 and 27.
    EXPECT_EQ(dots, 5 * 3);
}

// The window's own tile and mask are drawn when the dots are laid, as they
// would have been when asked: two drawings at different sizes and spacings
// leave the pixels drawing them at once leaves.
TEST_F(SnapGrid, TileDrawnWhenLaidEqualsTheTileDrawnAtOnce)
{
    const std::array<int32_t, 2> spacing{10, 10};
    SETSNAPGRIDVALUESTRUCTURE(spacing.data());
    MemoryBitmap tile(40, 30), mask(40, 30), atOnce(40, 30);
    // All three start with the same paper, so pixels that no drawing reaches compare equal too.
    for (const int32_t dc : {tile.dc, mask.dc, atOnce.dc}) RECTANGLEFILLABS(dc, 0, 0, 40, 30, kPaper, kPaper, 0, 1, 0);
    const auto tileRecord = tile.handOver();
    const auto maskRecord = mask.handOver();
    SETSNAPGRIDBITMAPSTRUCTURE(0, tileRecord.data());
    SETSNAPGRIDBITMAPMASKSTRUCTURE(0, maskRecord.data());
    const auto drawBoth = [&](float zoom, int32_t width, int32_t height) {
        SETSCREENZOOMVALUE(0, zoom);
        SETSNAPGRIDBITMAPSIZESTRUCTURE(0, width, height);
        // This context belongs to window 0's tile, so the drawing is put off; atOnce was never
        // handed over and is painted at once.
        DRAWSNAPGRIDONBITMAP(tileRecord[1], 0, kDotColour, 0);
        DRAWSNAPGRIDONBITMAP(atOnce.dc, 0, kDotColour, 0);
    };
    drawBoth(1.0f, 38, 28);
    // The second drawing is smaller and its dots lie 5 apart, so dots of the first survive outside
    // 20 x 12. The pixels match only if both drawings are made in order, each with its own zoom
    // and size.
    drawBoth(0.5f, 20, 12);
    MemoryBitmap window(40, 30);
    DISPLAYSNAPGRID(window.dc, 0, 0, 0);
    EXPECT_EQ(*gdi::BitmapImage(tileRecord[0]), *gdi::BitmapImage(atOnce.bitmap));
}
