/*
 * Fixes the rounding rules of the arithmetic helpers: ties go to the even neighbour, and integer
 * division rounds both operands before dividing and cutting toward zero.
 */
#include "shared/vbmath.h"

#include <gtest/gtest.h>

TEST(VbMath, RoundsHalfToEven)
{
    // 3e12 does not fit 32 bits and is held at INT32_MAX.
    const std::pair<double, int32_t> cases[] = {{0.5, 0},   {1.5, 2},   {2.5, 2},   {-0.5, 0},  {-1.5, -2},
                                                {-2.5, -2}, {45.5, 46}, {35.5, 36}, {136.5, 136}, {106.5, 106},
                                                {0.49, 0},  {0.51, 1},  {-0.51, -1}, {3e12, INT32_MAX}};
    for (const auto& [in, out] : cases) EXPECT_EQ(rw::roundHalfEven(in), out) << in;
}

TEST(VbMath, DecimalsRoundHalfToEvenAsTheValueStands)
{
    EXPECT_DOUBLE_EQ(rw::roundDecimals(0.25, 1), 0.2);
    EXPECT_DOUBLE_EQ(rw::roundDecimals(0.75, 1), 0.8);
    // The single-precision product lies just under 6.35, so it is no tie and goes down.
    EXPECT_DOUBLE_EQ(rw::roundDecimals(25.4f * 0.25f, 1), 6.3) << "the single 6.3499999";
    EXPECT_DOUBLE_EQ(rw::roundDecimals(4.331, 2), 4.33);
    EXPECT_DOUBLE_EQ(rw::roundDecimals(-1.25, 1), -1.2);
}

TEST(VbMath, IntegerDivisionRoundsOperandsThenTruncates)
{
    EXPECT_EQ(rw::vbIntDiv(7, 2), 3);
    EXPECT_EQ(rw::vbIntDiv(-7, 2), -3);
    EXPECT_EQ(rw::vbIntDiv(7.5, 2), 4);  // 8 \ 2
    EXPECT_EQ(rw::vbIntDiv(6.5, 2.5), 3); // 6 \ 2
    // A divisor that rounds to 0 yields 0, so callers get no sign of it.
    EXPECT_EQ(rw::vbIntDiv(5, 0.4), 0);  // divisor rounds to 0: no fault
}
