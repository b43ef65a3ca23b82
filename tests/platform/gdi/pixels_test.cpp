// Pixel read-back and block transfers.

#include "gdi_test_support.h"

#include <gtest/gtest.h>

using namespace gdi;
using namespace gdi_test;

namespace {

TEST(Pixels, ReadBackIsExact)
{
    MemoryCanvas canvas(8, 8);
    // The channels differ within most of these colours, so a swap of red and blue on the way in or
    // out would show.
    const COLORREF colours[] = {RGB(1, 2, 3), RGB(254, 0, 127), RGB(0, 0, 0), RGB(255, 255, 255), RGB(17, 200, 99)};
    int x = 0;
    for (COLORREF colour : colours) {
        EXPECT_EQ(SetPixel(canvas.dc, x, 3, colour), colour);
        EXPECT_EQ(GetPixel(canvas.dc, x, 3), colour);
        ++x;
    }
    // Only the colour bytes count.
    EXPECT_EQ(SetPixel(canvas.dc, 6, 6, 0xFF0000FF), RGB(255, 0, 0));
}

TEST(Pixels, OutsideTheBitmapAnswersInvalid)
{
    MemoryCanvas canvas(8, 8);
    // Valid coordinates run from 0 to 7; the checks step just past the left, right and bottom
    // edges.
    EXPECT_EQ(GetPixel(canvas.dc, -1, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(canvas.dc, 8, 0), CLR_INVALID);
    EXPECT_EQ(SetPixel(canvas.dc, 0, 8, kRed), CLR_INVALID);
}

TEST(Pixels, SetPixelIgnoresTheRasterOperation)
{
    MemoryCanvas canvas(4, 4);
    // Under R2_NOT a drawn pixel would turn from white to black, so reading red proves the colour
    // was stored directly.
    SetROP2(canvas.dc, R2_NOT);
    SetPixel(canvas.dc, 1, 1, kRed);
    EXPECT_EQ(GetPixel(canvas.dc, 1, 1), kRed);
}

TEST(BitBlt, CopiesABlockAndClipsItToBothSides)
{
    MemoryCanvas source(10, 10);
    MemoryCanvas target(10, 10);
    SetPixel(source.dc, 2, 3, kRed);
    SetPixel(source.dc, 9, 9, kBlack);
    // Source (2,3) lands on target (5,5), and source (9,9) would land on (12,11), beyond the
    // target's last pixel (9,9).
    ASSERT_TRUE(BitBlt(target.dc, 5, 5, 10, 10, source.dc, 2, 3, SRCCOPY));
    EXPECT_EQ(target.at(5, 5), kRed);
    EXPECT_EQ(target.inked(), QRect(5, 5, 1, 1)) << "(9,9) lies outside the target";
    // A block partly left of the source copies only what exists.
    EXPECT_TRUE(BitBlt(target.dc, 0, 0, 4, 4, source.dc, -2, -2, SRCCOPY));
    // Two columns and two rows of the block lie before the source's origin, so target (0,0) has no
    // source pixel and keeps its white.
    EXPECT_EQ(target.at(0, 0), kWhite);
}

TEST(BitBlt, AndThenInvertPutsDotsOverAPictureAndLeavesTheRest)
{
    // The snap-grid way: a mask with black dots on white (SRCAND), then a tile
    // with coloured dots on black (SRCINVERT).
    MemoryCanvas picture(6, 6);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x) SetPixel(picture.dc, x, y, RGB(x * 40, y * 40, 90));
    const QImage before = picture.image();
    MemoryCanvas mask(6, 6);
    MemoryCanvas tile(6, 6);
    tile.fill(kBlack);
    const COLORREF dot = RGB(0, 128, 255);
    for (POINT p : {POINT{0, 0}, POINT{3, 3}}) {
        // The same points are black in the mask and coloured in the tile; the two must line up for
        // the dots to come out in their own colour.
        SetPixel(mask.dc, p.x, p.y, kBlack);
        SetPixel(tile.dc, p.x, p.y, dot);
    }
    // AND with white keeps a pixel and AND with black clears it. This has to come first: the XOR
    // that follows gives the exact dot colour only over black, and XOR with the tile's black
    // changes nothing elsewhere.
    ASSERT_TRUE(BitBlt(picture.dc, 0, 0, 6, 6, mask.dc, 0, 0, SRCAND));
    EXPECT_EQ(picture.at(3, 3), kBlack);
    ASSERT_TRUE(BitBlt(picture.dc, 0, 0, 6, 6, tile.dc, 0, 0, SRCINVERT));
    EXPECT_EQ(picture.at(0, 0), dot);
    EXPECT_EQ(picture.at(3, 3), dot);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 6; ++x) {
            // Skips only the two dots, (0,0) and (3,3), where x equals y and is a multiple of 3.
            if (x != y || x % 3 != 0) {
                EXPECT_EQ(picture.image().pixel(x, y), before.pixel(x, y)) << x << "," << y;
            }
        }
    }
}

TEST(BitBlt, InvertTwiceRestores)
{
    MemoryCanvas picture(5, 5);
    MemoryCanvas pattern(5, 5);
    SetPixel(picture.dc, 1, 1, RGB(10, 20, 30));
    SetPixel(pattern.dc, 1, 1, RGB(200, 100, 50));
    const QImage before = picture.image();
    BitBlt(picture.dc, 0, 0, 5, 5, pattern.dc, 0, 0, SRCINVERT);
    // Each channel is XORed by itself: 10 ^ 200 = 194, 20 ^ 100 = 112, 30 ^ 50 = 44. The white
    // rest of the pattern inverts the rest of the picture until the second pass.
    EXPECT_EQ(picture.at(1, 1), RGB(10 ^ 200, 20 ^ 100, 30 ^ 50));
    BitBlt(picture.dc, 0, 0, 5, 5, pattern.dc, 0, 0, SRCINVERT);
    EXPECT_EQ(picture.image(), before);
}

TEST(BitBlt, OverlappingCopyWithinOneContextUsesTheOldPixels)
{
    MemoryCanvas canvas(8, 1);
    for (int x = 0; x < 8; ++x) SetPixel(canvas.dc, x, 0, RGB(x, 0, 0));
    // Source and target overlap by all but one pixel. Copying from left to right in place would
    // spread pixel 0 over the whole row; instead each pixel must get its left neighbour's old
    // value.
    BitBlt(canvas.dc, 1, 0, 7, 1, canvas.dc, 0, 0, SRCCOPY);
    for (int x = 1; x < 8; ++x) EXPECT_EQ(canvas.at(x, 0), RGB(x - 1, 0, 0));
}

TEST(BitBlt, UnknownOperationsAndBadContextsFail)
{
    MemoryCanvas a(4, 4);
    MemoryCanvas b(4, 4);
    // Both contexts are valid here, so only the operation code can make the call fail.
    EXPECT_FALSE(BitBlt(a.dc, 0, 0, 4, 4, b.dc, 0, 0, 0x00EE0086));
    EXPECT_FALSE(BitBlt(a.dc, 0, 0, 4, 4, 0, 0, 0, SRCCOPY));
}

TEST(Surfaces, DrawingOnASurfaceReportsTheChangedPixels)
{
    auto surface = std::make_shared<ImageSurface>(20, 10);
    QRect changed;
    // The areas are united, so the check below holds whether the copy reports once or in several
    // parts.
    surface->onChanged = [&](const QRect& area) { changed |= area; };
    const HDC window = CreateSurfaceDC(surface);
    ASSERT_NE(window, 0);
    MemoryCanvas buffer(20, 10);
    SetPixel(buffer.dc, 4, 4, kRed);
    ASSERT_TRUE(BitBlt(window, 0, 0, 20, 10, buffer.dc, 0, 0, SRCCOPY));
    EXPECT_EQ(changed, QRect(0, 0, 20, 10));
    // The mask drops alpha. A QRgb keeps red in its high colour byte, where a COLORREF keeps it in
    // the lowest.
    EXPECT_EQ(surface->image()->pixel(4, 4) & 0xFFFFFF, 0xFF0000u);
    // A surface context holds no bitmap.
    const HBITMAP bitmap = CreateCompatibleBitmap(window, 2, 2);
    EXPECT_EQ(SelectObject(window, bitmap), 0);
    DeleteObject(bitmap);
    // Row 4 is the last one left at height 5, so the red pixel just survives the cut.
    surface->resize(30, 5);
    EXPECT_EQ(surface->image()->pixel(4, 4) & 0xFFFFFF, 0xFF0000u) << "what fits stays";
    RECT box;
    // The context was made before the resize, so its clip box has to follow the surface's current
    // size.
    GetClipBox(window, &box);
    EXPECT_EQ(box.right, 30);
    EXPECT_EQ(box.bottom, 5);
    DeleteDC(window);
}

} // namespace
