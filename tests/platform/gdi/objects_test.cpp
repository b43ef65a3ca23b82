// Handles, selection and deletion of drawing objects.

#include "gdi_test_support.h"

#include <gtest/gtest.h>

using namespace gdi;
using namespace gdi_test;

namespace {

TEST(Selection, ReturnsThePreviousObjectOfTheSameKind)
{
    MemoryCanvas canvas(4, 4);
    const HPEN red = CreatePen(PS_SOLID, 1, kRed);
    const HPEN blue = CreatePen(PS_SOLID, 2, RGB(0, 0, 255));
    const HBRUSH brush = CreateSolidBrush(kRed);
    const HFONT font = CreateFontA(-13, 0, 0, 0, FW_DONTCARE, 0, 0, 0, ANSI_CHARSET, 0, 0, NONANTIALIASED_QUALITY, 0, "Arial");

    // A new context starts with the black pen, the white brush and the system font.
    EXPECT_EQ(SelectObject(canvas.dc, red), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(canvas.dc, brush), GetStockObject(WHITE_BRUSH));
    // Each kind has its own slot: the brush selected in between did not displace the red pen.
    EXPECT_EQ(SelectObject(canvas.dc, blue), red);
    EXPECT_EQ(SelectObject(canvas.dc, font), GetStockObject(SYSTEM_FONT));
    // Putting the stock objects back releases the four made here; otherwise the deletions at the
    // end would be refused.
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(BLACK_PEN)), blue);
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(WHITE_BRUSH)), brush);
    EXPECT_EQ(SelectObject(canvas.dc, GetStockObject(SYSTEM_FONT)), font);
    for (HGDIOBJ object : {red, blue, brush, font}) EXPECT_TRUE(DeleteObject(object));
}

TEST(Selection, AnObjectStillSelectedCannotBeDeleted)
{
    MemoryCanvas canvas(4, 4);
    const HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    const HGDIOBJ previous = SelectObject(canvas.dc, pen);
    EXPECT_FALSE(DeleteObject(pen));
    SelectObject(canvas.dc, previous);
    EXPECT_TRUE(DeleteObject(pen));
    // The handle must be refused the second time instead of reaching whatever may have taken its
    // slot.
    EXPECT_FALSE(DeleteObject(pen)) << "a deleted handle is gone";
}

TEST(Selection, ABitmapLivesInOneMemoryContextAtATime)
{
    MemoryCanvas canvas(4, 4);
    const HDC other = CreateCompatibleDC(canvas.dc);
    // The canvas still holds the bitmap, so the second context refuses it and answers 0.
    EXPECT_EQ(SelectObject(other, canvas.bitmap), 0);
    const HBITMAP second = CreateCompatibleBitmap(canvas.dc, 2, 2);
    const HGDIOBJ original = SelectObject(other, second);
    // A fresh memory context already has a bitmap of its own, and that is what the first selection
    // returns.
    EXPECT_NE(original, 0);
    // Deleting the context lets go of its bitmap, which can then be deleted.
    EXPECT_TRUE(DeleteDC(other));
    EXPECT_TRUE(DeleteObject(second));
}

TEST(Selection, BadHandlesFailQuietly)
{
    MemoryCanvas canvas(4, 4);
    EXPECT_EQ(SelectObject(0, GetStockObject(BLACK_PEN)), 0);
    EXPECT_EQ(SelectObject(canvas.dc, 0), 0);
    // A number that no create call handed out is treated like a null handle.
    EXPECT_EQ(SelectObject(canvas.dc, 0x7FFF1234), 0);
    EXPECT_FALSE(Rectangle(0, 0, 0, 5, 5));
    // Failure cannot be reported as 0 here, since 0 is the colour black.
    EXPECT_EQ(GetPixel(12345, 0, 0), CLR_INVALID);
    // The handle is valid but names a bitmap, so the kind of object is checked as well.
    EXPECT_FALSE(DeleteDC(canvas.bitmap));
    EXPECT_EQ(CreatePen(9, 1, 0), 0);
}

TEST(Handles, AReusedSlotGetsANewHandle)
{
    const HPEN first = CreatePen(PS_SOLID, 1, 0);
    DeleteObject(first);
    const HPEN second = CreatePen(PS_SOLID, 1, 0);
    // If the old handle still matched, the next line would delete the second pen through it and
    // the last check would fail.
    EXPECT_NE(first, second);
    EXPECT_FALSE(DeleteObject(first));
    EXPECT_TRUE(DeleteObject(second));
}

TEST(Handles, StockObjectsSurviveDeletionAndAreNotCounted)
{
    // The count is compared with its value at the start, so objects alive elsewhere in the process
    // do not disturb the test.
    const int live = CountLiveObjects();
    EXPECT_TRUE(DeleteObject(GetStockObject(NULL_BRUSH)));
    EXPECT_NE(GetStockObject(NULL_BRUSH), 0);
    EXPECT_EQ(GetStockObject(99), 0);
    const HBRUSH brush = CreateSolidBrush(0);
    EXPECT_EQ(CountLiveObjects(), live + 1);
    DeleteObject(brush);
    EXPECT_EQ(CountLiveObjects(), live);
}

TEST(Handles, AreThirtyTwoBitPositiveIds)
{
    const HPEN pen = CreatePen(PS_SOLID, 1, 0);
    // Zero is what a failed create call returns, so a live handle has to differ from it.
    EXPECT_GT(pen, 0);
    DeleteObject(pen);
}

TEST(Clip, RegionLimitsDrawingAndClipBox)
{
    MemoryCanvas canvas(20, 20);
    RECT box;
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    // Right and bottom of the box are exclusive, so they equal the width and height of the canvas.
    EXPECT_EQ(box.right, 20);
    EXPECT_EQ(box.bottom, 20);

    const HRGN region = CreateRectRgn(5, 6, 10, 12);
    EXPECT_EQ(SelectClipRgn(canvas.dc, region), SIMPLEREGION);
    // The context keeps its own copy: the region may go at once.
    EXPECT_TRUE(DeleteObject(region));
    EXPECT_EQ(GetClipBox(canvas.dc, &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 6);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(box.bottom, 12);
    {
        Tools tools(canvas.dc, GetStockObject(NULL_PEN), CreateSolidBrush(kBlack));
        // With the null pen the fill stops one pixel short of the edges given, so 21 is what it
        // takes to cover all 20 pixels and leave the clip region as the only limit.
        Rectangle(canvas.dc, 0, 0, 21, 21);
    }
    // The region's right 10 and bottom 12 are exclusive, hence the last inked pixel is (9,11).
    EXPECT_EQ(canvas.inked(), QRect(QPoint(5, 6), QPoint(9, 11)));
    EXPECT_EQ(GetPixel(canvas.dc, 2, 2), CLR_INVALID) << "outside the clip region";
    EXPECT_EQ(SetPixel(canvas.dc, 2, 2, kRed), CLR_INVALID);

    // Selecting a region as an object does the same; a null region clears the clip.
    const HRGN outside = CreateRectRgn(30, 30, 40, 40);
    // For a region SelectObject answers with the kind of the resulting clip area, not with a
    // previous handle. This one lies wholly beyond the 20 x 20 canvas, so nothing is left to draw
    // on.
    EXPECT_EQ(SelectObject(canvas.dc, outside), NULLREGION);
    EXPECT_EQ(GetClipBox(canvas.dc, &box), NULLREGION);
    DeleteObject(outside);
    SelectClipRgn(canvas.dc, 0);
    GetClipBox(canvas.dc, &box);
    EXPECT_EQ(box.right, 20);
}

} // namespace
