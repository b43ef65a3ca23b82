/*
 * Checks that a period scale read from text counts only as a plain whole number in range, and is 1
 * otherwise.
 */
#include "app/files/period_scale.h"

#include <gtest/gtest.h>

namespace relaywright {
namespace {

TEST(PeriodScale, OnlyAWholeNumberInRangeShortensThePeriods)
{
    struct Case {
        const char* value;
        int32_t scale;
    };
    // 600 is kept and 601 gives 1, which pins the upper bound.
    for (const Case& c : {Case{nullptr, 1}, Case{"", 1}, Case{"1", 1}, Case{"20", 20}, Case{"600", 600},
                          Case{"601", 1}, Case{"0", 1}, Case{"-5", 1}, Case{"2.5", 1}, Case{" 20", 1},
                          Case{"20x", 1}, Case{"99999999999", 1}})
        EXPECT_EQ(periodScaleFrom(c.value), c.scale) << (c.value ? c.value : "(unset)");
}

} // namespace
} // namespace relaywright
