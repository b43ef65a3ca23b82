/*
 * Checks the integer results of MulDiv and of the rectangle helpers. The rectangle cases share one
 * 10 by 10 rectangle whose right and bottom edges count as outside it, so the expected values
 * follow from half-open ranges.
 */
#include "platform/gdi/rect_ops.h"

#include <gtest/gtest.h>

#include <climits>

using namespace gdi;

namespace {

TEST(MulDiv, RoundsToNearestWithHalvesAwayFromZero)
{
    struct Case {
        int a, b, c, expected;
    };
    // INT_MAX * 2 / 2 needs a product wider than 32 bits and must still give INT_MAX; INT_MAX * 2
    // / 1 does not fit an int and gives -1.
    const Case cases[] = {
        {10, 96, 72, 13}, // 13.33: a 10-point font is 13 pixels high
        {7, 96, 72, 9},   // 9.33
        {8, 96, 72, 11},  // 10.67
        {3, 1, 2, 2},     // 1.5 up
        {-3, 1, 2, -2},   // -1.5 down
        {5, 1, -2, -3},   // -2.5
        {1, 1, 0, -1},    // no divisor
        {INT_MAX, 2, 1, -1},
        {INT_MAX, 2, 2, INT_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Rects, IntersectionInflationAndPointTest)
{
    RECT a;
    RECT b;
    RECT out;
    SetRect(&a, 0, 0, 10, 10);
    SetRect(&b, 5, 5, 20, 20);
    ASSERT_TRUE(IntersectRect(&out, &a, &b));
    EXPECT_EQ(out.left, 5);
    EXPECT_EQ(out.right, 10);
    SetRect(&b, 10, 0, 20, 10); // touching edges do not overlap
    EXPECT_FALSE(IntersectRect(&out, &a, &b));
    // The miss must also clear out, whose right was 10 after the first call.
    EXPECT_EQ(out.right, 0);

    CopyRect(&b, &a);
    // A negative amount shrinks: top goes from 0 to 1 and bottom from 10 to 9.
    InflateRect(&b, 2, -1);
    EXPECT_EQ(b.left, -2);
    EXPECT_EQ(b.top, 1);
    EXPECT_EQ(b.right, 12);
    EXPECT_EQ(b.bottom, 9);

    EXPECT_TRUE(PtInRect(&a, POINT{0, 0}));
    EXPECT_TRUE(PtInRect(&a, POINT{9, 9}));
    EXPECT_FALSE(PtInRect(&a, POINT{10, 5}));
    EXPECT_FALSE(PtInRect(&a, POINT{5, 10}));
}

} // namespace
