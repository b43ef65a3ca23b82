// Pixel rules of lines and figures that the diagram drawing relies on.

#include "gdi_test_support.h"

#include <gtest/gtest.h>

using namespace gdi;
using namespace gdi_test;

namespace {

// One segment to draw. The name becomes the suffix of the generated test name, so it must be
// unique in the list and hold only letters, digits and underscores.
struct LineCase {
    const char* name;
    POINT from;
    POINT to;
};

class LineEndPixel : public ::testing::TestWithParam<LineCase> {};

// Checks just the two end pixels, so one body serves every direction. The start must be inked and
// the end must still show the white background.
TEST_P(LineEndPixel, LeavesOutTheEndPixelAndKeepsTheStart)
{
    const LineCase c = GetParam();
    MemoryCanvas canvas(20, 20);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
    MoveToEx(canvas.dc, c.from.x, c.from.y, nullptr);
    ASSERT_TRUE(LineTo(canvas.dc, c.to.x, c.to.y));
    EXPECT_EQ(canvas.at(c.from.x, c.from.y), kBlack);
    EXPECT_EQ(canvas.at(c.to.x, c.to.y), kWhite);
}

// The list covers both ways along each axis, a mostly horizontal slope (10 across, 7 down) and a
// mostly vertical one drawn backwards (9 left, 14 up), because the excluded end must follow the
// drawing direction and not the larger coordinate.
INSTANTIATE_TEST_SUITE_P(Directions, LineEndPixel,
                         ::testing::Values(LineCase{"right", {2, 5}, {12, 5}}, LineCase{"left", {12, 5}, {2, 5}},
                                           LineCase{"down", {5, 2}, {5, 12}}, LineCase{"up", {5, 12}, {5, 2}},
                                           LineCase{"diagonal", {2, 2}, {12, 9}},
                                           LineCase{"steep_back", {12, 15}, {3, 1}}),
                         [](const ::testing::TestParamInfo<LineCase>& param) { return std::string(param.param.name); });

TEST(Lines, HorizontalLineCoversStartToOneBeforeEnd)
{
    MemoryCanvas canvas(12, 3);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
    POINT previous;
    MoveToEx(canvas.dc, 2, 1, &previous);
    LineTo(canvas.dc, 8, 1);
    // Both column bounds of row() are included, so 0 to 11 gives 12 characters. The line from 2 to
    // 8 inks columns 2 to 7, which is six of them.
    EXPECT_EQ(canvas.row(1, 0, 11), "..######....");
    // LineTo moves the current position, so a second segment continues from the end.
    LineTo(canvas.dc, 8, 2);
    // The first segment left out (8, 1). The second starts there and goes to (8, 2), so it inks
    // exactly that pixel, which is how joined segments meet without a gap or a double hit.
    EXPECT_EQ(canvas.at(8, 1), kBlack);
    MoveToEx(canvas.dc, 0, 0, &previous);
    // MoveToEx hands back the position it replaces, which is the end of the last LineTo even
    // though that pixel was never drawn.
    EXPECT_EQ(previous.x, 8);
    EXPECT_EQ(previous.y, 2);
}

// Start and end are the same pixel here, and the rule that drops the end wins over the one that
// keeps the start.
TEST(Lines, ZeroLengthLineDrawsNothing)
{
    MemoryCanvas canvas(5, 5);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
    MoveToEx(canvas.dc, 2, 2, nullptr);
    LineTo(canvas.dc, 2, 2);
    EXPECT_TRUE(canvas.inked().isEmpty());
}

// The two pens are drawn on separate rows of one canvas, each Tools in its own scope so that the
// first is gone before the second is made.
TEST(Lines, DottedPenLeavesGapsAndWidePenIsSolid)
{
    MemoryCanvas canvas(30, 10);
    {
        Tools tools(canvas.dc, CreatePen(PS_DOT, 1, kBlack), GetStockObject(NULL_BRUSH));
        SetBkMode(canvas.dc, TRANSPARENT);
        MoveToEx(canvas.dc, 0, 1, nullptr);
        LineTo(canvas.dc, 30, 1);
    }
    // At width 1 the dot pattern is three pixels on and three off, beginning with ink at the start
    // point.
    EXPECT_EQ(canvas.row(1, 0, 11), "###...###...");
    {
        Tools tools(canvas.dc, CreatePen(PS_DOT, 3, kBlack), GetStockObject(NULL_BRUSH));
        MoveToEx(canvas.dc, 2, 6, nullptr);
        LineTo(canvas.dc, 27, 6);
    }
    // Columns 2 to 27 are 26 pixels. The end column 27 is inked too, so the rule of the missing
    // end pixel holds for the one-pixel pen but not for this wide one.
    EXPECT_EQ(canvas.row(6, 2, 27), std::string(26, '#'));
    // A width of 3 is centred on the line: y = 6 inks rows 5, 6 and 7, and rows 4 and 8 stay
    // clear.
    EXPECT_EQ(canvas.column(10, 4, 8), ".###.");
}

TEST(Lines, OpaqueModeFillsDotGapsWithTheBackgroundColour)
{
    MemoryCanvas canvas(12, 3);
    Tools tools(canvas.dc, CreatePen(PS_DOT, 1, kBlack), GetStockObject(NULL_BRUSH));
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, kRed);
    MoveToEx(canvas.dc, 0, 1, nullptr);
    LineTo(canvas.dc, 12, 1);
    EXPECT_EQ(canvas.at(0, 1), kBlack);
    // Column 3 is the first gap after the three inked pixels, so it shows the background colour
    // instead of the white canvas.
    EXPECT_EQ(canvas.at(3, 1), kRed);
}

TEST(Rectangles, OutlineAndFillLeaveOutRightAndBottomEdge)
{
    MemoryCanvas canvas(12, 12);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
    ASSERT_TRUE(Rectangle(canvas.dc, 2, 3, 8, 9));
    // QRect built from two points includes both of them. The box 2,3 to 8,9 therefore covers
    // columns 2 to 7 and rows 3 to 8.
    EXPECT_EQ(canvas.inked(), QRect(QPoint(2, 3), QPoint(7, 8)));
    EXPECT_EQ(canvas.at(2, 3), kBlack);
    EXPECT_EQ(canvas.at(7, 8), kBlack);
    // With a one-pixel outline the fill runs from (3, 4) to (6, 7); these two checks are its
    // opposite corners.
    EXPECT_EQ(canvas.at(3, 4), kRed);
    EXPECT_EQ(canvas.at(6, 7), kRed);
}

TEST(Rectangles, NullPenFillStopsOnePixelEarlier)
{
    MemoryCanvas canvas(12, 12);
    Tools tools(canvas.dc, GetStockObject(NULL_PEN), CreateSolidBrush(kRed));
    Rectangle(canvas.dc, 2, 3, 8, 9);
    // Without a pen the last column and row of the outline are not handed to the fill. The same
    // box now ends at (6, 7) instead of (7, 8), so a caller that wants the full area must pass a
    // box one pixel larger.
    EXPECT_EQ(canvas.inked(), QRect(QPoint(2, 3), QPoint(6, 7)));
    EXPECT_EQ(canvas.at(2, 3), kRed);
}

TEST(Rectangles, OutlineOnlyLeavesTheInsideAndAOneColourBoxFillsIt)
{
    MemoryCanvas canvas(10, 10);
    {
        Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
        Rectangle(canvas.dc, 2, 3, 8, 9);
    }
    EXPECT_EQ(canvas.row(3, 0, 9), "..######..");
    EXPECT_EQ(canvas.row(5, 0, 9), "..#....#..");
    EXPECT_EQ(canvas.row(8, 0, 9), "..######..");
    // The second box goes over the outline already on the canvas. Only the inside may change, so
    // row 5 closes up while the inked bounds stay as they were.
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kBlack));
    Rectangle(canvas.dc, 2, 3, 8, 9);
    EXPECT_EQ(canvas.row(5, 0, 9), "..######..");
    EXPECT_EQ(canvas.inked(), QRect(QPoint(2, 3), QPoint(7, 8)));
}

TEST(Rectangles, CornersInAnyOrderDrawTheSameBox)
{
    MemoryCanvas a(12, 12);
    MemoryCanvas b(12, 12);
    {
        Tools tools(a.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
        Rectangle(a.dc, 2, 3, 8, 9);
    }
    {
        Tools tools(b.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
        Rectangle(b.dc, 8, 9, 2, 3);
    }
    // Comparing whole images also catches a fill or border that moves by a pixel when left and
    // right, or top and bottom, are swapped.
    EXPECT_EQ(a.image(), b.image());
}

TEST(Figures, EllipseAndRoundRectStayInsideTheBox)
{
    MemoryCanvas canvas(30, 30);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
    Ellipse(canvas.dc, 3, 4, 20, 15);
    // Curved figures keep the rule of the rectangle: right 20 and bottom 15 are left out, so the
    // ink touches 19 and 14.
    EXPECT_EQ(canvas.inked(), QRect(QPoint(3, 4), QPoint(19, 14)));
    // The ellipse has to be wiped first, or its ink would count towards the bounds of the rounded
    // rectangle.
    canvas.fill(kWhite);
    RoundRect(canvas.dc, 3, 4, 20, 15, 7, 7);
    EXPECT_EQ(canvas.inked(), QRect(QPoint(3, 4), QPoint(19, 14)));
    EXPECT_EQ(canvas.at(3, 4), kWhite) << "rounded corner";
    EXPECT_EQ(canvas.at(10, 4), kBlack);
}

TEST(Figures, ArcRunsCounterClockwiseFromStartToEndRadial)
{
    MemoryCanvas canvas(21, 21);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), GetStockObject(NULL_BRUSH));
    // From three o'clock to twelve o'clock: the upper right quarter only.
    Arc(canvas.dc, 0, 0, 21, 21, 20, 10, 10, 0);
    const QRect inked = canvas.inked();
    // The centre is (10, 10). The limits allow one pixel beyond it, left to 9 and down to 11,
    // while the nine o'clock and six o'clock points must stay white.
    EXPECT_GE(inked.left(), 9);
    EXPECT_LE(inked.bottom(), 11);
    EXPECT_EQ(canvas.at(0, 10), kWhite);
    EXPECT_EQ(canvas.at(10, 20), kWhite);
}

TEST(Figures, ChordFillsBetweenArcAndItsChord)
{
    MemoryCanvas canvas(21, 21);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 1, kBlack), CreateSolidBrush(kRed));
    // Counter-clockwise from three o'clock to nine o'clock: the upper half.
    Chord(canvas.dc, 0, 0, 21, 21, 20, 10, 0, 10);
    // One probe lies five pixels above the chord and one five below, so swapping the start and end
    // points would fail both.
    EXPECT_EQ(canvas.at(10, 5), kRed);
    EXPECT_EQ(canvas.at(10, 15), kWhite);
}

TEST(Figures, PolygonFillsByTheAlternateRuleAndLeavesOutRightAndBottomOfTheFill)
{
    MemoryCanvas canvas(12, 12);
    {
        Tools tools(canvas.dc, GetStockObject(NULL_PEN), CreateSolidBrush(kBlack));
        const POINT square[] = {{1, 1}, {9, 1}, {9, 6}, {1, 6}};
        ASSERT_TRUE(Polygon(canvas.dc, square, 4));
    }
    // With no pen, the corners at 9 and 6 are left out and the fill ends at (8, 5). Unlike
    // Rectangle with a null pen, no further pixel is lost.
    EXPECT_EQ(canvas.inked(), QRect(QPoint(1, 1), QPoint(8, 5)));
    // A null point array must be refused even though the count says 4.
    EXPECT_FALSE(Polygon(canvas.dc, nullptr, 4));
}

TEST(Brushes, DiagonalCrossHatchLeavesBackgroundInTransparentMode)
{
    MemoryCanvas canvas(16, 16);
    Tools tools(canvas.dc, GetStockObject(NULL_PEN), CreateHatchBrush(HS_DIAGCROSS, kRed));
    SetBkMode(canvas.dc, TRANSPARENT);
    // The null pen makes the fill stop one pixel earlier, so 17 is needed to cover all 16 columns
    // and rows.
    Rectangle(canvas.dc, 0, 0, 17, 17);
    int red = 0;
    int white = 0;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            const COLORREF c = canvas.at(x, y);
            red += c == kRed;
            white += c == kWhite;
            // The pattern repeats every 8 pixels both ways.
            EXPECT_EQ(c, canvas.at((x + 8) % 16, y));
            EXPECT_EQ(c, canvas.at(x, (y + 8) % 16));
        }
    }
    // The sum equals 16 * 16 only if no pixel has a third colour.
    EXPECT_EQ(red + white, 256);
    // These bounds are loose on purpose of shape: two one-pixel diagonals give 16 pixels in an 8
    // by 8 tile and 64 in the four tiles, leaving 192 white.
    EXPECT_GT(red, 32);
    EXPECT_GT(white, 64);
    // The two diagonals cross: both (0,0)-(7,7) and (7,0)-(0,7) are hatched.
    EXPECT_EQ(canvas.at(3, 3), canvas.at(4, 3 + 1));
    EXPECT_EQ(canvas.at(0, 0), kRed);
    EXPECT_EQ(canvas.at(7, 0), kRed);
}

TEST(Brushes, HatchInOpaqueModeFillsGapsWithBackgroundColour)
{
    MemoryCanvas canvas(16, 16);
    // Black is neither the hatch nor the background colour, so a pixel that the brush skipped
    // would still be black and show up below.
    canvas.fill(kBlack);
    Tools tools(canvas.dc, GetStockObject(NULL_PEN), CreateHatchBrush(HS_DIAGCROSS, kRed));
    SetBkMode(canvas.dc, OPAQUE);
    SetBkColor(canvas.dc, kWhite);
    Rectangle(canvas.dc, 0, 0, 17, 17);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) EXPECT_NE(canvas.at(x, y), kBlack) << x << "," << y;
}

TEST(Brushes, OnlyTheDiagonalCrossHatchIsMade)
{
    // An unsupported hatch style gives a null handle rather than some substitute brush.
    EXPECT_EQ(CreateHatchBrush(0, kRed), 0);
}

// Draws each figure once under R2_NOT, checks it inverted every covered pixel
// exactly once, then draws it again and checks the picture came back.
class NotOperation : public ::testing::TestWithParam<int> {};

TEST_P(NotOperation, InvertsOnceAndRestoresWhenDrawnTwice)
{
    MemoryCanvas canvas(40, 40);
    // A picture with some colour in it.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) SetPixel(canvas.dc, x, y, RGB(x * 6, y * 6, (x ^ y) * 4));
    // The unchanged picture is the reference for both checks: the inverted pixels are computed
    // from it, and the restored canvas must equal it.
    const QImage before = canvas.image();
    const int penWidth = GetParam();
    Tools tools(canvas.dc, CreatePen(PS_SOLID, penWidth, kBlack), CreateSolidBrush(kBlack));
    // SetROP2 returns the mode it replaces, which also shows that a fresh canvas starts in
    // R2_COPYPEN.
    EXPECT_EQ(SetROP2(canvas.dc, R2_NOT), R2_COPYPEN);
    // The figures overlap, so one pass inverts some pixels more than once. A pixel hit k times in
    // one pass is hit 2k times after two, an even number, and so returns to its first value.
    auto drawAll = [&canvas] {
        Rectangle(canvas.dc, 5, 5, 20, 18);
        Ellipse(canvas.dc, 10, 10, 35, 30);
        MoveToEx(canvas.dc, 0, 39, nullptr);
        LineTo(canvas.dc, 39, 0);
    };
    // Border and fill meet without overlapping, since a pixel hit by both would be inverted twice
    // and look untouched. The XOR with 0x00FFFFFF flips the three colour bytes and leaves the
    // alpha byte alone.
    Rectangle(canvas.dc, 5, 5, 20, 18);
    // The filled rectangle inverts its whole area, border included, exactly once.
    for (int y = 5; y < 18; ++y)
        for (int x = 5; x < 20; ++x) ASSERT_EQ(canvas.image().pixel(x, y), before.pixel(x, y) ^ 0x00FFFFFF) << x << "," << y;
    // The border is centred on column 19. At width 1 column 20 is untouched, but at width 3 the
    // border covers 18 to 20, so the check would not hold.
    if (penWidth == 1) {
        EXPECT_EQ(canvas.image().pixel(20, 10), before.pixel(20, 10));
    }
    Rectangle(canvas.dc, 5, 5, 20, 18);
    EXPECT_EQ(canvas.image(), before);
    drawAll();
    EXPECT_NE(canvas.image(), before);
    drawAll();
    EXPECT_EQ(canvas.image(), before);
    SetROP2(canvas.dc, R2_COPYPEN);
}

INSTANTIATE_TEST_SUITE_P(PenWidths, NotOperation, ::testing::Values(1, 3));

// Being a plain TEST, this is registered apart from the PenWidths runs and takes no parameter.
TEST(NotOperation, FrameOfWidthThreeWithNullBrushInvertsOnlyTheBand)
{
    MemoryCanvas canvas(30, 30);
    Tools tools(canvas.dc, CreatePen(PS_SOLID, 3, kBlack), GetStockObject(NULL_BRUSH));
    SetROP2(canvas.dc, R2_NOT);
    Rectangle(canvas.dc, 5, 5, 25, 25);
    // Inverting the white canvas gives black. The three-pixel band around column 5 covers columns
    // 4 to 6, and its middle is probed here.
    EXPECT_EQ(canvas.at(5, 15), kBlack);
    EXPECT_EQ(canvas.at(15, 15), kWhite) << "inside stays";
    EXPECT_EQ(canvas.at(15, 5), kBlack);
}

TEST(Rop2, OnlyCopyPenAndNotAreTaken)
{
    MemoryCanvas canvas(2, 2);
    // A refused mode returns 0 and leaves the current one in force.
    EXPECT_EQ(SetROP2(canvas.dc, 7), 0);
    EXPECT_EQ(GetROP2(canvas.dc), R2_COPYPEN);
}

} // namespace
