/*
 * Checks the drawing primitives pixel by pixel: each drawing test paints on small memory canvases
 * and compares single pixels, rows, columns or the inked rectangle with what the call should
 * leave. The main theme is the exact flag, which decides whether corners are put in order and
 * whether the far edge or end pixel is included. Rectangle intersection and the switch between
 * outlined and filled object types are checked on plain values, without a canvas.
 */
#include "engine/display/primitives.h"
#include "engine/model/drawing_layer.h"
#include "engine/rw16.h"
#include "tests/platform/gdi/gdi_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

using gdi_test::MemoryCanvas;

namespace {

constexpr int32_t kBlackValue = 0;
constexpr int32_t kRedValue = 0x0000FF;

TEST(Primitives, AdjustRectOrdersAndWidens)
{
    int32_t l = 0, t = 0, r = 0, b = 0;
    // With exact 0 the corners are sorted and the right and bottom edges move out by one, since
    // GDI leaves these edges out: 20 becomes 21 and 30 becomes 31. With exact 1 they are only
    // sorted.
    ADJUSTRECTSIZE(20, 30, 10, 5, l, t, r, b, 0);
    EXPECT_EQ((std::array{l, t, r, b}), (std::array{10, 5, 21, 31}));
    ADJUSTRECTSIZE(20, 30, 10, 5, l, t, r, b, 1);
    EXPECT_EQ((std::array{l, t, r, b}), (std::array{10, 5, 20, 30}));
}

TEST(Primitives, RectangleCornersOnScreenAndInPrint)
{
    struct Case {
        int32_t x1, y1, x2, y2, exact;
        QRect inked;
    };
    const Case cases[] = {
        {10, 10, 20, 20, 0, QRect(QPoint(10, 10), QPoint(20, 20))}, // inclusive on the screen
        {20, 20, 10, 10, 0, QRect(QPoint(10, 10), QPoint(20, 20))}, // reversed corners
        {10, 10, 20, 20, 1, QRect(QPoint(10, 10), QPoint(19, 19))}, // exact in print
    };
    // Counted before the first canvas exists and again after the last one is gone, so a pen or
    // brush left behind by the fill shows up as a difference.
    const int before = gdi::CountLiveObjects();
    for (const Case& c : cases) {
        MemoryCanvas canvas(32, 32);
        RECTANGLEFILLABS(canvas.dc, c.x1, c.y1, c.x2, c.y2, kBlackValue, kRedValue, 0, 1, c.exact);
        EXPECT_EQ(canvas.inked(), c.inked) << c.x1 << " " << c.exact;
        EXPECT_EQ(canvas.at(15, 15), gdi_test::kRed);
    }
    EXPECT_EQ(gdi::CountLiveObjects(), before);
}

TEST(Primitives, NegativeFillHatchesOnlyRectangles)
{
    MemoryCanvas hatched(40, 40);
    // The fill is -255, the negated red. A rectangle takes the sign as a request for a hatch in
    // that colour, so red lines and white gaps must both appear.
    RECTANGLEFILLABS(hatched.dc, 0, 0, 39, 39, kRedValue, -kRedValue, 0, 1, 0);
    int red = 0, white = 0;
    // The outline is red as well; staying two pixels inside keeps it out of the count.
    for (int y = 2; y < 38; ++y)
        for (int x = 2; x < 38; ++x) {
            red += hatched.at(x, y) == gdi_test::kRed;
            white += hatched.at(x, y) == gdi_test::kWhite;
        }
    EXPECT_GT(red, 0);
    EXPECT_GT(white, 0);

    MemoryCanvas solid(40, 40);
    ELLIPSEFILLABS(solid.dc, 0, 0, 39, 39, kRedValue, -kRedValue, 0, 1, 0);
    EXPECT_NE(solid.at(20, 20), gdi_test::kWhite); // a solid brush of the value as it stands
    EXPECT_EQ(solid.at(20, 20), solid.at(21, 20));
}

TEST(Primitives, OutlinesLeaveTheNullBrushSelected)
{
    MemoryCanvas canvas(32, 32);
    RECTANGLEABS(canvas.dc, 2, 2, 20, 20, kBlackValue, 0, 1, 0);
    EXPECT_EQ(canvas.at(10, 10), gdi_test::kWhite);
    EXPECT_EQ(canvas.at(20, 20), gdi_test::kBlack);
    // SelectObject returns the object it replaces, which reveals the brush the outline call left
    // in the context. A stock brush is then selected, because a brush must not be deleted while it
    // is still in use by a context.
    const gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi_test::kRed);
    EXPECT_EQ(gdi::SelectObject(canvas.dc, brush), gdi::GetStockObject(gdi::NULL_BRUSH));
    gdi::SelectObject(canvas.dc, gdi::GetStockObject(gdi::WHITE_BRUSH));
    gdi::DeleteObject(brush);
}

TEST(Primitives, LinesSetTheirEndPixelUnlessAsked)
{
    MemoryCanvas canvas(16, 16);
    // A GDI line leaves out its last pixel, so a line from a point to itself draws nothing. With
    // the last argument 0 that pixel is set separately, and 0..6 gives seven pixels.
    LINEABS(canvas.dc, 5, 5, 5, 5, kBlackValue, 0, 1, 1);
    EXPECT_EQ(canvas.at(5, 5), gdi_test::kWhite);
    LINEABS(canvas.dc, 5, 5, 5, 5, kBlackValue, 0, 1, 0);
    EXPECT_EQ(canvas.at(5, 5), gdi_test::kBlack);
    LINEABS(canvas.dc, 0, 8, 6, 8, kBlackValue, 0, 1, 0);
    EXPECT_EQ(canvas.row(8, 0, 7), "#######.");
}

TEST(Primitives, DashedStraightLines)
{
    struct Case {
        int32_t x1, x2, dash, gap;
        std::string row;
    };
    // Dashes start at the lower end whichever way the line is given, and the last one is cut at
    // the far end: with 3/2 on 0..6 they cover 0..2 and 5..6. The step is dash plus gap; 2/-2
    // gives 0 and -1/-1 gives -2, neither of which moves forward, while 5/-3 still advances by 2.
    const Case cases[] = {
        {0, 9, 3, 2, "###..###.."},
        {0, 6, 3, 2, "###..##..."},
        {6, 0, 3, 2, "###..##..."}, // reversed ends
        {0, 1, 5, 2, "##........"},
        {0, 9, 2, 0, "##########"},
        {0, 9, 2, -2, "##########"}, // would not advance: drawn solid
        {0, 9, -1, -1, "##########"},
        {0, 9, 5, -3, "##########"}, // overlapping dashes still end
    };
    for (const Case& c : cases) {
        MemoryCanvas canvas(12, 12);
        STRAIGHTLINEABS(canvas.dc, c.x1, 4, c.x2, 4, kBlackValue, 1, c.dash, c.gap);
        EXPECT_EQ(canvas.row(4, 0, 9), c.row) << c.x1 << ".." << c.x2 << " " << c.dash << "/" << c.gap;
        MemoryCanvas vertical(12, 12);
        // The x values differ on purpose: the line still runs down column 4, the first x, over the
        // given y range.
        STRAIGHTLINEABS(vertical.dc, 4, c.x1, 7, c.x2, kBlackValue, 1, c.dash, c.gap);
        EXPECT_EQ(vertical.column(4, 0, 9), c.row) << "vertical " << c.dash << "/" << c.gap;
    }
}

TEST(Primitives, ArcNormalisesUnlessExactIsOneOrMore)
{
    const auto arc = [](int32_t exact) {
        MemoryCanvas canvas(40, 40);
        // The box is given with its corners reversed, so the picture depends on whether they are
        // put in order first.
        ARCABS(canvas.dc, 30, 30, 4, 4, 30, 17, 4, 17, kBlackValue, 0, 1, exact);
        return canvas.image();
    };
    EXPECT_EQ(arc(-1), arc(0));
    EXPECT_NE(arc(1), arc(0));
    MemoryCanvas canvas(40, 40);
    ARCABS(canvas.dc, 4, 4, 30, 30, 30, 17, 4, 17, kBlackValue, 0, 1, 1);
    EXPECT_EQ(canvas.at(4, 17), gdi_test::kBlack); // the last pixel is set
}

TEST(Primitives, PolygonAndChordClose)
{
    MemoryCanvas canvas(20, 20);
    const int32_t square[8] = {2, 2, 12, 2, 12, 12, 2, 12};
    // The number is the index of the last point, not a count: 3 takes all four corners. The pixel
    // at (2, 7) lies on the closing edge from the last corner to the first.
    POLYLINEABS(canvas.dc, square, 3, kBlackValue, kRedValue, 0, 1);
    EXPECT_EQ(canvas.at(7, 7), gdi_test::kRed);
    EXPECT_EQ(canvas.at(2, 7), gdi_test::kBlack);
    EXPECT_EQ(canvas.at(12, 7), gdi_test::kBlack);
    POLYLINEABS(canvas.dc, square, -1, kBlackValue, kBlackValue, 0, 1); // nothing

    MemoryCanvas chord(20, 20);
    // GDI arcs run counter-clockwise by default, so going from the right end to the left one
    // encloses the upper half.
    CHORDABS(chord.dc, 0, 0, 19, 19, 19, 10, 0, 10, kBlackValue, kRedValue, 0, 1);
    EXPECT_EQ(chord.at(10, 4), gdi_test::kRed);
    EXPECT_EQ(chord.at(10, 15), gdi_test::kWhite);
}

TEST(Primitives, IntersectRectShortNeedsACornerInside)
{
    struct Case {
        std::array<int32_t, 4> a, b;
        int32_t result;
    };
    const Case cases[] = {
        {{0, 0, 10, 10}, {10, 10, 20, 20}, -1}, // shared corner
        {{0, 0, 10, 10}, {11, 0, 20, 10}, 0},
        {{5, 0, 6, 30}, {0, 10, 30, 11}, 0},    // a plus: no corner inside the other
        {{10, 10, 0, 0}, {5, 5, 7, 7}, -1},     // reversed a holds b
    };
    // The result is -1 for an overlap and 0 for none; edges count as inside, so touching at (10,
    // 10) is enough.
    for (const Case& c : cases) EXPECT_EQ(INTERSECTRECTSHORT(c.a.data(), c.b.data()), c.result);
}

TEST(Primitives, FilledTypeConversionOfADiagramObject)
{
    rw16::DrawingObjectArray& objects = *rw16::drawingObjects(rw16::kDiagramObjectSet);
    objects.dim(0, 2);
    objects.at(1)->ObjectType = rw16::kRectangleObject;
    objects.at(1)->FillColor = 7;
    objects.at(2)->ObjectType = rw16::kLineObject;

    EXPECT_EQ(CONVERTDRAWINGOBJECTFILLEDTYPEBYOBJECTNUM(1, 1, 255), rw16::kFilledRectangleObject);
    EXPECT_EQ(objects.at(1)->FillColor, 255);
    // Going back to the outlined type ignores the colour passed in: 99 is not stored and 255
    // stays.
    EXPECT_EQ(CONVERTDRAWINGOBJECTFILLEDTYPEBYOBJECTNUM(1, 0, 99), rw16::kRectangleObject);
    EXPECT_EQ(objects.at(1)->FillColor, 255);
    EXPECT_EQ(CONVERTDRAWINGOBJECTFILLEDTYPEBYOBJECTNUM(2, 1, 1), 0); // a line has no filled twin
    EXPECT_EQ(objects.at(2)->ObjectType, rw16::kLineObject);
    EXPECT_EQ(CONVERTDRAWINGOBJECTFILLEDTYPEBYOBJECTNUM(3, 1, 1), 0);
    // The object set is shared by the whole program, so it is emptied for the tests that follow.
    objects.dim(0, 0);
}

} // namespace
